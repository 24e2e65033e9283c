/*
 * Tests the ReportWindow base class through SampleReport, a small subclass that records what its
 * printReport override saw during a job and sends output to a PDF file through its destination
 * chooser. The fixture replaces the static ReportWindow::services() with a fresh set whose lists
 * and error and dialog hooks belong to the test, then restores the saved set in TearDown so other
 * tests see the original. Printed output is checked by extracting the PDF's text with the external
 * pdftotext tool. Settings and window placement go to a temporary directory named by the config
 * environment variable.
 */
#include "AppTestSupport.h"

#include "output/ReportCanvas.h"
#include "output/SettingsStore.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/ReportWindow.h"

#include "output/PageCanvas.h"

#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A small report window as a real report would write one.
class SampleReport : public ReportWindow {
public:
    explicit SampleReport(QString pdf)
        : ReportWindow("Sample Report")
        , pdf_(std::move(pdf))
    {
        chkTotals = new QCheckBox("Totals", body());
        auto* layout = new QVBoxLayout(body());
        layout->addWidget(chkTotals);
    }

    // Persisted under the key chkTotals.Checked by readSettings and writeSettings, and chooses
    // which body line is printed.
    QCheckBox* chkTotals;
    QStringList warningsToAdd;
    // True only when the job's report context carried a status and it was the same one jobStatus
    // returned at that moment.
    bool sawStatus = false;
    QStringList disclaimer;
    // Counts printReport calls, so a test can see that one click ran exactly one job.
    int printed = 0;
    // Sampled inside printReport, the one point where a run is known to be in progress.
    bool gaugeWhileRunning = false;

    // Runs inside the job: captures the context and gauge state for the tests, prints one line
    // chosen by the checkbox, then appends the queued warnings.
    void printReport(ReportCanvas& canvas) override
    {
        ++printed;
        gaugeWhileRunning = gauge()->isVisible();
        const ReportContext context = reportContext();
        sawStatus = context.status != nullptr && context.status == jobStatus();
        disclaimer = context.DisclaimerLines;
        canvas.printLine(chkTotals->isChecked() ? "Sample body with totals" : "Sample body");
        // Warnings go into the shared list the fixture owns, as a report would add them mid-run.
        for (const QString& w : warningsToAdd)
            services().warningList->append(w);
    }
    QString settingsSection() const override { return "Sample Report"; }

protected:
    // The warning-icon test relies on this report opting into warning collection.
    bool collectsWarnings() const override { return true; }
    void readSettings(const SettingsStore& store, const QString& section) override
    {
        chkTotals->setChecked(store.readBool(section, "chkTotals.Checked", false));
    }
    void writeSettings(SettingsStore& store, const QString& section) override
    {
        store.writeBool(section, "chkTotals.Checked", chkTotals->isChecked());
    }
    // Errors are not shown by the job itself, and the chooser always answers with a file
    // destination at the test's PDF path, so no setup dialog is needed.
    void configureJob(ReportSystem& job) override
    {
        job.setShowErrors(false);
        // Copied into a local so the lambda captures the string by value rather than through this.
        const QString file = pdf_;
        job.setDestinationChooser([file](const ReportSetupChoice& initial) {
            ReportSetupChoice c = initial;
            c.destination = ReportDestination::File;
            c.fileName = file;
            return std::optional<ReportSetupChoice>(c);
        });
    }

private:
    QString pdf_;
};

// Runs pdftotext in layout mode writing to standard output (the trailing dash), waits up to 20
// seconds and returns what was read; a missing tool or a timeout gives an empty or partial string,
// so the expectation using it fails.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("MERIVANE_CONFIG_DIR", dir.path().toUtf8());
        // Saved by value so TearDown can put back whatever the process held before this test.
        saved = ReportWindow::services();
        ReportWindow::Services& s = ReportWindow::services();
        // Reset to default services so no hook from earlier code leaks in; only the pieces these
        // tests need are then pointed at fixture members.
        s = {};
        s.warningList = &warnings;
        s.aboutReportLines = &about;
        s.disclaimerLines = &disclaimerLines;
        // Error and dialog hooks record into lists instead of opening windows.
        s.showError = [this](QWidget*, const QString& t) { errors.append(t); };
        s.showWarnings = [this](ReportWindow& w) { opened.append("warnings:" + w.windowTitle()); };
        s.showAboutReport = [this](ReportWindow&) { opened.append("about"); };
    }
    void TearDown() override
    {
        ReportWindow::services() = saved;
        // The tests create their windows with new and leave them to closeTopLevels here.
        closeTopLevels();
        qunsetenv("MERIVANE_CONFIG_DIR");
    }
    QString pdf() const { return dir.filePath("sample.pdf"); }

    QTemporaryDir dir;
    ReportWindow::Services saved;
    QStringList warnings, about, errors, opened;
    QStringList disclaimerLines = {"Not an official statement"};
};

} // namespace

TEST_F(ReportWindowTest, PrintRunsTheJobUnderTheStatusWindow)
{
    auto* w = new SampleReport(pdf());
    w->show();
    w->chkTotals->setChecked(true);
    w->cmdPrintClick();
    EXPECT_EQ(w->printed, 1);
    EXPECT_TRUE(w->sawStatus);
    EXPECT_EQ(w->disclaimer, disclaimerLines);
    EXPECT_TRUE(pdfText(pdf()).contains("Sample body with totals"));
    EXPECT_TRUE(errors.isEmpty());
    // The status seen during printReport is gone once the job ends.
    EXPECT_EQ(w->jobStatus(), nullptr); // the status lives for one job
}

TEST_F(ReportWindowTest, WarningIconFollowsTheLastJob)
{
    auto* w = new SampleReport(pdf());
    w->show();
    EXPECT_FALSE(w->warningIcon()->isVisible());
    EXPECT_EQ(w->warningIcon()->toolTip(), "You have warnings, click to view.");
    // A stale entry from another report must not survive: after the run the list has to equal this
    // report's warnings alone.
    warnings = {"left over from another report\r\n"};
    w->warningsToAdd = {"Investment class unassigned for Fund A Account Number: 12\r\n"};
    w->cmdPrintClick();
    EXPECT_EQ(warnings, w->warningsToAdd);
    EXPECT_TRUE(w->warningIcon()->isVisible());
    w->warningIcon()->click();
    EXPECT_EQ(opened, QStringList({"warnings:Sample Report"}));

    // A second run that adds no warnings must empty the list and hide the icon, so the icon
    // reflects only the latest job.
    w->warningsToAdd.clear();
    w->cmdPrintClick();
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_FALSE(w->warningIcon()->isVisible());
}

TEST_F(ReportWindowTest, SettingsAreReadOnShowAndWrittenOnClose)
{
    auto* first = new SampleReport(pdf());
    first->show();
    EXPECT_FALSE(first->chkTotals->isChecked());
    first->chkTotals->setChecked(true);
    first->setGeometry(30, 40, 520, 360);
    // Closing stores the checkbox state and geometry; the second window reads both back when
    // shown.
    first->close();

    const SettingsStore store;
    EXPECT_TRUE(store.readBool("Sample Report", "chkTotals.Checked", false));
    auto* second = new SampleReport(pdf());
    second->show();
    EXPECT_TRUE(second->chkTotals->isChecked());
    EXPECT_EQ(second->size(), QSize(520, 360));
}

TEST_F(ReportWindowTest, FailedJobSaysWhyAndKeepsTheWindow)
{
    // The job throws, and its message must reach showError word for word while the window stays
    // open.
    ReportWindow::services().runJob
        = [](ReportWindow&) { throw std::runtime_error("Table LClient.db not found in /data"); };
    auto* w = new SampleReport(pdf());
    w->show();
    w->cmdPrintClick();
    EXPECT_EQ(errors, QStringList({"Table LClient.db not found in /data"}));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ReportWindowTest, InformationIconOpensAboutThisReport)
{
    auto* w = new SampleReport(pdf());
    w->show();
    EXPECT_FALSE(w->infoIcon()->isVisible());
    EXPECT_EQ(w->infoIcon()->toolTip(), "Click to view report information");
    w->infoIcon()->click();
    EXPECT_EQ(opened, QStringList({"about"}));
}

namespace {

// A window with no stored place opens in the middle of the screen; a stored
// place wins afterwards.
TEST_F(ReportWindowTest, FirstOpeningIsCentredOnTheScreen)
{
    // Resized but not placed, in a directory with no stored settings, so the window chooses its
    // own first position.
    auto* w = new SampleReport(pdf());
    w->resize(500, 300);
    w->show();
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_LE((w->geometry().center() - screen.center()).manhattanLength(), 2)
        << w->geometry().x() << "," << w->geometry().y();
    EXPECT_TRUE(screen.contains(w->geometry()));
    // Moving then closing stores a place, and the next window must open at that top-left instead
    // of centring.
    w->setGeometry(30, 40, 520, 360);
    w->close();
    auto* again = new SampleReport(pdf());
    again->show();
    EXPECT_EQ(again->geometry().topLeft(), QPoint(30, 40));
}

// The gauge shows only while a run goes.
TEST_F(ReportWindowTest, GaugeShowsOnlyWhileARunGoes)
{
    auto* w = new SampleReport(pdf());
    w->show();
    EXPECT_FALSE(w->gauge()->isVisible());
    w->cmdPrintClick();
    EXPECT_TRUE(w->gaugeWhileRunning);
    EXPECT_FALSE(w->gauge()->isVisible());
}

TEST(Preview, EscapeClosesAndSavingSaysWhere)
{
    QTemporaryDir dir;
    PageCanvas canvas;
    canvas.printLine("Preview body");
    auto* preview = ReportPreview::open(canvas.takeDocument());
    // QPointer becomes null if the preview is deleted, so the last check holds whether Escape
    // deletes the window or only hides it.
    QPointer<ReportPreview> alive(preview);
    const QString file = dir.filePath("saved");
    // Saving to a name without an extension must produce the name with .pdf appended, and the
    // status bar message must name that full path.
    preview->saveAsPdfTo(file);
    EXPECT_TRUE(QFile::exists(file + ".pdf"));
    EXPECT_TRUE(preview->statusBar()->currentMessage().contains(file + ".pdf"))
        << preview->statusBar()->currentMessage().toStdString();
    preview->activateWindow();
    QTest::keyClick(preview, Qt::Key_Escape);
    // Delivers pending deleteLater events so a preview that deletes itself on close is really gone
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

} // namespace
