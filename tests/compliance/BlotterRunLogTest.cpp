/*
 * Tests that running a blotter from its window appends a record to the JSONL run log named by
 * MERIVANE_RUN_LOG. The record holds the report name, destination, option text, rows per section
 * and the path and SHA-256 of each output file. The fixture moves the config directory and the run
 * log under the test's root. It replaces ReportWindow::services and ComplianceHooks with lambdas
 * that collect errors and answer the destination dialog, and TearDown restores all of them. Each
 * test clicks a window button, reads the log back with RunLog::readAll, and compares it with
 * counts recomputed from the database, with file hashes, or with what ReportHistoryWindow shows
 * and verifies.
 */
#include "BlotterFixture.h"

#include "compliance/BrokersBookWindow.h"
#include "compliance/ChecksWindow.h"
#include "compliance/CrossPostingWindow.h"
#include "compliance/TradeBlotterWindow.h"
#include "output/RunLog.h"
#include "ui/ReportHistoryWindow.h"

#include "support/ProgramRun.h"

#include "core/StartupConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The window's real job, writing a PDF file, with the run log of the test.
class BlotterRunLog : public BlotterFixture {
protected:
    // Saves the run-log variable, the services and the hooks before anything replaces them, so
    // that TearDown can put back exactly what the next test expects.
    void SetUp() override
    {
        BlotterFixture::SetUp();
        // logPath lies inside this config directory, so the history file and the config read by
        // the windows share the test's root.
        qputenv("MERIVANE_CONFIG_DIR", root.filePath("config").toUtf8());
        oldLog = qgetenv("MERIVANE_RUN_LOG");
        qputenv("MERIVANE_RUN_LOG", logPath().toUtf8());
        savedServices = ReportWindow::services();
        savedHooks = ComplianceHooks::current();
        ReportWindow::Services& s = ReportWindow::services();
        s.database = &db();
        // Left empty, unlike BlotterWindowFixture which prints into a page model, so the window
        // carries out its own job and writes a real file.
        s.runJob = {};
        // Every test asserts this list is empty after a click and prints the collected texts on
        // failure.
        s.showError = [this](QWidget*, const QString& text) { errors << text; };
        // Accepts the destination dialog by returning an engaged optional, keeping the window's
        // initial choice but sending it to a file at pdfPath.
        s.chooseDestination = [this](const ReportSetupChoice& initial) {
            ReportSetupChoice c = initial;
            c.destination = ReportDestination::File;
            c.fileName = pdfPath();
            return std::optional<ReportSetupChoice>(c);
        };
        // A no-op by default; EmailEditionAndCancelledDialogs swaps in a callback that hashes the
        // attachment.
        ComplianceHooks::current().showEmail = [](QWidget*, const QStringList&) {};
    }
    // Restores the state saved in SetUp so later tests, including the page-model fixture, start
    // from the desktop they expect.
    void TearDown() override
    {
        ReportWindow::services() = savedServices;
        ComplianceHooks::current() = savedHooks;
        qputenv("MERIVANE_RUN_LOG", oldLog);
        qunsetenv("MERIVANE_CONFIG_DIR");
    }
    QString logPath() const { return root.filePath("config/report-history.jsonl"); }
    QString pdfPath() const { return root.filePath("blotter.pdf"); }

    // Index 0 of cboRep is the first agent, and the dates span all of 2026; the expected option
    // text in the first test depends on both.
    std::unique_ptr<TradeBlotterWindow> window()
    {
        auto w = std::unique_ptr<TradeBlotterWindow>(TradeBlotterWindow::create());
        w->cboRep->setCurrentIndex(0); // Mary Jones / A17
        w->dateStart->setDate(QDate(2026, 1, 1));
        w->dateEnd->setDate(QDate(2026, 12, 31));
        return w;
    }

    ReportWindow::Services savedServices;
    ComplianceHooks savedHooks;
    QByteArray oldLog;
    QStringList errors;
};

TEST_F(BlotterRunLog, WindowRunIsLoggedAndItsFileVerified)
{
    auto w = window();
    // With archival checked the run's destination is recorded as "PDF/A file", and the PDF's
    // metadata must declare conformance level B.
    w->chkArchival->setChecked(true);
    w->cmdPrint->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_TRUE(QFile::exists(pdfPath()));

    // A fresh RunLog reads the file back from disk, so this checks what was written, not what the
    // window holds in memory.
    const QList<RunRecord> runs = RunLog(logPath()).readAll();
    ASSERT_EQ(runs.size(), 1);
    const RunRecord& run = runs.first();
    EXPECT_EQ(run.origin, "window");
    EXPECT_EQ(run.report, "Trade Blotter");
    EXPECT_EQ(run.destination, "PDF/A file");
    // The option text joins "label: value" pairs with "; ", with dates as MM/dd/yyyy and the
    // sections listed in report order.
    EXPECT_EQ(run.optionsText(),
        "agent: Mary Jones / A17; from: 01/01/2026; to: 12/31/2026; clients: all; product types: "
        "all; sections: Stocks / Mutual Funds; Variable Annuities; Variable Life");
    // The rows the report prints for these options, section by section.
    TradeBlotterOptions o;
    o.agent = {"Mary Jones", "A17", {}};
    o.dateStart = QDate(2026, 1, 1);
    o.dateEnd = QDate(2026, 12, 31);
    // The selections are taken from the window itself so the recount filters rows exactly as the
    // printed report did.
    o.SelectedClients = w->SelectedClients;
    o.SelectedProductTypes = w->SelectedProductTypes;
    const QString titles[] = {"Stocks / Mutual Funds", "Variable Annuities", "Variable Life"};
    const TradeSection sections[] = {TradeSection::Stocks, TradeSection::Vann, TradeSection::VLife};
    ASSERT_EQ(run.rows.size(), 3);
    qint64 total = 0;
    // Recounts each section by walking TradeRows for the date range and agent, counting only rows
    // TradeSelection accepts; if two stock rows pass, run.rows[0] must be ("Stocks / Mutual
    // Funds", 2).
    for (int i = 0; i < 3; ++i) {
        TradeRows rows(db(), sections[i], o.dateStart, o.dateEnd, o.agent.Name);
        const TradeSelection selection(o);
        qint64 n = 0;
        while (rows.next())
            n += selection.accepts(rows.row()) ? 1 : 0;
        EXPECT_EQ(run.rows[i], std::make_pair(titles[i], n));
        total += n;
    }
    // A positive total ensures the per-section comparisons did not match merely because every
    // count was zero.
    EXPECT_GT(total, 0);
    ASSERT_EQ(run.files.size(), 1);
    // The log stores the absolute path, so the expected value is normalised the same way.
    EXPECT_EQ(run.files[0].path, QFileInfo(pdfPath()).absoluteFilePath());

    // The PDF carries the options and declares PDF/A-1b.
    const QString meta = runProgram("pdfinfo", {"-meta", pdfPath()}).out;
    EXPECT_TRUE(meta.contains("<pdfaid:conformance>B</pdfaid:conformance>")) << meta.toStdString();
    EXPECT_TRUE(meta.contains("agent: Mary Jones / A17"));

    // Column 3 of the history list is the report name and column 5 the row total, which must equal
    // the sum of the section counts computed above.
    ReportHistoryWindow history(logPath());
    ASSERT_EQ(history.lstRuns->rowCount(), 1);
    EXPECT_EQ(history.lstRuns->item(0, 3)->text(), "Trade Blotter");
    EXPECT_EQ(history.lstRuns->item(0, 5)->text(), QString::number(total));
    EXPECT_TRUE(history.txtDetails->toPlainText().contains(run.files[0].sha256));
    // Verification re-hashes the file and compares the result with the logged SHA-256; this test
    // walks through all three outcomes: unchanged, changed and missing.
    EXPECT_TRUE(history.cmdVerifyClick().first().endsWith(": unchanged"));

    // Appending bytes changes the hash while keeping the file in place, which is the case reported
    // as CHANGED.
    QFile pdf(pdfPath());
    ASSERT_TRUE(pdf.open(QIODevice::Append));
    pdf.write("%tampered\n");
    pdf.close();
    history.cmdVerify->click();
    EXPECT_TRUE(history.lblVerify->text().endsWith(": CHANGED since the run"))
        << history.lblVerify->text().toStdString();
    // With the file gone, verification reports it as missing rather than as changed.
    QFile::remove(pdfPath());
    EXPECT_TRUE(history.cmdVerifyClick().first().endsWith(": missing"));
}

TEST_F(BlotterRunLog, EmailEditionAndCancelledDialogs)
{
    // An empty optional means the destination dialog was cancelled, so no job ran and nothing may
    // be logged.
    auto w = window();
    // A job left at the destination dialog never ran: no record.
    ReportWindow::services().chooseDestination
        = [](const ReportSetupChoice&) { return std::optional<ReportSetupChoice>(); };
    w->cmdPrint->click();
    EXPECT_TRUE(RunLog(logPath()).readAll().isEmpty());

    // The edition is gone once the dialog closes: its hash is taken there.
    RunFile sent;
    // An ASSERT inside this lambda only leaves the lambda; the failure still counts, and
    // sent.sha256 stays empty, so the ASSERT_FALSE below stops the test.
    ComplianceHooks::current().showEmail = [&sent](QWidget*, const QStringList& attachments) {
        ASSERT_EQ(attachments.size(), 1);
        // The hash has to be taken inside the callback, because the edition file no longer exists
        // after the dialog closes.
        sent = RunFile::of(attachments[0]);
    };
    w->cmdEmail->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QList<RunRecord> runs = RunLog(logPath()).readAll();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].destination, "HTML edition for e-mail");
    ASSERT_EQ(runs[0].files.size(), 1);
    ASSERT_FALSE(sent.sha256.isEmpty());
    EXPECT_EQ(runs[0].files[0].sha256, sent.sha256);
    // The e-mail run still records all three sections' row counts, like a printed run.
    EXPECT_EQ(runs[0].rows.size(), 3);
}

// A preview is a run; a PDF saved from it is one more, with its file's hash.
TEST_F(BlotterRunLog, PdfSavedFromThePreviewIsLogged)
{
    auto w = window();
    // Sends the job to the preview; the first log record must carry no files, since a preview
    // writes none.
    ReportWindow::services().chooseDestination = [](const ReportSetupChoice& initial) {
        ReportSetupChoice c = initial;
        c.destination = ReportDestination::Preview;
        return std::optional<ReportSetupChoice>(c);
    };
    w->cmdPrint->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ReportPreview* preview = nullptr;
    // Takes the visible ReportPreview among the top-level widgets; when several are visible, the
    // last one found wins.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(top); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr);
    preview->saveAsPdfTo(pdfPath());
    preview->close();
    const QList<RunRecord> runs = RunLog(logPath()).readAll();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].destination, "Preview");
    EXPECT_TRUE(runs[0].files.isEmpty());
    EXPECT_EQ(runs[1].destination, "PDF file from the preview");
    // The save from the preview is logged as a second run that reuses the preview's options and
    // row counts, with the saved file's hash added.
    EXPECT_EQ(runs[1].options, runs[0].options);
    EXPECT_EQ(runs[1].rows, runs[0].rows);
    ASSERT_EQ(runs[1].files.size(), 1);
    EXPECT_EQ(runs[1].files[0].sha256, RunFile::of(pdfPath()).sha256);
}

// Every blotter window exports its rows from its Export button and logs the
// run with the file's hash and the rows per section.
TEST_F(BlotterRunLog, EveryBlotterWindowExportsAndLogs)
{
    // Each case pairs a blotter's title and factory with the number of sections its log record
    // must list.
    struct Case {
        QString title;
        std::function<ComplianceWindow*()> create;
        int sections;
    };
    const Case cases[] = {
        {"Trade Blotter", [] { return TradeBlotterWindow::create(); }, 3},
        {"Broker's Book", [] { return BrokersBookWindow::create(); }, 3},
        {"Cross Posting Report", [] { return CrossPostingWindow::create(); }, 1},
        {"Check Receipts and Disbursement Blotter", [] { return ChecksWindow::create(); }, 5},
    };
    // n numbers both the export file and the expected log size, because each export appends one
    // record to the same log: the third case must leave three records.
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title.toStdString());
        const QString file = root.filePath(QStringLiteral("export-%1.xlsx").arg(++n));
        ReportWindow::services().chooseExportFile
            = [&file](QWidget*, const QString&) { return file; };
        std::unique_ptr<ComplianceWindow> w(k.create());
        // The window is shown because isVisible is false for the button of a hidden window.
        w->show();
        ASSERT_TRUE(w->cmdExport->isVisible());
        w->cboRep->setCurrentIndex(0);
        w->dateStart->setDate(QDate(2026, 1, 1));
        w->dateEnd->setDate(QDate(2026, 12, 31));
        w->cmdExport->click();
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        const QList<RunRecord> runs = RunLog(logPath()).readAll();
        ASSERT_EQ(runs.size(), n);
        const RunRecord& run = runs.last();
        EXPECT_EQ(run.report, k.title);
        EXPECT_EQ(run.destination, "XLSX file");
        EXPECT_EQ(run.outcome, "done");
        EXPECT_EQ(run.rows.size(), k.sections);
        ASSERT_EQ(run.files.size(), 1);
        EXPECT_EQ(run.files[0].path, QFileInfo(file).absoluteFilePath());
        // verifyRunFile re-hashes the exported file and must find it identical to the logged hash.
        EXPECT_EQ(verifyRunFile(run.files[0]), FileCheck::Same);
    }
    // Into the agency's own data directory nothing is exported, and the
    // refusal is said.
    ReportWindow::services().chooseExportFile
        = [this](QWidget*, const QString&) { return dirs.DataDir + "/rows.xlsx"; };
    // Makes the fixture's directories the current configuration, so DataDir becomes the agency's
    // own data directory, into which export is refused.
    const StartupConfig saved = currentConfig();
    StartupConfig agency;
    agency.dirs = dirs;
    setCurrentConfig(agency);
    std::unique_ptr<ComplianceWindow> w(BrokersBookWindow::create());
    w->cboRep->setCurrentIndex(0);
    w->cmdExport->click();
    // The configuration is restored right after the click and before any ASSERT, so a failed
    // assertion cannot leave it changed for later tests.
    setCurrentConfig(saved);
    // Exactly one error, naming the file, and no file written.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("rows.xlsx")) << errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(dirs.DataDir + "/rows.xlsx"));
}

} // namespace
