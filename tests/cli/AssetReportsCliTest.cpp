/*
 * Runs the asset-reports command for the first primary client with a dependent in the demo agency
 * and checks the PDF text, the page images and the refusals. clientWithDependent() picks that
 * client from the database and sums the client's own stock values, so the test can look for that
 * exact amount in the printout. assets() adds the shared program directory and fixed today date to
 * every run.
 */
#include "core/Format.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

// The asset-reports command on the five-client demo agency.
class AssetReportsCli : public DemoAgencySuite {
protected:
    ProgramRun assets(const QStringList& more)
    {
        return runProgram(toolsDir() + "/merivane-report",
            QStringList {"asset-reports", "--program-dir", s_demo->path(), "--today", "2026-12-12"}
                + more);
    }
    // The first primary client with a dependent, and the value of the
    // client's own stocks and funds.
    std::pair<int, double> clientWithDependent()
    {
        ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
        Query q(db, "SELECT ClientID FROM LClient WHERE DependentID > 0 ORDER BY ClientID LIMIT 1");
        q.exec();
        // With no dependent in the agency the pair is {0, 0.0}, which the first test's ASSERT_GT
        // catches.
        if (!q.next())
            return {};
        const int id = int(q.integer(0));
        Query sum(
            db, "SELECT SUM(CurrentValue) FROM Stock WHERE ClientID = :P1 AND DependentID = 0");
        sum.bind("P1", id);
        sum.exec();
        sum.next();
        return {id, sum.number(0)};
    }

    QTemporaryDir out;
};

TEST_F(AssetReportsCli, CombinedAssetReportAsPdf)
{
    const auto [client, funds] = clientWithDependent();
    ASSERT_GT(client, 0);
    const QString pdf = out.filePath("assets.pdf");
    const ProgramRun r = assets({"--client", QString::number(client), "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString t = pdfText(pdf);
    for (const char* s : {"December 12, 2026", "Combined Asset", "Page 1",
             "MUTUAL FUNDS:", "Company", "Product Type", "Owner",
             "Mutual Fund Subtotal:", "OTHER ASSETS:", "TOTAL ASSETS:", "12/12/2026"})
        EXPECT_TRUE(t.contains(s)) << s << "\n" << t.toStdString();
    // The DID column appears in the performance style below but not in this default one.
    EXPECT_FALSE(t.contains("DID"));
    // The sum is formatted with the pattern the report uses, so the exact figure must appear in
    // the text.
    EXPECT_TRUE(t.contains(formatNumber("\"$\"##,###,###,###.00", funds))) << funds;
}

TEST_F(AssetReportsCli, PerformanceStyleWithDependentsIsLandscape)
{
    const auto [client, funds] = clientWithDependent();
    const QString dir = out.filePath("png");
    QDir().mkpath(dir);
    const ProgramRun r = assets({"--client", QString::number(client), "--dependents", "all",
        "--style", "performance", "--no-policies", "--png", dir});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // With --png the tool prints each written page's path on its own stdout line. A first page
    // wider than it is tall means landscape.
    const QStringList pages = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(pages.isEmpty());
    const QImage first(pages.first());
    EXPECT_GT(first.width(), first.height());

    const QString pdf = out.filePath("perf.pdf");
    ASSERT_EQ(assets({"--client", QString::number(client), "--dependents", "all", "--style",
                         "performance", "--no-policies", "--pdf", pdf})
                  .exitCode,
        0);
    const QString t = pdfText(pdf);
    for (const char* s : {"Investment Performance", "DID", "Invested Amount", "Gain/Loss"})
        EXPECT_TRUE(t.contains(s)) << s;
    EXPECT_FALSE(t.contains("POLICIES:"));
}

TEST_F(AssetReportsCli, BadCommandLinesFailWithOneClearLine)
{
    const auto [client, funds] = clientWithDependent();
    const QString id = QString::number(client);
    const QString pdf = out.filePath("x.pdf");
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"--pdf", pdf}, 2, "asset-reports needs --client ID"},
        {{"--client", id, "--style", "wide", "--pdf", pdf}, 2, "bad value \"wide\" for --style"},
        {{"--client", id, "--dependents", "1) OR (1=1", "--pdf", pdf}, 2, "has no dependent"},
        {{"--client", id, "--dependents", "99", "--pdf", pdf}, 2, "has no dependent 99"},
        {{"--client", "999999", "--pdf", pdf}, 1, "no primary client 999999"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = assets(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("merivane-report: error: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // Every case used the same PDF path, and none may have created it.
    EXPECT_FALSE(QFile::exists(pdf));
}
