/*
 * Checks where the Year to Date holdings table breaks across pages. writeFunds writes n numbered
 * funds for client 1 and selects them all. layout finds each fund row and the totals line in the
 * recorded document, and linesLeftAfter measures how many lines stay free under a row. The rules
 * tested are that the next row moves to a new page with repeated headings when fewer than ten
 * lines remain, and that the totals move on their own when fewer than fifteen remain. A second
 * test checks that fixed annuities repeat their own four headings.
 */
#include "YtdFixture.h"

namespace {

// Lines left after a row printed on baseline y, in the rows' 10 pt font.
int linesLeftAfter(double y)
{
    // A fresh canvas placed at the row's baseline and moved down one line reports how many lines
    // are still free below it.
    PageCanvas probe;
    probe.setYPos(y);
    probe.newLine();
    return probe.linesLeft();
}

} // namespace

class YtdPageBreaks : public YtdFixture {
protected:
    void writeFunds(int n)
    {
        QList<QVariantMap> rows;
        options.selectedProducts.clear();
        for (int i = 1; i <= n; ++i) {
            // Two-digit names such as Fund 07 give each row a distinct text to search for, and
            // Fund 01 can be told apart from the later rows.
            rows << stock(1, i, QString("Fund %1").arg(i, 2, 10, QChar('0')), 100);
            options.selectedProducts << QString::number(i);
        }
        write(DemoTable::Stock, rows);
        // Resetting the database makes the next run read the funds just written.
        database.reset();
    }

    struct Layout {
        QList<int> rowPage; // page of each row, in order
        // Baseline of each row, in step with rowPage.
        QList<double> rowY;
        // Last page holding "Totals:", or 0 if none does.
        int totalsPage = 0;
    };

    Layout layout(int n)
    {
        Layout l;
        const PageDocument& doc = canvas->document();
        for (int i = 1; i <= n; ++i) {
            const QString name = QString("Fund %1").arg(i, 2, 10, QChar('0'));
            for (int p = 1; p <= doc.pageCount(); ++p)
                if (const TextOp* t = doc.findText(p, name)) {
                    l.rowPage << p;
                    l.rowY << t->y;
                }
        }
        for (int p = 1; p <= doc.pageCount(); ++p)
            if (doc.findText(p, "Totals:"))
                l.totalsPage = p;
        return l;
    }
};

TEST_F(YtdPageBreaks, RowsBreakBelowTenLinesAndTotalsBelowFifteen)
{
    bool totalsMovedAlone = false, totalsStayed = false;
    // Sweeping n from 30 to 48 moves the last row across the foot of the page, so both totals
    // outcomes occur; the two flags at the end require this.
    for (int n = 30; n <= 48; ++n) {
        writeFunds(n);
        run();
        const PageDocument& doc = canvas->document();
        const Layout l = layout(n);
        ASSERT_EQ(l.rowPage.size(), n) << n;
        for (int i = 0; i + 1 < n; ++i) {
            const int left = linesLeftAfter(l.rowY[i]);
            // A row that starts a new page means fewer than ten lines were left under the row
            // before it.
            if (l.rowPage[i + 1] != l.rowPage[i]) {
                EXPECT_LT(left, 10) << "row " << i + 1 << " of " << n;
                // The next page repeats the headings above the rows.
                const TextOp* heading = doc.findText(l.rowPage[i + 1], "Company");
                ASSERT_NE(heading, nullptr) << n;
                EXPECT_LT(heading->y, l.rowY[i + 1]);
                EXPECT_NE(doc.findText(l.rowPage[i + 1], "Units"), nullptr);
                // The report title is not repeated on a continuation page, only the column
                // headings.
                EXPECT_EQ(doc.findText(l.rowPage[i + 1], "Year to Date Report"), nullptr);
                const TextOp* row = doc.findText(l.rowPage[i + 1], "Fund 01");
                EXPECT_EQ(row, nullptr); // rows continue, nothing repeats
            } else {
                EXPECT_GE(left, 10) << "row " << i + 1 << " of " << n;
            }
        }
        const int leftAfterLast = linesLeftAfter(l.rowY.last());
        // Three outcomes: under ten lines, the totals follow repeated headings on a new page;
        // under fifteen, they move alone; otherwise they stay under the last row.
        if (leftAfterLast < 10) {
            // The row rule breaks after the last row too: headings, then totals.
            EXPECT_EQ(l.totalsPage, l.rowPage.last() + 1) << n;
            EXPECT_NE(doc.findText(l.totalsPage, "Company"), nullptr) << n;
        } else if (l.totalsPage != l.rowPage.last()) {
            EXPECT_LT(leftAfterLast, 15) << n;
            EXPECT_EQ(doc.findText(l.totalsPage, "Company"), nullptr) << n;
            totalsMovedAlone = true;
        } else {
            EXPECT_GE(leftAfterLast, 15) << n;
            totalsStayed = true;
        }
        // Every page except the last must carry the disclaimer.
        for (int p = 1; p < doc.pageCount(); ++p)
            EXPECT_NE(doc.findText(p, "Values are not guaranteed."), nullptr) << n << " page " << p;
        // Rows after a break keep the Body font.
        const TextOp* lastRow = doc.findText(l.rowPage.last(), QString("Fund %1").arg(n));
        // The last row, wherever it lands, must still be in the non-bold Body font.
        ASSERT_NE(lastRow, nullptr);
        EXPECT_FALSE(doc.font(lastRow->font).bold);
    }
    EXPECT_TRUE(totalsMovedAlone);
    EXPECT_TRUE(totalsStayed);
}

TEST_F(YtdPageBreaks, FixedAnnuityBreakRepeatsItsFourHeadings)
{
    QList<QVariantMap> rows;
    options.selectedProducts.clear();
    for (int i = 1; i <= 45; ++i) {
        const QString number = QString("FA-%1").arg(i);
        rows << QVariantMap {{"ClientID", 1}, {"DependentID", 0}, {"SequenceNo", i},
            {"Number", number}, {"Company", QString("Annuity %1").arg(i, 2, 10, QChar('0'))},
            {"ProductType", "Fixed"}, {"CurrentValue", 100.0}};
        // Fixed annuities are selected by their Number, not their sequence number.
        options.selectedProducts << number;
    }
    write(DemoTable::Annuity, rows);
    options.family = ProductFamily::FixedAnnuities;
    const PageDocument& doc = run();
    ASSERT_GE(doc.pageCount(), 2);
    for (int p = 1; p <= 2; ++p) {
        QStringList headings;
        for (const char* h : {"Company", "Product Type", "Value", "As Of"})
            if (const TextOp* t = doc.findText(p, h))
                headings << QString::number(t->x, 'f', 2);
        // Both pages show the four headings at 0.50, 2.50, 6.50 and 7.50 in, and neither has a
        // Units column.
        EXPECT_EQ(headings, QStringList({"0.50", "2.50", "6.50", "7.50"})) << p;
        EXPECT_EQ(doc.findText(p, "Units"), nullptr);
    }
    EXPECT_NE(doc.findText(1, "Values are not guaranteed."), nullptr);
    EXPECT_NE(doc.findText(2, "Annuity 45"), nullptr);
    // 45 contracts at 100 each give 4,500.
    EXPECT_EQ(lineStartingWith("Total:"), "Total: $4,500.00");
}
