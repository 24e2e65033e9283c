/*
 * Tests DetailShell's event order by attaching a logging callback to every event and comparing the
 * log with expected sequences. In runShell the callbacks share one row counter: RowBefore raises
 * it and may clear the row flag to skip printing that row, RowPrint may ask for the body header
 * again, and RowAfter clears the flag to end the loop. The second test checks that with no
 * RowAfter the shell prints one row.
 */
#include "output/DetailShell.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A shell over `rows`, logging its events; rows listed in `skip` are cleared in RowBefore.
QStringList runShell(int rows, const QList<int>& skip, bool reprintAtRow2 = false)
{
    QStringList log;
    int row = 0;
    DetailShell shell;
    shell.BodyBefore = [&](DetailShell&) { log << "BodyBefore"; };
    shell.BodyHeader = [&](DetailShell&) { log << "BodyHeader"; };
    // Clearing the flag here skips only RowPrint; with rows = 0, row 1 > 0 is cleared, and
    // RowAfter 1 still runs and ends the loop.
    shell.RowBefore = [&](DetailShell& s) {
        ++row;
        log << QString("RowBefore %1").arg(row);
        if (skip.contains(row) || row > rows)
            s.setRowFlag(false);
    };
    shell.RowPrint = [&](DetailShell& s) {
        log << QString("RowPrint %1").arg(row);
        if (reprintAtRow2 && row == 2)
            s.reprintBodyHeader();
    };
    // Ending the loop is RowAfter's job: with rows = 2, row 2 >= 2 stops it after the second row.
    shell.RowAfter = [&](DetailShell& s) {
        log << QString("RowAfter %1").arg(row);
        if (row >= rows)
            s.setRowFlag(false);
    };
    shell.BodyFooter = [&](DetailShell&) { log << "BodyFooter"; };
    shell.BodyAfter = [&](DetailShell&) { log << "BodyAfter"; };
    shell.execute();
    return log;
}

} // namespace

TEST(DetailShell, EventOrder)
{
    struct Case {
        int rows;
        QList<int> skip;
        bool reprint;
        QStringList expected;
    } cases[] = {
        {2, {}, false,
            {"BodyBefore", "BodyHeader", "RowBefore 1", "RowPrint 1", "RowAfter 1", "RowBefore 2",
                "RowPrint 2", "RowAfter 2", "BodyFooter", "BodyAfter"}},
        // A row cleared in RowBefore is not printed, and the loop goes on.
        {3, {2}, false,
            {"BodyBefore", "BodyHeader", "RowBefore 1", "RowPrint 1", "RowAfter 1", "RowBefore 2",
                "RowAfter 2", "RowBefore 3", "RowPrint 3", "RowAfter 3", "BodyFooter",
                "BodyAfter"}},
        {2, {}, true,
            {"BodyBefore", "BodyHeader", "RowBefore 1", "RowPrint 1", "RowAfter 1", "RowBefore 2",
                "RowPrint 2", "BodyHeader", "RowAfter 2", "BodyFooter", "BodyAfter"}},
        // No rows: RowBefore skips the first row, RowAfter ends the loop.
        {0, {}, false,
            {"BodyBefore", "BodyHeader", "RowBefore 1", "RowAfter 1", "BodyFooter", "BodyAfter"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runShell(c.rows, c.skip, c.reprint), c.expected) << c.rows;
}

// A default shell with only RowPrint set still runs one row, and rowCount reports that one row.
TEST(DetailShell, WithoutRowAfterThereIsOneRow)
{
    int printed = 0;
    DetailShell shell;
    shell.RowPrint = [&](DetailShell&) { ++printed; };
    shell.execute();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(shell.rowCount(), 1);
}
