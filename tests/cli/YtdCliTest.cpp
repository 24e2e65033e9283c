/*
 * Runs the ytd command of merivane-report for one client of the shared demo agency, with --today
 * fixed at 2026-12-12, and reads the resulting PDF through pdftotext. clientWith() walks the
 * clients in ClientID, DependentID order, skips any for whom ytdClientProducts finds nothing in
 * the family, and for the first match returns its key and the sum of CurrentValue over its Stock
 * rows. The first test prints that sum with a dollar pattern and looks for the result in the
 * report. When no client qualifies, the returned pair is default-constructed; only the first test
 * guards against that, with ClientID > 0.
 */
#include "core/Format.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "reports/ytd/YtdReport.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

// The ytd command on a five-client demo agency, checked through pdftotext.
class YtdCli : public DemoAgencySuite {
protected:
    ProgramRun ytd(const QStringList& more)
    {
        return runProgram(toolsDir() + "/merivane-report",
            QStringList {"ytd", "--program-dir", s_demo->path(), "--today", "2026-12-12"} + more);
    }
    // -layout keeps each label on one line with its value; "-" sends the text to stdout.
    QString text(const QString& pdf) { return runProgram("pdftotext", {"-layout", pdf, "-"}).out; }
    // The first client holding the family, with its holdings' total value.
    std::pair<ClientKey, double> clientWith(ProductFamily family)
    {
        ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
        Query q(db, "SELECT ClientID, DependentID FROM LClient ORDER BY ClientID, DependentID");
        q.exec();
        while (q.next()) {
            const ClientKey key {int(q.integer(0)), int(q.integer(1))};
            // Clients with no products in the family are skipped, so the sum below is always taken
            // for a client the report covers.
            if (ytdClientProducts(db, key, family).isEmpty())
                continue;
            Query sum(db,
                "SELECT SUM(CurrentValue) FROM Stock WHERE ClientID = :P1 "
                "AND DependentID = :P2");
            sum.bind("P1", key.ClientID);
            sum.bind("P2", key.DependentID);
            sum.exec();
            sum.next();
            return {key, sum.number(0)};
        }
        return {};
    }

    QTemporaryDir out;
};

TEST_F(YtdCli, MutualFundReportWithHistoriesAsPdf)
{
    const auto [client, total] = clientWith(ProductFamily::MutualFunds);
    ASSERT_GT(client.ClientID, 0);
    const QString pdf = out.filePath("ytd.pdf");
    const ProgramRun r
        = ytd({"--client", QString("%1/%2").arg(client.ClientID).arg(client.DependentID), "--month",
            "12", "--year", "2026", "--years", "2020-2026", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString t = text(pdf);
    for (const char* s : {"Year to Date Report", "Mutual Funds", "Company",
             "Totals:", "Change from last month:", "Change from last year:", "Month End Balances",
             "Year End Balances", "12/12/2026"})
        EXPECT_TRUE(t.contains(s)) << s << "\n" << t.toStdString();
    // The expected total is formatted with formatNumber, so the text is compared against the same
    // pattern the report is expected to print.
    EXPECT_TRUE(t.contains(formatNumber("\"$\"#,##0.00", total))) << total;
}

TEST_F(YtdCli, FlagsLeaveOutTheOptionalSections)
{
    const auto [client, total] = clientWith(ProductFamily::MutualFunds);
    const QString pdf = out.filePath("ytd.pdf");
    // A bare ClientID is accepted here; the four flags drop both tables and both graphs, while the
    // totals line must remain.
    const ProgramRun r = ytd({"--client", QString::number(client.ClientID), "--no-month-table",
        "--no-year-table", "--no-month-graph", "--no-year-graph", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString t = text(pdf);
    EXPECT_TRUE(t.contains("Totals:"));
    EXPECT_FALSE(t.contains("Month End Balances"));
    EXPECT_FALSE(t.contains("Year End Balances"));
}

TEST_F(YtdCli, BadCommandLinesFailWithOneClearLine)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    const auto [client, total] = clientWith(ProductFamily::MutualFunds);
    const QString id = QString::number(client.ClientID);
    const QString pdf = out.filePath("x.pdf");
    // The usage errors (2) include month 13, a single year where a range is needed, an unknown
    // product number, and --pdf or --client given twice; a missing client or dependent (the /77
    // case) parses but fails with 1.
    for (const Case& c : {Case {{"--pdf", pdf}, 2, "--client"},
             Case {{"--client", "abc", "--pdf", pdf}, 2, "--client"},
             Case {{"--client", id, "--family", "bonds", "--pdf", pdf}, 2, "--family"},
             Case {{"--client", id, "--month", "13", "--pdf", pdf}, 2, "month"},
             Case {{"--client", id, "--years", "2020", "--pdf", pdf}, 2, "--years"},
             Case {{"--client", id, "--products", "999", "--pdf", pdf}, 2, "999"},
             Case {{"--client", "987654", "--pdf", pdf}, 1, "the client 987654 does not exist"},
             Case {{"--client", id + "/77", "--pdf", pdf}, 1, "does not exist"},
             Case {{"--client", id, "--pdf", pdf, "--pdf", pdf + "2"}, 2,
                 "--pdf is given more than once"},
             Case {{"--client", id, "--client", id, "--pdf", pdf}, 2,
                 "--client is given more than once"}}) {
        const ProgramRun r = ytd(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
}
