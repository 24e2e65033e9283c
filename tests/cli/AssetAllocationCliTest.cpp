/*
 * Runs the report tool's asset-allocation and combined-asset-allocation commands on the
 * five-client demo agency and reads each written PDF back as text. The fixture points the config
 * directory into a temporary folder, so the commands read their graph options there. report() adds
 * the program directory and a fixed today date, which is why 12/12/2026 appears in the output.
 * total() recomputes a person's holdings straight from the database tables, and the first test
 * compares that figure with the printed Total line. The other tests check the kind-exclusion
 * flags, the names of chosen dependents and refused arguments.
 */
#include "core/Format.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/Furniture.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

// The two asset allocation commands on a five-client demo agency, checked
// through pdftotext.
class AssetAllocationCli : public DemoAgencySuite {
protected:
    // The base SetUp runs first. The variable is set before any command starts, so every child
    // process inherits it. TearDown clears it so it does not carry into later suites in the same
    // process.
    void SetUp() override
    {
        DemoAgencySuite::SetUp();
        // The commands read the user's stored graph options: keep them here.
        qputenv("MERIVANE_CONFIG_DIR", out.filePath("config").toUtf8());
    }
    void TearDown() override { qunsetenv("MERIVANE_CONFIG_DIR"); }

    ProgramRun report(const QStringList& args)
    {
        return runProgram(toolsDir() + "/merivane-report",
            QStringList {"--program-dir", s_demo->path(), "--today", "2026-12-12"} + args);
    }
    // Runs a one-value query with the client bound to P1 and the dependent to P2. TOTAL yields 0
    // over no rows, and a query with no row also gives 0.0.
    double sum(ClientDatabase& db, const QString& sql, int client, int dep)
    {
        Query q(db, sql);
        q.bind("P1", client);
        q.bind("P2", dep);
        q.exec();
        return q.next() ? q.number(0) : 0.0;
    }
    // Every holding of the person the report counts, summed the plain way.
    double total(ClientDatabase& db, int client, int dep)
    {
        // Each table counts only positive values. VannSA and VLifeSA rows belong to the person
        // through the Number of a matching Vann or VLife record. An other-asset counts when its
        // value exceeds the amount owed, or when it is positive and no amount owed is recorded.
        const QString who = " WHERE ClientID = :P1 AND DependentID = :P2";
        return sum(db, "SELECT TOTAL(CurrentValue) FROM Stock" + who + " AND CurrentValue > 0",
                   client, dep)
            + sum(db, "SELECT TOTAL(CurrentValue) FROM Annuity" + who + " AND CurrentValue > 0",
                client, dep)
            + sum(db,
                "SELECT TOTAL(CurrentValue) FROM VannSA WHERE CurrentValue > 0 AND Number IN "
                "(SELECT Number FROM Vann"
                    + who + ")",
                client, dep)
            + sum(db,
                "SELECT TOTAL(CurrentValue) FROM VLifeSA WHERE CurrentValue > 0 AND Number IN "
                "(SELECT Number FROM VLife"
                    + who + ")",
                client, dep)
            + sum(db,
                "SELECT TOTAL(CurrentValue) FROM OAssets" + who
                    + " AND (CurrentValue > AmountOwed OR (AmountOwed IS NULL AND "
                      "CurrentValue > 0))",
                client, dep);
    }

    QTemporaryDir out;
};

TEST_F(AssetAllocationCli, OnePersonsStatementAsPdfWithTheRightTotal)
{
    ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
    // Client 1001 with dependent 0 is the primary person. A positive total makes the check below
    // compare real money, not an empty statement.
    const double expected = total(db, 1001, 0);
    ASSERT_GT(expected, 0);
    const QString pdf = out.filePath("aa.pdf");
    const ProgramRun r = report({"asset-allocation", "--client", "1001", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString t = pdfText(pdf);
    for (const QString& s : {QString("Asset Allocation"), QString("Product Type"),
             QString("Current Value"), QString("Allocation"), QString("Account #"),
             QString("12/12/2026"), clientDisplayName(loadClient(db, 1001, 0))})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    // The Total line must show the recomputed sum in dollar format, then 100%, with any whitespace
    // pdftotext puts between columns. Escaping keeps $ and . literal in the pattern.
    const QString line = "Total:\\s+"
        + QRegularExpression::escape(formatNumber("\"$\"#,##0.00", expected)) + "\\s+100%";
    EXPECT_TRUE(t.contains(QRegularExpression(line))) << line.toStdString() << "\n"
                                                      << t.toStdString();
    // The demo's sub-accounts carry classes: none is left without one.
    EXPECT_FALSE(t.contains("Unknown")) << t.toStdString();
}

TEST_F(AssetAllocationCli, KindFlagsLeaveHoldingsOut)
{
    const QString pdf = out.filePath("none.pdf");
    // Every holding kind is switched off and the graph is skipped, yet the statement still prints,
    // with a zero total at 100%.
    const ProgramRun r = report({"asset-allocation", "--client", "1001", "--no-stocks", "--no-vann",
        "--no-fann", "--no-vlife", "--no-oassets", "--no-graph", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(pdfText(pdf).contains(QRegularExpression("Total:\\s+\\$0\\.00\\s+100%")));
}

TEST_F(AssetAllocationCli, CombinedStatementNamesTheChosenDependents)
{
    ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
    // The first dependent row in table order gives a client who has at least one dependent.
    Query q(db, "SELECT ClientID, DependentID FROM LClient WHERE DependentID > 0 ORDER BY rowid");
    q.exec();
    ASSERT_TRUE(q.next()) << "the demo agency has no dependent";
    const int client = int(q.integer(0)), dep = int(q.integer(1));
    const QString pdf = out.filePath("joint.pdf");
    const ProgramRun r = report({"combined-asset-allocation", "--client", QString::number(client),
        "--dependents", QString::number(dep), "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString t = pdfText(pdf);
    EXPECT_TRUE(t.contains("Combined Asset Allocation"));
    EXPECT_TRUE(t.contains(clientDisplayName(loadClient(db, client, 0))));
    EXPECT_TRUE(t.contains(clientDisplayName(loadClient(db, client, dep)))) << t.toStdString();
}

TEST_F(AssetAllocationCli, BadClientsAndDependentsAreRefused)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    const QString pdf = out.filePath("x.pdf");
    // asset-allocation takes CLIENT or CLIENT/DEP, so 1001/x is malformed (exit 2) and 999999 is
    // reported as the missing 999999/0 (exit 1). The combined command takes a plain client, so it
    // refuses a slash, and it refuses a dependent the client lacks.
    for (const Case& c : {Case {{"asset-allocation", "--client", "1001/x"}, 2, "--client"},
             Case {{"asset-allocation", "--client", "999999"}, 1, "no client 999999/0"},
             Case {{"combined-asset-allocation", "--client", "1001/1"}, 2, "--client"},
             Case {{"combined-asset-allocation", "--client", "1001", "--dependents", "77"}, 2,
                 "has no dependent 77"}}) {
        const ProgramRun r = report(c.args + QStringList {"--pdf", pdf});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
}
