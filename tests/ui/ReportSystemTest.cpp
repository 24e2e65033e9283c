/*
 * Tests for the report job runner. A destination chooser stands in for the setup dialog. It
 * supplies the `ReportSetupChoice` or, by returning nothing, a cancel. `OnPrint` then draws on a
 * `ReportCanvas`, with header and footer callbacks around each page, and `OverrideStatus` receives
 * the numbered status steps. `execute` returns a result value and keeps an error message. File
 * output is checked by extracting its text with `pdftotext`. The last tests cover the headless
 * runner and the setup dialog's own controls.
 */
#include "ui/ReportSystem.h"
#include "output/ReportStatus.h"
#include "ui/ReportPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Ignores the choice the job offers and always returns the fixed one; `std::nullopt` acts as
// Cancel.
ReportSystem::DestinationChooser choose(std::optional<ReportSetupChoice> choice)
{
    return [choice](const ReportSetupChoice&) { return choice; };
}

// The file name stays empty unless given, which the preview destination does not need.
ReportSetupChoice destination(ReportDestination d, const QString& file = QString())
{
    ReportSetupChoice c;
    c.destination = d;
    c.fileName = file;
    return c;
}

// Two pages of body text.
void twoPages(ReportCanvas& canvas)
{
    canvas.printLine("first page body");
    canvas.newPage();
    canvas.printLine("second page body");
}

// Runs the external `pdftotext` with `-` as output, so the text comes from stdout, and waits up to
// 30 seconds. If the tool cannot run, the output is empty and the content checks fail.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ReportSystem, CancelInTheSetupDialogEndsTheJob)
{
    ReportSystem job;
    bool printed = false;
    QList<int> steps;
    job.OnPrint = [&](ReportCanvas&) { printed = true; };
    job.OverrideStatus = [&](int step, ReportSystem&) { steps << step; };
    // A cancelled setup ends the job before any status step or print callback.
    job.setDestinationChooser(choose(std::nullopt));
    EXPECT_EQ(job.execute(), ReportSystem::Result::Cancelled);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(steps.isEmpty());
}

TEST(ReportSystem, StatusHookStepsAndPageEvents)
{
    QTemporaryDir dir;
    ReportSystem job;
    QStringList log;
    job.OnPrint = [&](ReportCanvas& c) {
        log << "print";
        twoPages(c);
    };
    job.OnPageHeader = [&](ReportCanvas& c) { log << QString("header %1").arg(c.currentPage()); };
    job.OnPageFooter = [&](ReportCanvas& c) { log << QString("footer %1").arg(c.currentPage()); };
    job.OverrideStatus = [&](int step, ReportSystem&) { log << QString("step %1").arg(step); };
    job.setDestinationChooser(
        choose(destination(ReportDestination::File, dir.filePath("job.pdf"))));
    ASSERT_EQ(job.execute(), ReportSystem::Result::Done) << job.errorMessage().toStdString();
    // Page 1's header comes before `OnPrint`. `newPage` produces footer 1 and then header 2, and
    // footer 2 follows the end of printing. The status steps are 0 and 1 before printing and 3
    // after it.
    const QStringList expected {
        "step 0", "step 1", "header 1", "print", "footer 1", "header 2", "footer 2", "step 3"};
    EXPECT_EQ(log, expected);
    const QString text = pdfText(dir.filePath("job.pdf"));
    EXPECT_TRUE(text.contains("first page body"));
    EXPECT_TRUE(text.contains("second page body"));
}

TEST(ReportSystem, AbortEndsSilentlyWithNothingShown)
{
    struct Case {
        ReportDestination destination;
        // Covers both cases after `abort`: the print routine returns at once, or it keeps
        // printing.
        bool abortAndReturn; // abort then return at once, or carry on printing
    } cases[] = {
        {ReportDestination::Preview, false},
        {ReportDestination::Preview, true},
        {ReportDestination::File, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath("aborted.pdf");
        ReportSystem job;
        job.setShowErrors(false);
        QList<int> steps;
        bool afterAbort = false;
        job.OverrideStatus = [&](int step, ReportSystem&) { steps << step; };
        job.OnPrint = [&](ReportCanvas& canvas) {
            canvas.printLine("row 1");
            canvas.abort();
            // Even when the routine carries on, `afterAbort` is expected to stay false, so the
            // `printLine` after `abort` must not return to this routine.
            if (c.abortAndReturn)
                return;
            canvas.printLine("row 2");
            afterAbort = true;
        };
        job.setDestinationChooser(choose(destination(c.destination, file)));
        EXPECT_EQ(job.execute(), ReportSystem::Result::Aborted);
        EXPECT_FALSE(afterAbort);
        // An aborted job leaves no preview and no file, sets no error message, and still reports
        // steps 0, 1 and 3.
        EXPECT_EQ(job.preview(), nullptr);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(steps, (QList<int> {0, 1, 3}));
        EXPECT_TRUE(job.errorMessage().isEmpty());
    }
}

TEST(ReportSystem, PreviewOpensMaximizedAtFullSize)
{
    ReportSystem job;
    job.OnPrint = twoPages;
    job.setDestinationChooser(choose(destination(ReportDestination::Preview)));
    ASSERT_EQ(job.execute(), ReportSystem::Result::Done);
    ReportPreview* preview = job.preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "Report Preview");
    // The preview opens maximized, at zoom 1.0, with both pages and the second page's text on page
    // 2.
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    EXPECT_DOUBLE_EQ(preview->zoom(), 1.0);
    EXPECT_EQ(preview->pageCount(), 2);
    EXPECT_NE(preview->document().findText(2, "second page body"), nullptr);
    preview->close(); // deletes itself
    // Processing events lets the preview's pending deletion run before the test ends.
    QApplication::processEvents();
}

TEST(ReportSystem, FailuresAreReportedNotSwallowed)
{
    struct Case {
        ReportSystem::PrintEvent print;
        ReportSetupChoice choice;
        QString message;
    } cases[] = {
        {[](ReportCanvas& c) { c.drawPicture(QPicture(), 0, 0, 1, 1); },
            destination(ReportDestination::Preview), "The picture cannot be drawn: it is empty."},
        {nullptr, destination(ReportDestination::Preview), "The report has no print routine."},
    };
    for (const Case& c : cases) {
        ReportSystem job;
        job.setShowErrors(false);
        QList<int> steps;
        job.OverrideStatus = [&](int step, ReportSystem&) { steps << step; };
        job.OnPrint = c.print;
        job.setDestinationChooser(choose(c.choice));
        EXPECT_EQ(job.execute(), ReportSystem::Result::Failed);
        EXPECT_EQ(job.errorMessage(), c.message);
        EXPECT_EQ(job.preview(), nullptr);
        ASSERT_FALSE(steps.isEmpty());
        // Step 3 is checked even on failure.
        EXPECT_EQ(steps.last(), 3); // the status window always closes
    }
}

// A file that cannot be written is said before the report runs, and a file
// is replaced only by a complete one.
TEST(ReportSystem, UnwritableFileIsFoundBeforeTheReportRuns)
{
    // The directory does not exist, so the job must fail, with a "Cannot create file" message,
    // before `OnPrint` is called.
    ReportSystem job;
    job.setShowErrors(false);
    bool printed = false;
    job.OnPrint = [&](ReportCanvas& c) {
        printed = true;
        twoPages(c);
    };
    job.setDestinationChooser(
        choose(destination(ReportDestination::File, "/nonexistent-dir/r.pdf")));
    EXPECT_EQ(job.execute(), ReportSystem::Result::Failed);
    EXPECT_TRUE(job.errorMessage().startsWith("Cannot create file /nonexistent-dir/r.pdf"))
        << job.errorMessage().toStdString();
    EXPECT_FALSE(printed);

    QTemporaryDir dir;
    const QString file = dir.filePath("r.pdf");
    ReportSystem good;
    good.OnPrint = twoPages;
    good.setDestinationChooser(choose(destination(ReportDestination::File, file)));
    // A good run first writes `r.pdf`, and its text is kept so the failed run can be compared
    // against it.
    ASSERT_EQ(good.execute(), ReportSystem::Result::Done);
    const QString before = pdfText(file);
    ReportSystem failing;
    failing.setShowErrors(false);
    failing.OnPrint = [](ReportCanvas& c) {
        twoPages(c);
        c.drawPicture(QPicture(), 0, 0, 1, 1);
    };
    failing.setDestinationChooser(choose(destination(ReportDestination::File, file)));
    EXPECT_EQ(failing.execute(), ReportSystem::Result::Failed);
    // The failed run over the same path leaves the earlier text as it was. The directory still
    // holds only `r.pdf`, hidden files included, so no partial file is left behind.
    EXPECT_EQ(pdfText(file), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"r.pdf"});
}

TEST(ReportSystem, EngineStatusWhenTheWindowBringsNone)
{
    ReportSystem job;
    int pagesSeen = 0;
    job.OnPrint = [&](ReportCanvas& canvas) {
        // While printing, `status()` is available and has no cancel request.
        ASSERT_NE(job.status(), nullptr);
        EXPECT_FALSE(job.status()->cancelRequested());
        twoPages(canvas);
        pagesSeen = canvas.currentPage();
    };
    job.setDestinationChooser(choose(destination(ReportDestination::Preview)));
    ASSERT_EQ(job.execute(), ReportSystem::Result::Done);
    EXPECT_EQ(pagesSeen, 2);
    // After `execute` returns, the job's status is cleared.
    EXPECT_EQ(job.status(), nullptr); // released with the job
    job.preview()->close();
    QApplication::processEvents();
}

TEST(ReportSystem, HeadlessRunWritesPdfAndPngs)
{
    QTemporaryDir dir;
    ReportRecording options;
    options.orientation = Orientation::Landscape;
    ASSERT_TRUE(
        ReportSystem::runHeadless(twoPages, options, {ReportTarget::Pdf, dir.filePath("h.pdf")}));
    EXPECT_TRUE(pdfText(dir.filePath("h.pdf")).contains("second page body"));
    ASSERT_TRUE(ReportSystem::runHeadless(
        twoPages, options, {ReportTarget::PngDir, dir.filePath("png"), 50}));
    const QStringList pngs = QDir(dir.filePath("png")).entryList({"*.png"});
    EXPECT_EQ(pngs, (QStringList {"page-001.png", "page-002.png"}));
    EXPECT_EQ(QImage(dir.filePath("png/page-001.png")).size(), QSize(550, 425));
    // Aborted: nothing written.
    const auto aborting = [](ReportCanvas& c) {
        // After `abort`, `runHeadless` returns false and writes no PDF.
        c.abort();
        c.newLine();
    };
    EXPECT_FALSE(
        ReportSystem::runHeadless(aborting, options, {ReportTarget::Pdf, dir.filePath("a.pdf")}));
    EXPECT_FALSE(QFile::exists(dir.filePath("a.pdf")));
}

TEST(ReportSetupDialog, KeepsTheChosenDestinationAndPaper)
{
    ReportSetupChoice initial;
    initial.destination = ReportDestination::File;
    initial.fileName = "/tmp/report.pdf";
    initial.paper = PaperSize::A4;
    // The dialog starts from the given destination, file name and paper size.
    ReportSetupDialog dialog(initial);
    EXPECT_EQ(dialog.windowTitle(), "Report Setup");
    ReportSetupChoice c = dialog.choice();
    EXPECT_EQ(c.destination, ReportDestination::File);
    EXPECT_EQ(c.fileName, "/tmp/report.pdf");
    EXPECT_EQ(c.paper, PaperSize::A4);
    dialog.findChild<QRadioButton*>("rbPreview")->setChecked(true);
    // Paper index 0 is Letter, and choosing the Preview radio button changes the destination.
    dialog.findChild<QComboBox*>("cboPaper")->setCurrentIndex(0);
    c = dialog.choice();
    EXPECT_EQ(c.destination, ReportDestination::Preview);
    EXPECT_EQ(c.paper, PaperSize::Letter);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting valid choices leaves `lastProblem` empty.
    EXPECT_TRUE(dialog.lastProblem().isEmpty());
}
