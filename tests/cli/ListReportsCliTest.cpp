/*
 * Runs merivane-report's insurance and client-list commands on the demo agency, fixing the program
 * directory and today's date. Expected counts come from querying the demo's tables directly. The
 * last test also copies the demo's files so that report definition files can be removed or damaged
 * without touching the shared demo.
 */
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// The insurance and client-list commands on the five-client demo agency.
class ListReportsCli : public DemoAgencySuite {
protected:
    // Fixed program directory and today date, as in the other report suites.
    ProgramRun report(const QStringList& args)
    {
        return runProgram(toolsDir() + "/merivane-report",
            args + QStringList {"--program-dir", s_demo->path(), "--today", "2026-12-12"});
    }
    QTemporaryDir out;
};

TEST_F(ListReportsCli, InsuranceBothForms)
{
    ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
    // The client/dependent with the most policies, so the list has several rows to count.
    Query q(db,
        "SELECT ClientID, DependentID, COUNT(*) FROM Policy GROUP BY ClientID, DependentID "
        "ORDER BY 3 DESC LIMIT 1");
    q.exec();
    ASSERT_TRUE(q.next());
    // The key is ClientID/DependentID, for example "1001/0".
    const QString key = QString("%1/%2").arg(q.integer(0)).arg(q.integer(1));
    const QString pdf = out.filePath("ins.pdf");
    ProgramRun r = report({"insurance", "--client", key, "--form", "list", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QString t = pdfText(pdf);
    EXPECT_TRUE(t.contains("Policy List")) << t.toStdString();
    EXPECT_TRUE(t.contains(QString("Policies: %1").arg(q.integer(2)))) << t.toStdString();
    // The printed date comes from --today, not the clock.
    EXPECT_TRUE(t.contains("Printed 12/12/2026"));
    r = report({"insurance", "--client", key, "--form", "values", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(pdfText(pdf).contains("Projected Values"));
}

TEST_F(ListReportsCli, ClientListWithConditionsAndTags)
{
    const QString pdf = out.filePath("list.pdf");
    // Sort fields are given in any case and joined by commas; the condition compares with a
    // double-quote character; excluding a tag that no client has is not an error.
    const ProgramRun r = report({"client-list", "--sort", "lastname,FirstName", "--desc", "--where",
        "LastName > \"", "--exclude", "NoSuchTag", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
    // The expected count is computed apart from the report, with the same condition in SQL.
    Query n(db, "SELECT COUNT(*) FROM LClient WHERE LastName > '\"'");
    n.exec();
    ASSERT_TRUE(n.next());
    EXPECT_TRUE(pdfText(pdf).contains(QString("Clients listed: %1").arg(n.integer(0))));
}

TEST_F(ListReportsCli, BadValuesAndAMissingFileAreReported)
{
    // Exit 2 is for bad arguments and exit 1 is for a client missing from the data.
    const struct {
        QStringList args;
        int exit;
        QString message;
    } cases[] = {
        {{"client-list", "--sort", "SSN"}, 2, "bad sort field \"SSN\""},
        {{"client-list", "--where", "SSN = 1"}, 2, "bad --where \"SSN = 1\""},
        {{"client-list", "--style", "round"}, 2, "bad value \"round\" for --style"},
        {{"insurance"}, 2, "insurance needs --client"},
        {{"insurance", "--client", "1/x"}, 2, "bad value \"1/x\" for --client"},
        {{"insurance", "--client", "999999"}, 1, "LClient has no client 999999/0"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = report(c.args + QStringList {"--pdf", out.filePath("x.pdf")});
        EXPECT_EQ(r.exitCode, c.exit) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // Copies only the top-level files, the ones the two definition checks below touch.
    QTemporaryDir copy;
    for (const QString& f : QDir(s_demo->path()).entryList(QDir::Files))
        QFile::copy(s_demo->path() + "/" + f, copy.filePath(f));
    // Without CReport.rav, client-list fails and names the missing file.
    QFile::remove(copy.filePath("CReport.rav"));
    QFile bad(copy.filePath("insurrpt.rav"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{\n\"format\": \"merivane report definitions 1\",\n\"reports\": [\n}");
    bad.close();
    ProgramRun r = runProgram(toolsDir() + "/merivane-report",
        {"client-list", "--program-dir", copy.path(), "--pdf", out.filePath("x.pdf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("CReport.rav: the report definition file is missing"))
        << r.err.toStdString();
    // The insurance command reads insurrpt.rav, so this run reaches the damaged file.
    r = runProgram(toolsDir() + "/merivane-report",
        {"insurance", "--client", "1001", "--program-dir", copy.path(), "--pdf",
            out.filePath("x.pdf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("insurrpt.rav, line 4:")) << r.err.toStdString();
}
