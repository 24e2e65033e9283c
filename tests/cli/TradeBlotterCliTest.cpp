/*
 * Runs the trade-blotter command of merivane-report against a twelve-client demo agency built once
 * for the whole suite, and compares its PDF, HTML, CSV, XLSX and e-mail outputs with what the same
 * report prints when it is recorded in-process. SetUpTestSuite creates the database and picks the
 * agent; range() then names that agent and a one-year window, and blotter() fixes --today at
 * 2026-07-01. recordedRows() counts the date cells on the recorded pages and supplies the expected
 * row count for the PDF, the run log and the CSV files. Tests that touch e-mail save EmailSettings
 * into the shared program directory and delete that file after the run, so later tests run without
 * it.
 */
#include "compliance/BlotterLookups.h"
#include "compliance/TradeBlotterReport.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "mail/EmailSettings.h"
#include "output/RunLog.h"
#include "support/ProgramRun.h"
#include "support/SmtpTestServer.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using BlotterRun = ProgramRun;

// Anchored at both ends, so only a text that is wholly MM/DD/YYYY counts; a date inside a longer
// text such as "Date Range: 07/01/2025-06/30/2026" does not.
const QRegularExpression kRowDate(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));

// A twelve-client demo agency, made once for the suite.
class TradeBlotterCli : public ::testing::Test {
protected:
    // Runs once before the suite's tests; the demo data is dated 2026-06-30, the last day of the
    // window that range() asks for.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        demo::makeDemoDatabase(dir->path(), 12, 1, {}, QDate(2026, 6, 30));
        // The database is only needed for the agent query; the unique_ptr closes it when setup
        // ends.
        auto db = std::make_unique<ClientDatabase>(StartupConfig::load(dir->path()).dirs);
        // The agent with the most holdings, so the blotter has rows.
        Query q(*db,
            QStringLiteral("SELECT a.Name, a.AgentNo FROM Stock s JOIN ComAgent a ON a.Name = "
                           "s.AgentName GROUP BY a.Name ORDER BY COUNT(*) DESC LIMIT 1"));
        q.exec();
        q.next();
        // Only the name and the agent number are filled in; range() uses the name and the PDF
        // header check uses both.
        agent = new AgentInfo {q.text(0), q.text(1), {}};
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the whole demo agency, together with anything the
        // tests wrote into it.
        delete agent;
        delete dir;
    }

    BlotterRun blotter(const QStringList& extra)
    {
        // MERIVANE_TOOLS_DIR, when set, overrides binaryDir() as the place to find the executable.
        const QString program
            = qEnvironmentVariable("MERIVANE_TOOLS_DIR", binaryDir()) + "/merivane-report";
        return runProgram(program,
            QStringList {"trade-blotter", "--program-dir", dir->path(), "--today", "2026-07-01"}
                + extra);
    }

    QStringList range() const
    {
        // Not static, because it reads the agent chosen in SetUpTestSuite; the window runs for one
        // year up to the demo data's date.
        return {"--agent", agent->Name, "--from", "07/01/2025", "--to", "06/30/2026"};
    }

    // The rows the same report prints when recorded here.
    static int recordedRows()
    {
        // Uses the agent and dates of range(), with every client name and product type selected,
        // recorded in landscape; the PDF, log and CSV checks compare against this number, so a
        // command-line run with no --clients must select the same set.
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
            = ReportSystem::record([&](ReportCanvas& c) { printTransactions(c, ctx, o); }, rec);
        int rows = 0;
        // A null document leaves the count at 0, which PdfHoldsTheHeaderAndEveryRow rejects
        // through EXPECT_GT.
        for (int p = 1; doc && p <= doc->pageCount(); ++p)
            for (const QString& t : doc->texts(p))
                rows += kRowDate.match(t).hasMatch() ? 1 : 0;
        return rows;
    }

    // Static pointers shared by every test; they are null until SetUpTestSuite and freed in
    // TearDownTestSuite.
    static QTemporaryDir* dir;
    static AgentInfo* agent;
    QTemporaryDir out;
};

// Out-of-class definitions are needed for the static data members.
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
    // In pdftotext output, a row line starts with a date followed by whitespace; header lines such
    // as "Report generated on: 07/01/2026" start with words and are not counted.
    for (const QString& line : text.split('\n'))
        rows += QRegularExpression("^\\d\\d/\\d\\d/\\d{4}\\s").match(line).hasMatch() ? 1 : 0;
    const int expected = recordedRows();
    // A positive count is required, otherwise a blank PDF would match a blank recording with 0 ==
    // 0.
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
    // When no name matches, the run fails with 1, lists the names joined by "; " and writes no
    // file.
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
    // The first three cases are usage errors (2): no agent, an ISO date where MM/DD/YYYY is
    // required, and a missing --to; an upper-cased copy of the agent's name is expected to match
    // no agent and fail with 1.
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
        // Every case shares one path, so the file existing after any case means a refused run
        // wrote output.
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// The attachment a received message carries under the name "report.html".
QByteArray attachedReport(const QByteArray& raw)
{
    // Returns the content of the first part whose Content-Disposition holds the quoted name, or an
    // empty array when no part does.
    const ReceivedMail mail = ReceivedMail::parse(raw);
    for (const ReceivedPart& part : mail.parts)
        if (part.header("Content-Disposition").contains("\"report.html\""))
            return part.content;
    return {};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Mail directories a run left in the private directory.
QStringList leftovers(const QString& programDir)
{
    // Lists the entries named mail-* or report.html in the private directory; after a run has
    // cleaned up, the list is empty.
    return QDir(StartupConfig::load(programDir).dirs.PrivateDir)
        .entryList({"mail-*", "report.html"}, QDir::AllEntries | QDir::NoDotAndDotDot);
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
    // The settings file is removed before any ASSERT, so a failing assertion cannot leave e-mail
    // settings behind for later tests in the shared directory.
    QFile::remove(EmailSettings::filePath(dir->path()));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    const ReceivedMail mail = ReceivedMail::parse(server.messages().first());
    EXPECT_EQ(mail.header("Subject"), "Monthly blotter");
    EXPECT_TRUE(mail.header("To").contains("officer@example.com"));
    const QString html = out.filePath("same.html");
    // The attachment must equal, byte for byte, the HTML a plain --html run writes, so the
    // e-mailed copy is the HTML edition.
    ASSERT_EQ(blotter(range() + QStringList {"--html", html}).exitCode, 0);
    const QByteArray sent = attachedReport(server.messages().first());
    EXPECT_TRUE(sent.contains("Trade Blotter"));
    EXPECT_EQ(sent, readAll(html));
    EXPECT_TRUE(leftovers(dir->path()).isEmpty()) << leftovers(dir->path()).join(' ').toStdString();
}

// Two scheduled runs at once against a server that answers slowly: each
// officer gets the report of his own run, whole.
TEST_F(TradeBlotterCli, ConcurrentEmailRunsEachSendTheirOwnReport)
{
    // In this mode the server is slow to greet, which keeps both runs connected at the same time.
    SmtpTestServer server(SmtpTestServer::Mode::SlowGreeting);
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    const EmailSettings settings {"compliance@example.com", server.hostName(), "merivane"};
    ASSERT_TRUE(settings.save(dir->path()));
    const QStringList narrow {"--no-stocks", "--no-vlife"};
    // The editions as single runs write them; this also fills the cache, so the
    // runs below only share the mail, which is what is tested here.
    const QString wholeHtml = out.filePath("whole.html"), partHtml = out.filePath("part.html");
    ASSERT_EQ(blotter(range() + QStringList {"--html", wholeHtml}).exitCode, 0);
    ASSERT_EQ(blotter(range() + narrow + QStringList {"--html", partHtml}).exitCode, 0);
    // The two editions must differ, otherwise swapping the attachments between runs would go
    // unnoticed.
    ASSERT_NE(readAll(wholeHtml), readAll(partHtml));
    const QString program
        = qEnvironmentVariable("MERIVANE_TOOLS_DIR", binaryDir()) + "/merivane-report";
    const QStringList common {
        "trade-blotter", "--program-dir", dir->path(), "--today", "2026-07-01"};
    // Both processes are started before either is waited on, so the two runs overlap.
    QProcess whole, part;
    whole.start(program,
        common + range() + QStringList {"--email", "whole@example.com", "--subject", "whole"});
    part.start(program,
        common + range() + narrow
            + QStringList {"--email", "part@example.com", "--subject", "part"});
    // Each run gets 180000 ms, that is three minutes, to finish.
    ASSERT_TRUE(whole.waitForFinished(180000));
    ASSERT_TRUE(part.waitForFinished(180000));
    QFile::remove(EmailSettings::filePath(dir->path()));
    EXPECT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    EXPECT_EQ(part.exitCode(), 0) << part.readAllStandardError().toStdString();

    const QList<QByteArray> received = server.messages();
    ASSERT_EQ(received.size(), 2);
    for (const QByteArray& raw : received) {
        const ReceivedMail mail = ReceivedMail::parse(raw);
        // The subject identifies which run sent the message, and that run's recipient and HTML
        // edition must match it.
        const bool isWhole = mail.header("Subject") == "whole";
        EXPECT_TRUE(mail.header("To").contains(isWhole ? "whole@" : "part@"));
        EXPECT_EQ(attachedReport(raw), readAll(isWhole ? wholeHtml : partHtml))
            << mail.header("Subject").toStdString();
    }
    EXPECT_TRUE(leftovers(dir->path()).isEmpty());
}

// Nothing is sent to "<>", from "<>" or to a port that cannot be; the
// server's own words explain a refusal.
TEST_F(TradeBlotterCli, EmailProblemsAreRefusedOrExplained)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    SmtpTestServer refusing(SmtpTestServer::Mode::RejectGreeting);
    ASSERT_TRUE(refusing.start()) << refusing.errorText().toStdString();
    struct Case {
        EmailSettings settings;
        QString to;
        int exitCode;
        QString message;
    };
    // An empty or blank address is a usage error (2); an empty sender, port 99999 (above the TCP
    // maximum of 65535) and an empty port each fail with 1; the last case expects the refusing
    // server's reply to be quoted.
    const Case cases[] = {
        {{"compliance@example.com", server.hostName(), "pc"}, "", 2, "--email needs"},
        {{"compliance@example.com", server.hostName(), "pc"}, "  ", 2, "--email needs"},
        {{"", server.hostName(), "pc"}, "officer@example.com", 1, "no sender address"},
        {{"compliance@example.com", "127.0.0.1:99999", "pc"}, "officer@example.com", 1, "bad port"},
        {{"compliance@example.com", "127.0.0.1:", "pc"}, "officer@example.com", 1, "bad port"},
        // A server that refuses: its own text is in the error.
        {{"compliance@example.com", refusing.hostName(), "pc"}, "officer@example.com", 1,
            "Authentication failed (the server said: 554 Greeting refused)"},
    };
    for (const Case& c : cases) {
        // Each case saves its settings over those of the case before.
        ASSERT_TRUE(c.settings.save(dir->path()));
        const BlotterRun r = blotter(range() + QStringList {"--email", c.to});
        SCOPED_TRACE(c.to.toStdString() + " " + c.settings.HostName.toStdString());
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    QFile::remove(EmailSettings::filePath(dir->path()));
    // The accepting server must have received nothing from any of the cases.
    EXPECT_TRUE(server.messages().isEmpty());
}

// A name holding ';' is given whole with --client, which may repeat.
TEST_F(TradeBlotterCli, ClientMayRepeatAndKeepsSemicolons)
{
    ClientDatabase db(StartupConfig::load(dir->path()).dirs);
    const QStringList names = allClientNames(db);
    ASSERT_GE(names.size(), 2);
    const QString a = out.filePath("a.html"), b = out.filePath("b.html");
    // The same selection three ways gives the same report.
    ASSERT_EQ(blotter(range() + QStringList {"--clients", names[0] + ";" + names[1], "--html", a})
                  .exitCode,
        0);
    ASSERT_EQ(
        blotter(range() + QStringList {"--client", names[0], "--client", names[1], "--html", b})
            .exitCode,
        0);
    EXPECT_EQ(readAll(a), readAll(b));
    const QString c = out.filePath("c.html");
    ASSERT_EQ(
        blotter(range() + QStringList {"--clients", names[0], "--client", names[1], "--html", c})
            .exitCode,
        0);
    EXPECT_EQ(readAll(a), readAll(c));
    // A name with ';' in it, taken whole, matches nobody here and splits nothing:
    // a blotter of nobody is refused, naming the whole name.
    const QString d = out.filePath("d.html");
    // --client keeps the ';' as part of the name, so the joined string is a single unknown name:
    // exit 1, the error quotes it in full, and no file is written.
    const BlotterRun whole
        = blotter(range() + QStringList {"--client", names[0] + ";" + names[1], "--html", d});
    EXPECT_EQ(whole.exitCode, 1);
    EXPECT_TRUE(whole.err.contains(names[0] + ";" + names[1])) << whole.err.toStdString();
    EXPECT_FALSE(QFile::exists(d));
}

// Every command-line run leaves one record: options, rows, the file's hash;
// the PDF/A edition declares its conformance and carries the options.
TEST_F(TradeBlotterCli, RunIsLoggedAndArchivalPdfDeclaresItself)
{
    const QByteArray oldLog = qgetenv("MERIVANE_RUN_LOG");
    const QString logPath = out.filePath("report-history.jsonl");
    // Child processes inherit the environment, so the runs below log to this file; the old value
    // is put back before any assertion can return early.
    qputenv("MERIVANE_RUN_LOG", logPath.toUtf8());
    const QString pdf = out.filePath("archive.pdf");
    const BlotterRun r = blotter(range() + QStringList {"--pdf", pdf, "--pdfa"});
    // --pdfa together with --html is a usage error (2); the log must hold exactly one record, so
    // this refused run is not recorded.
    const BlotterRun refused = blotter(range() + QStringList {"--pdfa", "--html", pdf + ".html"});
    qputenv("MERIVANE_RUN_LOG", oldLog);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("--pdfa goes with --pdf FILE")) << refused.err.toStdString();

    const QList<RunRecord> runs = RunLog(logPath).readAll();
    ASSERT_EQ(runs.size(), 1);
    const RunRecord& run = runs.first();
    EXPECT_EQ(run.report, "Trade Blotter");
    EXPECT_EQ(run.origin, "command line");
    EXPECT_EQ(run.destination, "PDF/A file");
    EXPECT_EQ(run.outcome, "done");
    EXPECT_TRUE(run.optionsText().contains("agent: " + agent->Name));
    EXPECT_TRUE(run.optionsText().contains("from: 07/01/2025"));
    qint64 rows = 0;
    // Each entry pairs a section with its row count; their sum must equal the recorded row count.
    for (const auto& section : run.rows)
        rows += section.second;
    EXPECT_EQ(rows, recordedRows());
    EXPECT_GT(run.pages, 0);
    ASSERT_EQ(run.files.size(), 1);
    EXPECT_EQ(run.files[0].sha256, RunFile::of(pdf).sha256);
    EXPECT_EQ(verifyRunFile(run.files[0]), FileCheck::Same);

    // No secret of the configuration is in the log.
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logText = log.readAll();
    const QString tablePassword = StartupConfig::load(dir->path()).database.TablePassword;
    // The password must be non-empty, otherwise the absence check below would prove nothing.
    ASSERT_FALSE(tablePassword.isEmpty());
    EXPECT_FALSE(logText.contains(tablePassword.toUtf8()));

    // pdfinfo -meta prints the XMP metadata, where a PDF/A-1b file declares part 1 and conformance
    // B.
    const QString meta = runProgram("pdfinfo", {"-meta", pdf}).out;
    EXPECT_TRUE(QRegularExpression("<pdfaid:part>1</pdfaid:part>").match(meta).hasMatch())
        << meta.toStdString();
    EXPECT_TRUE(meta.contains("<pdfaid:conformance>B</pdfaid:conformance>"));
    EXPECT_TRUE(meta.contains("agent: " + agent->Name));
    EXPECT_TRUE(QRegularExpression("Title:\\s+Trade Blotter")
                    .match(runProgram("pdfinfo", {pdf}).out)
                    .hasMatch());
    int printed = 0;
    for (const QString& line : pdfText(pdf).split('\n'))
        printed += QRegularExpression("^\\d\\d/\\d\\d/\\d{4}\\s").match(line).hasMatch() ? 1 : 0;
    EXPECT_EQ(printed, recordedRows());

    // The kept file changed by one byte no longer verifies.
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadWrite));
    // peek does not move the position, so the write overwrites the same middle byte with its
    // lowest bit flipped, and the hash stored in the log no longer matches.
    kept.seek(kept.size() / 2);
    const char byte = kept.peek(1).at(0);
    kept.write(QByteArray(1, char(byte ^ 0x01)));
    kept.close();
    EXPECT_EQ(verifyRunFile(run.files[0]), FileCheck::Changed);
}

// --csv DIR and --xlsx FILE write the printed rows as data, and are logged.
TEST_F(TradeBlotterCli, CsvAndXlsxHoldThePrintedRows)
{
    const QByteArray oldLog = qgetenv("MERIVANE_RUN_LOG");
    const QString logPath = out.filePath("report-history.jsonl");
    qputenv("MERIVANE_RUN_LOG", logPath.toUtf8());
    // --csv is given an existing directory and prints each file it writes on its own line of
    // stdout.
    const BlotterRun csv = blotter(range() + QStringList {"--csv", out.path()});
    const QString xlsx = out.filePath("blotter.xlsx");
    const BlotterRun book = blotter(range() + QStringList {"--xlsx", xlsx});
    // The directory does not exist: the run fails with 1 and is still logged, as the third record
    // with outcome "failed".
    const BlotterRun missing = blotter(range() + QStringList {"--csv", out.filePath("nowhere")});
    qputenv("MERIVANE_RUN_LOG", oldLog);
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    ASSERT_EQ(book.exitCode, 0) << book.err.toStdString();
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("does not exist")) << missing.err.toStdString();

    const QStringList files = csv.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(files.size(), 3);
    int rows = 0;
    for (const QString& file : files) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        // Lines end in CRLF; one line in each file is subtracted as the header, and the remaining
        // lines are the data rows.
        rows += int(QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts).size()) - 1;
    }
    EXPECT_EQ(rows, recordedRows());
    EXPECT_TRUE(QFileInfo(xlsx).size() > 0);
    // For --xlsx, stdout holds just the written path.
    EXPECT_EQ(book.out.trimmed(), xlsx);

    const QList<RunRecord> runs = RunLog(logPath).readAll();
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].destination, "CSV files");
    EXPECT_EQ(runs[0].files.size(), 3);
    EXPECT_EQ(runs[1].destination, "XLSX file");
    ASSERT_EQ(runs[1].files.size(), 1);
    EXPECT_EQ(runs[1].files[0].sha256, RunFile::of(xlsx).sha256);
    EXPECT_EQ(runs[2].outcome, "failed");
}

} // namespace
