/*
 * Tests the report status faces and the hook that drives them. PrintStatusWindow and ConsoleStatus
 * take the same ReportStatus calls, so one table of progress rules runs against both: the maximum
 * ignores values that are not positive, and the position is clamped between the minimum and the
 * maximum. StatusHook takes numbered events from a report job: 0 builds a status through its
 * factory, 1 hands it to the job, and later events end it; its three variants order the show,
 * hide, info and animation calls differently. A Recorder face logs those calls, and the last tests
 * run a real ReportSystem job to a PDF file and check the warnings dialog.
 */
#include "output/ConsoleStatus.h"
#include "ui/PrintStatusWindow.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/StatusHook.h"
#include "ui/WarningsWindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The window must have a label child named lblPageGen.
QString pageLabel(const PrintStatusWindow& w)
{
    return w.findChild<QLabel*>(QStringLiteral("lblPageGen"))->text();
}

TEST(PrintStatus, StartsAsCreated)
{
    PrintStatusWindow w;
    EXPECT_EQ(w.windowTitle(), "Report Status");
    // The window opens at a fixed 367 x 151, showing page 1, with a progress range of 0 to
    // 400000000.
    EXPECT_EQ(w.size(), QSize(367, 151));
    EXPECT_EQ(pageLabel(w), "Generating Page: 1");
    EXPECT_EQ(w.pageCounter(), 1);
    EXPECT_FALSE(w.cancelRequested());
    EXPECT_EQ(w.progress().min(), 0);
    EXPECT_EQ(w.progress().max(), 400000000);
    EXPECT_EQ(w.progress().position(), 0);
    auto* gauge = w.findChild<QProgressBar*>(QStringLiteral("proGauge"));
    EXPECT_EQ(gauge->palette().color(QPalette::Highlight), QColor(48, 104, 194));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblAdditionalInfo"))->text(), QString());
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), "Cancel");
}

// The same rules hold for both faces, so run the table against each.
template <class Status> void checkProgressRules(Status& s)
{
    s.setProgressMax(200);
    s.setProgressMax(0); // ignored
    s.setProgressMax(-5); // ignored
    EXPECT_EQ(s.progress().max(), 200);
    s.setProgress(250);
    // The position is clamped to the range: 250 becomes 200 and -3 becomes 0.
    EXPECT_EQ(s.progress().position(), 200);
    s.setProgress(-3);
    EXPECT_EQ(s.progress().position(), 0);
    s.setProgress(50);
    s.addProgress(49);
    EXPECT_EQ(s.progress().position(), 99);
    // 50 + 49 = 99 of 200 is 49.5 %, which truncates to 49.
    EXPECT_EQ(s.progress().percent(), 49);
    s.addProgress(1000);
    // Adding beyond the maximum stops at 200, which is 100 %.
    EXPECT_EQ(s.progress().percent(), 100);
    s.setProgressMin(150);
    s.setProgress(10);
    // A raised minimum lifts a lower position up to 150.
    EXPECT_EQ(s.progress().position(), 150);
}

TEST(PrintStatus, ProgressKeepsMaxAndClamps)
{
    PrintStatusWindow w;
    checkProgressRules(w);
    w.setProgressMin(0);
    w.setProgress(100);
    // With the minimum back at 0, 100 of 200 shows as "50%" on the bar.
    EXPECT_EQ(w.findChild<QProgressBar*>(QStringLiteral("proGauge"))->text(), "50%");
}

TEST(PrintStatus, PageLabelAndInfo)
{
    PrintStatusWindow w;
    // The counter starts at 1, so two steps show page 3.
    w.nextPageNumber();
    w.nextPageNumber();
    EXPECT_EQ(pageLabel(w), "Generating Page: 3");
    w.showPageNumber(17);
    EXPECT_EQ(pageLabel(w), "Generating Page: 17");
    EXPECT_EQ(w.pageCounter(), 3); // the label alone changed
    w.setStatusInfo("Smith, John");
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblAdditionalInfo"))->text(), "Smith, John");
}

TEST(PrintStatus, CancelOnlySetsTheFlag)
{
    PrintStatusWindow w;
    w.showStatus();
    w.startAnimation();
    // Clicking Cancel only records the request; the window stays shown and keeps animating until
    // the job acts on it.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_TRUE(w.cancelRequested());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.animating());
    PrintStatusWindow next; // a new job starts fresh
    EXPECT_FALSE(next.cancelRequested());
}

TEST(PrintStatus, AnimationTurnsEveryQuarterSecond)
{
    PrintStatusWindow w;
    w.showStatus();
    w.startAnimation();
    const int first = w.animationFrame();
    // Waiting 300 ms, longer than one 250 ms step, lets the frame advance at least once.
    QTest::qWait(300);
    EXPECT_NE(w.animationFrame(), first);
    w.stopAnimation();
    const int stopped = w.animationFrame();
    QTest::qWait(300);
    EXPECT_EQ(w.animationFrame(), stopped);
}

TEST(ConsoleStatus, WritesALineWhenItChanges)
{
    // tmpfile gives a stream that is not a terminal; its contents are read back after the status
    // is destroyed.
    std::FILE* f = std::tmpfile();
    {
        ConsoleStatus s(f);
        checkProgressRules(s);
        s.setProgressMin(0);
        s.setProgress(100);
        s.nextPageNumber();
        s.setStatusInfo("Jones");
        // The percent is right-aligned in four characters after two spaces (" 50%"), and the info
        // follows after two more spaces.
        EXPECT_EQ(s.line(), "Generating Page: 2   50%  Jones");
        s.setStatusInfo("Jones"); // unchanged: nothing written
        s.hideProgress();
        // Hiding the progress removes the percent column.
        EXPECT_EQ(s.line(), "Generating Page: 2  Jones");
        EXPECT_FALSE(s.cancelRequested());
    }
    std::rewind(f);
    QByteArray all;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f))
        all += buf;
    std::fclose(f);
    const QList<QByteArray> lines = all.trimmed().split('\n');
    // Setting the same info again wrote no second copy of this line.
    EXPECT_EQ(lines.count("Generating Page: 2   50%  Jones"), 1);
    EXPECT_EQ(lines.last(), "Generating Page: 2  Jones");
}

// Not on a terminal, a long run writes a line per 5 % and per new
// information, not one per page; the last state closes the log.
TEST(ConsoleStatus, ALogGetsALinePerFivePercent)
{
    std::FILE* f = std::tmpfile();
    {
        ConsoleStatus s(f);
        s.setStatusInfo("Opening");
        s.setProgressMin(0);
        s.setProgressMax(5000);
        s.setStatusInfo("Generating");
        // The page advances every tenth step, so at 5 % (position 250) it shows page 26, and at
        // the end page 501.
        for (int i = 1; i <= 5000; ++i) {
            if (i % 10 == 0)
                s.nextPageNumber();
            s.setProgress(i);
        }
        // closeStatus writes the final state as the last line.
        s.closeStatus();
    }
    std::rewind(f);
    QByteArray all;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f))
        all += buf;
    std::fclose(f);
    const QList<QByteArray> lines = all.trimmed().split('\n');
    // Opening, Generating at 0 %, 5 % .. 100 %.
    EXPECT_EQ(lines.size(), 22) << all.toStdString();
    EXPECT_EQ(lines.last(), "Generating Page: 501  100%  Generating");
    EXPECT_EQ(lines[2], "Generating Page: 26    5%  Generating");
}

// A status face that records the calls the hook makes.
struct Recorder : ReportStatus {
    // Keeps a pointer to the caller's list, which must outlive the recorder.
    explicit Recorder(QStringList* calls)
        : log(calls)
    {
    }
    // Progress and page calls are not logged, so the expected lists show only window, info and
    // animation steps.
    void setProgressMin(qint64) override { }
    void setProgressMax(qint64) override { }
    void setProgress(qint64) override { }
    void addProgress(qint64) override { }
    void showPageNumber(int) override { }
    void nextPageNumber() override { }
    void setStatusInfo(const QString& t) override { *log << "info:" + t; }
    void startAnimation() override { *log << "start"; }
    void stopAnimation() override { *log << "stop"; }
    void hideProgress() override { *log << "hide"; }
    bool cancelRequested() const override { return false; }
    void showStatus() override { *log << "show"; }
    void closeStatus() override { *log << "close"; }
    QStringList* log;
};

TEST(StatusHook, ThreeVariants)
{
    struct Case {
        StatusHookVariant variant;
        QStringList expected;
    };
    const Case cases[] = {
        {StatusHookVariant::Standard, {"new", "show", "|", "start", "|", "stop", "close"}},
        {StatusHookVariant::YearToDate,
            {"new", "hide", "info:Processing...Please wait.", "show", "|", "start", "|", "stop",
                "close"}},
        {StatusHookVariant::ChecksAndDisbursements,
            {"new", "show", "start", "|", "|", "stop", "close"}},
    };
    for (const Case& c : cases) {
        QStringList log;
        // The factory logs "new" before each status it builds, so the log shows when the hook
        // makes one.
        StatusHook hook(c.variant, [&log] {
            log << "new";
            return std::make_unique<Recorder>(&log);
        });
        hook(0);
        // Event 0 only prepares the status; nothing goes to the job until event 1.
        EXPECT_EQ(hook.handedToJob(), nullptr);
        // The "|" marks split the log by event, showing which calls each event made.
        log << "|";
        hook(1);
        EXPECT_EQ(hook.handedToJob(), hook.current());
        log << "|";
        hook(2); // never asked for; must not wait
        hook(3);
        // For example, YearToDate hides the progress and sets its info before showing at event 0,
        // while ChecksAndDisbursements starts the animation at event 0 and does nothing at event
        // 1.
        EXPECT_EQ(log, c.expected) << int(c.variant);
    }
}

TEST(StatusHook, EachJobGetsAFreshWindow)
{
    StatusHook hook(
        StatusHookVariant::Standard, [] { return std::make_unique<PrintStatusWindow>(); });
    hook(0);
    hook(1);
    auto* first = static_cast<PrintStatusWindow*>(hook.handedToJob());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->animating());
    // Advancing the first window's counter to 2 lets the last check tell a new window from a
    // reused one.
    first->nextPageNumber();
    hook(3);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->animating());
    hook(0);
    hook(1);
    // A second cycle hands over a window whose counter is back at 1.
    EXPECT_EQ(static_cast<PrintStatusWindow*>(hook.handedToJob())->pageCounter(), 1);
}

TEST(StatusHook, DrivesTheStatusOfARealJob)
{
    QTemporaryDir dir;
    StatusHook hook(
        StatusHookVariant::YearToDate, [] { return std::make_unique<PrintStatusWindow>(); });
    ReportSystem job;
    // attachTo lets the job raise the hook's events while it runs.
    hook.attachTo(job);
    ReportSetupChoice choice;
    choice.destination = ReportDestination::File;
    choice.fileName = dir.filePath("job.pdf");
    // The chooser sends the report to a PDF file in the temporary directory, with no dialog.
    job.setDestinationChooser([&](const ReportSetupChoice&) { return choice; });
    bool sawWindow = false;
    // While printing, the job's status must be the hook's window, shown and animating.
    job.OnPrint = [&](ReportCanvas& canvas) {
        auto* window = dynamic_cast<PrintStatusWindow*>(job.status());
        sawWindow = window && window->isVisible() && window->animating();
        canvas.printLine("body");
    };
    ASSERT_EQ(job.execute(), ReportSystem::Result::Done) << job.errorMessage().toStdString();
    EXPECT_TRUE(sawWindow);
    auto* window = static_cast<PrintStatusWindow*>(hook.current());
    EXPECT_FALSE(window->isVisible());
    // The YearToDate variant set this info and hid the gauge, and after the job the window is
    // hidden.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblAdditionalInfo"))->text(),
        "Processing...Please wait.");
    EXPECT_TRUE(window->findChild<QProgressBar*>(QStringLiteral("proGauge"))->isHidden());
}

TEST(Warnings, WindowShowsTheListUnchanged)
{
    const QStringList warnings = {
        "Investment class unassigned for ABC Fund Account Number: 123\r\n",
        "Investment class unassigned for XYZ Fund Account Number: 456\r\n",
    };
    WarningsWindow w(warnings);
    EXPECT_EQ(w.windowTitle(), "Report Warnings");
    EXPECT_EQ(w.size(), QSize(366, 278));
    // The trailing "\r\n" of each warning is dropped, and the items are joined by single line ends
    // with none after the last.
    EXPECT_EQ(w.text(),
        "Investment class unassigned for ABC Fund Account Number: 123\n"
        "Investment class unassigned for XYZ Fund Account Number: 456");
    auto* memo = w.findChild<QPlainTextEdit*>(QStringLiteral("memWarnings"));
    EXPECT_TRUE(memo->isReadOnly());
    w.show();
    // Clicking OK accepts the dialog and hides it.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
}

} // namespace
