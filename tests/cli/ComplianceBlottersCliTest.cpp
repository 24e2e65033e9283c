#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// A twelve-client demo agency for the broker's book, cross posting and
// check blotter commands.
class ComplianceBlottersCli : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        demo::makeDemoDatabase(dir->path(), 12, 1, {}, QDate(2026, 6, 30));
        ClientDatabase db(StartupConfig::load(dir->path()).dirs);
        Query q(db,
            QStringLiteral("SELECT a.Name FROM Stock s JOIN ComAgent a ON a.Name = "
                           "s.AgentName GROUP BY a.Name ORDER BY COUNT(*) DESC LIMIT 1"));
        q.exec();
        q.next();
        agent = new QString(q.text(0));
    }
    static void TearDownTestSuite()
    {
        delete agent;
        delete dir;
    }

    ProgramRun run(const QString& report, const QStringList& extra)
    {
        return runProgram(toolsDir() + "/merivane-report",
            QStringList {report, "--program-dir", dir->path(), "--today", "2026-07-01", "--agent",
                *agent, "--from", "01/01/2000", "--to", "12/31/2026"}
                + extra);
    }

    static QTemporaryDir* dir;
    static QString* agent;
    QTemporaryDir out;
};

QTemporaryDir* ComplianceBlottersCli::dir = nullptr;
QString* ComplianceBlottersCli::agent = nullptr;

TEST_F(ComplianceBlottersCli, EachWritesPdfAndHtml)
{
    struct Case {
        const char* report;
        QStringList flags;
        const char* title;
        const char* heading;
        const char* htmlText;
    };
    const Case cases[] = {
        {"brokers-book", {}, "Broker's Book", "Client/Owner", "Client/Owner"},
        {"cross-posting", {"--kind", "vann"}, "Cross Posting Report", "FundCode",
            "Cross Posting Report"},
        {"checks", {"--sort", "sent-to", "--no-policies"}, "Check Receipts and Disbursements",
            "Commision", "Date check receiced"},
    };
    for (const Case& c : cases) {
        const QString pdf = out.filePath(QString(c.report) + ".pdf");
        const QString html = out.filePath(QString(c.report) + ".html");
        ProgramRun r = run(c.report, c.flags + QStringList {"--pdf", pdf});
        ASSERT_EQ(r.exitCode, 0) << c.report << r.err.toStdString();
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(c.title)) << c.report;
        EXPECT_TRUE(text.contains(c.heading)) << c.report;
        EXPECT_TRUE(text.contains("Report generated on: 07/01/2026")) << c.report;
        r = run(c.report, c.flags + QStringList {"--html", html});
        ASSERT_EQ(r.exitCode, 0) << c.report << r.err.toStdString();
        QFile file(html);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(c.htmlText)) << c.report;
    }
}

TEST_F(ComplianceBlottersCli, BadValuesAreRefused)
{
    const QString pdf = out.filePath("x.pdf");
    for (const auto& [report, flags] :
        {std::pair {"cross-posting", QStringList {"--kind", "bonds"}},
            std::pair {"checks", QStringList {"--sort", "amount"}},
            std::pair {"checks", QStringList {"--shade", "notacolour"}}}) {
        const ProgramRun r = run(report, flags + QStringList {"--pdf", pdf});
        EXPECT_NE(r.exitCode, 0) << report;
        EXPECT_TRUE(r.err.contains("bad value")) << r.err.toStdString();
    }
}

} // namespace
