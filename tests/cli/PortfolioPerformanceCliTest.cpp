/*
 * Runs the merivane-report tool's portfolio-performance command as a child process against the
 * shared demo agency and checks the PDF text, the warnings on standard error and the exit codes.
 * report() fixes the command, the program directory and a --today date, and each test appends its
 * own options after them. peopleWithFunds reads client keys straight from the demo database, so
 * the tests only name people who have Stock rows. Every test writes into its own temporary
 * directory, held in out.
 */
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

// The portfolio-performance command on a five-client demo agency.
class PortfolioPerformanceCli : public DemoAgencySuite {
protected:
    // The fixed --today of 2026-12-12 is why the PDF test expects "12/12/2026" on the page.
    ProgramRun report(const QStringList& more)
    {
        return runProgram(toolsDir() + "/merivane-report",
            QStringList {
                "portfolio-performance", "--program-dir", s_demo->path(), "--today", "2026-12-12"}
                + more);
    }
    // The first people holding funds, as ID/DEP.
    QStringList peopleWithFunds(int n)
    {
        ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
        // DISTINCT with ORDER BY gives the same people in the same order on every run, so a
        // failure can be repeated.
        Query q(
            db, "SELECT DISTINCT ClientID, DependentID FROM Stock ORDER BY ClientID, DependentID");
        q.exec();
        QStringList keys;
        // Stops at n keys or when rows run out, so a caller may get fewer than n and must check,
        // as the PDF test does with ASSERT_EQ.
        while (keys.size() < n && q.next())
            keys << QString("%1/%2").arg(q.integer(0)).arg(q.integer(1));
        return keys;
    }

    // A fresh directory per test, so files from one test never satisfy another's checks.
    QTemporaryDir out;
};

TEST_F(PortfolioPerformanceCli, TwoPeopleAsPdfOnePersonAPage)
{
    const QStringList people = peopleWithFunds(2);
    ASSERT_EQ(people.size(), 2);
    const QString pdf = out.filePath("perf.pdf");
    // The keys are joined as ClientID/DependentID pairs, e.g. "A/0;B/1"; --from and --to use
    // MM/dd/yyyy while --today uses yyyy-MM-dd.
    const ProgramRun r = report({"--clients", people.join(';'), "--from", "01/02/2026", "--to",
        "11/30/2026", "--percent-change", "history", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString t = pdfText(pdf);
    for (const char* s : {"Evaluation Period", "01/02/2026 - 11/30/2026", "Classification of",
             "Contributions", "Totals:", "Agent / Representative", "12/12/2026"})
        EXPECT_TRUE(t.contains(s)) << s << "\n" << t.toStdString();
    // The extracted text is counted for form feeds as page breaks, so two people should give at
    // least two of them.
    EXPECT_GE(t.count(u'\f'), 2); // a page per person at least
    // Not-finite numbers print as "NaN" or "INF": none may reach the page.
    EXPECT_FALSE(t.contains(QRegularExpression("\\b(NaN|INF)\\b"))) << t.toStdString();
}

TEST_F(PortfolioPerformanceCli, WeekendDatesAreWarnedOnStandardError)
{
    // A Saturday inside the price history: daily-priced funds take Friday's
    // price and say so.
    ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
    Query last(db, "SELECT MAX(PriceDate) FROM DSTSPHST");
    last.exec();
    ASSERT_TRUE(last.next());
    // Starts 30 days before the last price date so the range stays inside the history, then walks
    // back to Qt's day 6, Saturday; a Wednesday start, for example, steps back four days.
    QDate saturday = last.date(0).addDays(-30);
    while (saturday.dayOfWeek() != 6)
        saturday = saturday.addDays(-1);
    // IsDST = 1 selects a daily-priced holding; ORDER BY rowid with LIMIT 1 takes the first such
    // row.
    Query q(db, "SELECT ClientID, DependentID FROM Stock WHERE IsDST = 1 ORDER BY rowid LIMIT 1");
    q.exec();
    ASSERT_TRUE(q.next());
    const ProgramRun r = report({"--clients", QString("%1/%2").arg(q.integer(0)).arg(q.integer(1)),
        "--from", saturday.toString("MM/dd/yyyy"), "--to", last.date(0).toString("MM/dd/yyyy"),
        "--png", out.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The warning must name the Saturday and the day before it, the Friday whose price stood in.
    EXPECT_TRUE(r.err.contains(
        QString("warning: No daily price on %1; the price of %2 was used "
                "for ")
            .arg(saturday.toString("MM/dd/yyyy"), saturday.addDays(-1).toString("MM/dd/yyyy"))))
        << r.err.toStdString();
    // Standard error must use bare newlines, with no carriage returns.
    EXPECT_FALSE(r.err.contains('\r'));
    EXPECT_FALSE(QDir(out.path()).entryList({"*.png"}).isEmpty());
}

TEST_F(PortfolioPerformanceCli, BadCommandLinesFailWithOneClearLine)
{
    // Exit code 2 marks a malformed command line and 1 a well-formed one naming a client that does
    // not exist.
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    const QString pdf = out.filePath("x.pdf");
    for (const Case& c :
        {Case {{"--pdf", pdf}, 2, "Please select a client to report on."},
            Case {{"--clients", "1001/x", "--pdf", pdf}, 2, "--clients"},
            Case {{"--clients", "1001", "--from", "2026-01-01", "--pdf", pdf}, 2, "--from"},
            Case {{"--clients", "1001", "--from", "03/01/2026", "--to", "02/01/2026", "--pdf", pdf},
                2, "must not end before it starts"},
            Case {{"--clients", "1001", "--percent-change", "dst", "--pdf", pdf}, 2,
                "--percent-change"},
            Case {{"--clients", "987654/0", "--pdf", pdf}, 1, "no client 987654/0"}}) {
        const ProgramRun r = report(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Exactly one "error:" per run, so a failure is reported once and not echoed.
        EXPECT_EQ(r.err.count("error:"), 1) << r.err.toStdString();
    }
}
