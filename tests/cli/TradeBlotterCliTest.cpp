#include "compliance/BlotterEmail.h"
#include "compliance/TradeBlotterReport.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "mail/EmailSettings.h"
#include "support/ProgramRun.h"
#include "support/SmtpTestServer.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using BlotterRun = ProgramRun;

const QRegularExpression kRowDate(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));

// A twelve-client demo agency, made once for the suite.
class TradeBlotterCli : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        demo::makeDemoDatabase(dir->path(), 12, 1, {}, QDate(2026, 6, 30));
        auto db = std::make_unique<ClientDatabase>(StartupConfig::load(dir->path()).dirs);
        // The agent with the most holdings, so the blotter has rows.
        Query q(*db,
            QStringLiteral("SELECT a.Name, a.AgentNo FROM Stock s JOIN ComAgent a ON a.Name = "
                           "s.AgentName GROUP BY a.Name ORDER BY COUNT(*) DESC LIMIT 1"));
        q.exec();
        q.next();
        agent = new AgentInfo {q.text(0), q.text(1), {}};
    }
    static void TearDownTestSuite()
    {
        delete agent;
        delete dir;
    }

    BlotterRun blotter(const QStringList& extra)
    {
        const QString program
            = qEnvironmentVariable("MERIVANE_TOOLS_DIR", binaryDir()) + "/merivane-report";
        return runProgram(program,
            QStringList {"trade-blotter", "--program-dir", dir->path(), "--today", "2026-07-01"}
                + extra);
    }

    QStringList range() const
    {
        return {"--agent", agent->Name, "--from", "07/01/2025", "--to", "06/30/2026"};
    }

    // The rows the same report prints when recorded here.
    static int recordedRows()
    {
        ClientDatabase db(StartupConfig::load(dir->path()).dirs);
        ReportContext ctx;
        ctx.database = &db;
        ctx.fonts = FontRoles::compliance();
        TradeBlotterOptions o;
        o.agent = *agent;
        o.dateStart = QDate(2025, 7, 1);
        o.dateEnd = QDate(2026, 6, 30);
        o.SelectedClients = allClientNames(db);
        o.SelectedProductTypes = allProductTypes(db);
        ReportRecording rec;
        rec.orientation = Orientation::Landscape;
        const auto doc
            = ReportSystem::record([&](ReportCanvas& c) { PrintTransactions(c, ctx, o); }, rec);
        int rows = 0;
        for (int p = 1; doc && p <= doc->pageCount(); ++p)
            for (const QString& t : doc->texts(p))
                rows += kRowDate.match(t).hasMatch() ? 1 : 0;
        return rows;
    }

    static QTemporaryDir* dir;
    static AgentInfo* agent;
    QTemporaryDir out;
};

QTemporaryDir* TradeBlotterCli::dir = nullptr;
AgentInfo* TradeBlotterCli::agent = nullptr;

TEST_F(TradeBlotterCli, PdfHoldsTheHeaderAndEveryRow)
{
    const QString pdf = out.filePath("blotter.pdf");
    const BlotterRun r = blotter(range() + QStringList {"--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Trade Blotter"));
    EXPECT_TRUE(text.contains("Report generated on: 07/01/2026"));
    EXPECT_TRUE(
        text.contains(QString("Representative / # : %1 / %2").arg(agent->Name, agent->AgentNo)))
        << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains("Date Range: 07/01/2025-06/30/2026"));
    for (const char* section : {"Stocks / Mutual Funds", "Variable Annuities", "Variable Life"})
        EXPECT_TRUE(text.contains(section)) << section;
    int rows = 0;
    for (const QString& line : text.split('\n'))
        rows += QRegularExpression("^\\d\\d/\\d\\d/\\d{4}\\s").match(line).hasMatch() ? 1 : 0;
    const int expected = recordedRows();
    EXPECT_GT(expected, 0);
    EXPECT_EQ(rows, expected);
}

// A --clients name that matches no client is named in a warning; when none
// matches, nothing is written and the run fails.
TEST_F(TradeBlotterCli, ClientsThatMatchNothingAreNamed)
{
    ClientDatabase db(StartupConfig::load(dir->path()).dirs);
    const QString known = allClientNames(db).first();
    const QString pdf = out.filePath("some.pdf");
    const BlotterRun some = blotter(
        range() + QStringList {"--clients", known.toLower() + ";Nobody, Nemo", "--pdf", pdf});
    EXPECT_EQ(some.exitCode, 0) << some.err.toStdString();
    EXPECT_TRUE(some.err.contains("warning: no client is named \"Nobody, Nemo\" (--clients)"))
        << some.err.toStdString();
    EXPECT_FALSE(some.err.contains(known));
    EXPECT_TRUE(QFile::exists(pdf));

    const QString none = out.filePath("none.pdf");
    const BlotterRun r
        = blotter(range() + QStringList {"--clients", "Nobody, Nemo;Doe, Jane", "--pdf", none});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("no client matches --clients: Nobody, Nemo; Doe, Jane"))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(TradeBlotterCli, OnePageIsOnePage)
{
    const QString pdf = out.filePath("one.pdf");
    const BlotterRun r = blotter(
        range() + QStringList {"--no-vann", "--no-vlife", "--product-types", "none", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Writing 1 page")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Writing 1 pages"));
}

TEST_F(TradeBlotterCli, KindsAndListsNarrowTheReport)
{
    const QString html = out.filePath("blotter.html");
    const BlotterRun r = blotter(range()
        + QStringList {
            "--no-stocks", "--no-vlife", "--product-types", "nothing;at all", "--html", html});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("Variable Annuities"));
    EXPECT_FALSE(text.contains("Stocks / Mutual Funds"));
    EXPECT_FALSE(text.contains("Variable Life"));
    EXPECT_FALSE(QRegularExpression(">\\d\\d/\\d\\d/\\d{4}<").match(text).hasMatch());
}

TEST_F(TradeBlotterCli, BadInputIsRefused)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    const QString pdf = out.filePath("x.pdf");
    const Case cases[] = {
        {{"--from", "01/01/2026", "--to", "02/01/2026", "--pdf", pdf}, 2,
            "Please select an agent to report on"},
        {{"--agent", agent->Name, "--from", "2026-01-01", "--to", "02/01/2026", "--pdf", pdf}, 2,
            "MM/DD/YYYY"},
        {{"--agent", agent->Name, "--from", "01/01/2026", "--pdf", pdf}, 2, "--to"},
        {{"--agent", agent->Name.toUpper(), "--from", "01/01/2026", "--to", "02/01/2026", "--pdf",
             pdf},
            1, "no agent"},
    };
    for (const Case& c : cases) {
        const BlotterRun r = blotter(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// --email alone is a complete run: a scheduled job needs no other output.
TEST_F(TradeBlotterCli, EmailSendsTheHtmlEdition)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    const EmailSettings settings {"compliance@example.com", server.hostName(), "merivane"};
    ASSERT_TRUE(settings.save(dir->path()));
    const BlotterRun r = blotter(range()
        + QStringList {"--email", "officer@example.com", "--subject", "Monthly blotter",
            "--message", "Attached."});
    QFile::remove(EmailSettings::filePath(dir->path()));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    const ReceivedMail mail = ReceivedMail::parse(server.messages().first());
    EXPECT_EQ(mail.header("Subject"), "Monthly blotter");
    EXPECT_TRUE(mail.header("To").contains("officer@example.com"));
    QFile edition(htmlEditionPath(StartupConfig::load(dir->path()).dirs.PrivateDir));
    ASSERT_TRUE(edition.open(QIODevice::ReadOnly));
    const QByteArray bytes = edition.readAll();
    bool attached = false;
    for (const ReceivedPart& part : mail.parts)
        attached = attached || part.content == bytes;
    EXPECT_TRUE(attached);
    EXPECT_TRUE(bytes.contains("Trade Blotter"));
}

} // namespace
