/*
 * Runs the merivane-report executable as a child process for the tax-qualification and
 * transaction-blotter commands, then checks its exit code, its stderr and the text of the PDF it
 * wrote. Every run goes through report(), which points the tool at the shared demo agency and
 * fixes --today at 2026-12-12, so the dates the report prints are known in advance. first() reads
 * values straight from the agency's database, so tests can name clients and agents that exist
 * without hard-coding them. In the case tables, a malformed command line is expected to exit with
 * 2, and a request that parses but selects nothing or names something unknown is expected to exit
 * with 1.
 */
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// The tax-qualification and transaction-blotter commands on the five-client
// demo agency, checked through pdftotext.
class TaxTransCli : public DemoAgencySuite {
protected:
    // The command name comes first, then the fixed program directory and date, then the caller's
    // own arguments.
    ProgramRun report(const QString& name, const QStringList& more)
    {
        return runProgram(toolsDir() + "/merivane-report",
            QStringList {name, "--program-dir", s_demo->path(), "--today", "2026-12-12"} + more);
    }
    // A text of the first row of a query on the demo agency.
    QString first(const QString& sql)
    {
        // Each call opens its own database from the demo directory's startup configuration;
        // nothing is kept between calls.
        ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
        Query q(db, sql);
        q.exec();
        // When the query returns no row, the result is an empty string, and callers pass it on to
        // the command line unchanged.
        return q.next() ? q.text(0) : QString();
    }

    // gtest builds a new fixture for every test, so each test writes into a fresh directory that
    // is deleted when the test ends.
    QTemporaryDir out;
};

TEST_F(TaxTransCli, TaxQualificationOfEveryClientAsPdf)
{
    const QString pdf = out.filePath("tax.pdf");
    const ProgramRun r = report("tax-qualification", {"--clients", "all", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString t = pdfText(pdf);
    for (const char* s : {"Tax Qualification Report", "Agent / Representative", "Account #",
             "Qualified", "Non-Qualified", "Mutual Funds / Stocks", "Totals", "12/12/2026"})
        EXPECT_TRUE(t.contains(s)) << s << "\n" << t.toStdString();
    EXPECT_TRUE(t.contains("12/12/2026")); // the disclaimer date
    EXPECT_FALSE(t.contains("12/30/1899"));
}

TEST_F(TaxTransCli, TaxQualificationFlagsAndTags)
{
    // Takes the lowest ClientID among rows whose DependentID is 0, so that --clients is given a
    // bare ID.
    const QString id
        = first("SELECT ClientID FROM LClient WHERE DependentID = 0 ORDER BY ClientID");
    const QString pdf = out.filePath("one.pdf");
    // Unlike --pdf, --png is given a directory; success is judged by stdout naming at least one
    // .png file.
    ProgramRun r = report("tax-qualification",
        {"--clients", id, "--no-stocks", "--no-vann", "--no-annuities", "--png", out.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(".png")) << r.out.toStdString();
    // A tag no client carries leaves everyone out: nothing is written.
    r = report("tax-qualification", {"--clients", "all", "--include", "NoSuchTag", "--pdf", pdf});
    // The command line itself is well formed, so this is the exit code for a run that selects
    // nobody, not the usage-error code 2.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("printed nothing")) << r.err.toStdString();
}

TEST_F(TaxTransCli, TransactionBlotterInEachFamily)
{
    for (const char* family : {"stocks", "vann", "vlife"}) {
        // Each family writes its own file, and the family name is streamed into every failure
        // message so the failing pass can be identified.
        const QString pdf = out.filePath(QString("tx-%1.pdf").arg(family));
        const ProgramRun r = report("transaction-blotter",
            {"--from", "01/01/2000", "--to", "12/31/2030", "--family", family, "--pdf", pdf});
        ASSERT_EQ(r.exitCode, 0) << family << r.err.toStdString();
        const QString t = pdfText(pdf);
        EXPECT_TRUE(t.contains("Detailed Transactions List")) << family;
        EXPECT_TRUE(t.contains("Unit Price")) << family << t.toStdString();
    }
}

TEST_F(TaxTransCli, TransactionBlotterTypesAgentAndPages)
{
    // The agent and the client come from the same Stock row (joined on both ClientID and
    // DependentID), so the agent filter and the client filter together still select that holding.
    const QString agent = first("SELECT AgentName FROM Stock ORDER BY rowid");
    const QString name
        = first("SELECT L.SearchName FROM LClient L JOIN Stock s ON s.ClientID = L.ClientID "
                "AND s.DependentID = L.DependentID ORDER BY s.rowid");
    const QString pdf = out.filePath("tx.pdf");
    const ProgramRun r = report("transaction-blotter",
        {"--from", "01/01/2000", "--to", "12/31/2030", "--types", "100", "--agent", agent,
            "--clients", name, "--separate-pages", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString t = pdfText(pdf);
    EXPECT_TRUE(t.contains("Agent / Representative: " + agent)) << t.toStdString();
    EXPECT_TRUE(t.contains(name)) << t.toStdString();
    EXPECT_TRUE(t.contains("Buy"));
}

TEST_F(TaxTransCli, BadCommandLinesFailWithOneClearLine)
{
    struct Case {
        QString report;
        QStringList args;
        int exitCode;
        const char* message;
    };
    const QString pdf = out.filePath("x.pdf");
    const QStringList range = {"--from", "01/01/2026", "--to", "01/31/2026"};
    // "1:2" is refused as malformed (2), while "987654" parses but names no client (1); for the
    // blotter, the "," types list and the unknown type code also fail with 1.
    for (const Case& c : {Case {"tax-qualification", {"--pdf", pdf}, 2, "--clients"},
             Case {"tax-qualification", {"--clients", "1:2", "--pdf", pdf}, 2, "--clients"},
             Case {"tax-qualification", {"--clients", "987654", "--pdf", pdf}, 1, "987654"},
             Case {"transaction-blotter", {"--to", "01/31/2026", "--pdf", pdf}, 2, "--from"},
             Case {"transaction-blotter", range + QStringList {"--family", "bonds", "--pdf", pdf},
                 2, "--family"},
             Case {"transaction-blotter", range + QStringList {"--types", ",", "--pdf", pdf}, 1,
                 "Please select at least one transaction type to report on"},
             Case {"transaction-blotter", range + QStringList {"--types", "100,XYZ", "--pdf", pdf},
                 1, "XYZ"},
             Case {"transaction-blotter",
                 range + QStringList {"--agent", "Nobody Atall", "--pdf", pdf}, 1,
                 "Nobody Atall"}}) {
        const ProgramRun r = report(c.report, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Exactly one "error:" line must appear, so a bad argument produces one message and not a
        // chain of follow-on errors.
        EXPECT_EQ(r.err.count("error:"), 1) << r.err.toStdString();
    }
}
