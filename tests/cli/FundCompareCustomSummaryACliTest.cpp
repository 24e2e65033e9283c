/*
 * Runs merivane-report's fund-compare and custom-summary-a commands against the shared demo
 * agency. The expected funds and clients are read from the demo's own tables through
 * ClientDatabase and Query, so the checks hold whatever data the demo generated. The output is
 * checked as PNG pages and as text pulled from the PDF.
 */
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

// The fund-compare and custom-summary-a commands on the demo agency.
class FundCompareCustomSummaryACli : public DemoAgencySuite {
protected:
    // Every run gets the demo as program directory and a fixed today of 2026-12-12, so
    // date-dependent output is repeatable.
    ProgramRun report(const QStringList& args)
    {
        return runProgram(toolsDir() + "/merivane-report",
            args + QStringList {"--program-dir", s_demo->path(), "--today", "2026-12-12"});
    }
    QTemporaryDir out;
};

// A fund the price history does not hold at all is an error, and nothing is
// drawn (a known fund without prices in the range is only a warning:
// CommandLineMessagesTest).
TEST_F(FundCompareCustomSummaryACli, FundChartAsPngAndAnUnknownFundIsAnError)
{
    ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
    // The first fund by CUSIP and FundCode, with the first and last dates it has prices for, so
    // the chart range is sure to hold prices.
    Query q(db,
        "SELECT CUSIP, FundCode, MIN(PriceDate), MAX(PriceDate) FROM DSTSPHST "
        "GROUP BY CUSIP, FundCode ORDER BY CUSIP, FundCode LIMIT 1");
    q.exec();
    ASSERT_TRUE(q.next());
    const QString fund = q.text(0) + "/" + q.text(1);
    const QString from = q.date(2).toString("MM/dd/yyyy"), to = q.date(3).toString("MM/dd/yyyy");
    // Funds are separated by semicolons, and one unknown fund fails the whole run.
    ProgramRun r = report({"fund-compare", "--fund", fund + ";NOSUCH/X", "--from", from, "--to", to,
        "--no-legend", "--png", out.path()});
    EXPECT_EQ(r.exitCode, 1);
    // The unknown fund is named as CUSIP(FundCode) in the message.
    EXPECT_TRUE(r.err.contains("no fund NOSUCH(X) in DSTSPHST")) << r.err.toStdString();
    // The failed run must not leave even a partial page.
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    r = report({"fund-compare", "--fund", fund, "--from", from, "--to", to, "--no-legend", "--png",
        out.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("warning")) << r.err.toStdString();
    // Stdout lists each written PNG, one path per line.
    const QStringList pages = r.out.trimmed().split('\n');
    ASSERT_EQ(pages.size(), 1);
    const QImage page(pages[0].trimmed());
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()); // landscape
}

TEST_F(FundCompareCustomSummaryACli, BadFundAndMissingClientAreOneLineErrors)
{
    // A fund without a slash is a usage error (exit 2); an unknown client is a data error (exit
    // 1).
    ProgramRun r = report({"fund-compare", "--fund", "NOSLASH", "--pdf", out.filePath("f.pdf")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("CUSIP/FUNDCODE")) << r.err.toStdString();
    r = report({"custom-summary-a", "--clients", "99999999", "--pdf", out.filePath("c.pdf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("no primary client 99999999")) << r.err.toStdString();
}

TEST_F(FundCompareCustomSummaryACli, CustomSummaryTwoClientsTwoPages)
{
    ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
    // DependentID = 0 picks primary clients only.
    Query q(db,
        "SELECT ClientID, SearchName FROM LClient WHERE DependentID = 0 "
        "ORDER BY ClientID LIMIT 2");
    q.exec();
    QStringList ids, names;
    // The comma operator appends to both lists in one statement.
    while (q.next())
        ids << q.text(0), names << q.text(1);
    ASSERT_EQ(ids.size(), 2);
    const QString pdf = out.filePath("a.pdf");
    const ProgramRun r
        = report({"custom-summary-a", "--clients", ids[1] + ";" + ids[0], "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString t = pdfText(pdf);
    // pdfText separates pages with form feeds.
    const QStringList pages = t.split('\f');
    ASSERT_GE(pages.size(), 2);
    // In the order given.
    EXPECT_TRUE(t.indexOf("Client Name: " + names[1]) < t.indexOf("Client Name: " + names[0]))
        << t.toStdString();
    for (const char* s : {"Client Summary", "Stocks/Mutual Funds", "Variable Annuity", "Totals:"})
        EXPECT_TRUE(t.contains(s)) << s;
}
