/*
 * Tests the main window against a fake shell environment. Each test builds its own MainWindow from
 * the fixture's ShellEnvironment, whose exit hooks record into a list instead of ending the
 * process and whose modal runner returns at once. The config directory variable points at a fresh
 * temporary directory for each test, so placement written by one window is read back by the next
 * without touching real settings. The tests cover exit ordering, stored placement, centring of the
 * history window, the status bar panels, the cache progress bar and whether catalogue captions
 * fit.
 */
#include "AppTestSupport.h"

#include "output/SettingsStore.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        // Set before any window or SettingsStore exists, so both read and write inside the
        // temporary directory; TearDown unsets it so later tests do not inherit it.
        qputenv("MERIVANE_CONFIG_DIR", config.path().toUtf8());
        env.messages = log.hooks();
        // Dialogs are never run modally, so no test can block waiting for input.
        env.runModal = [](QDialog&) {};
        // Both exit hooks only append to steps, so a test can check which ran and in what order
        // while the process keeps running.
        env.exitSteps = [this] { steps.append("exit steps"); };
        env.exitProgram = [this] { steps.append("end"); };
    }
    void TearDown() override { qunsetenv("MERIVANE_CONFIG_DIR"); }

    QTemporaryDir config;
    MessageLog log;
    QStringList steps;
    ShellEnvironment env;
};

} // namespace

TEST_F(MainWindowTest, CloseBoxRunsTheExitStepsButFileExitDoesNot)
{
    {
        // The inner scope destroys the first window before the second is built, so the close-box
        // half starts from a cleared list and a fresh window.
        MainWindow main(env);
        main.show();
        main.action("Exit1")->trigger();
        EXPECT_EQ(steps, QStringList({"end"}));
        // The stub exitProgram closes nothing, so the window is still shown after File Exit.
        EXPECT_TRUE(main.isVisible());
    }
    steps.clear();
    MainWindow main(env);
    main.show();
    main.close();
    EXPECT_EQ(steps, QStringList({"exit steps", "end"}));
}

TEST_F(MainWindowTest, PlacementIsStoredPerUser)
{
    {
        // Closing inside its own scope makes this window store its placement before the store
        // below reads it.
        MainWindow main(env);
        main.show();
        main.setGeometry(40, 50, 600, 420);
        main.close();
    }
    const SettingsStore store;
    const auto placement = store.readPlacement(MainWindow::settingsSection());
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->normalGeometry.size(), QSize(600, 420));

    MainWindow again(env);
    again.show();
    EXPECT_EQ(again.size(), QSize(600, 420));
}

// The history window opens whole, in the middle of the main window's screen.
TEST_F(MainWindowTest, ReportHistoryOpensCentredOnTheScreen)
{
    MainWindow main(env);
    main.setGeometry(10, 10, 500, 300);
    main.show();
    QWidget* history = main.openReportHistory();
    const QRect screen = main.screen()->availableGeometry();
    // Two pixels of Manhattan distance allow for rounding when an odd width or height cannot be
    // halved exactly.
    EXPECT_LE((history->geometry().center() - screen.center()).manhattanLength(), 2)
        << history->geometry().x() << "," << history->geometry().y();
    EXPECT_TRUE(screen.contains(history->geometry()));
    delete history;
}

TEST_F(MainWindowTest, StatusBarHasThreePanelsWithTheBanner)
{
    MainWindow main(env);
    main.show();
    const QList<QLabel*> panels = main.statusBar()->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 3);
    EXPECT_EQ(panels[0]->width(), 180);
    EXPECT_EQ(panels[1]->width(), 50);
    EXPECT_EQ(panels[2]->width(), 50);
    EXPECT_EQ(panels[0]->text(), "BRENVOX Merivane");
}

TEST_F(MainWindowTest, TheCacheReadingShowsBesideThePanelsWhileItRuns)
{
    MainWindow main(env);
    main.show();
    auto* bar = main.statusBar()->findChild<QProgressBar*>("cacheStatus");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    // %p is the progress bar's percentage placeholder, so a value of 40 turns this format into the
    // text checked below.
    main.setCacheStatus("Reading Stock (2 of 9) %p%", 40);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->text(), "Reading Stock (2 of 9) 40%");
    // An empty format with zero hides the bar again, and the label count confirms that showing it
    // added no panel.
    main.setCacheStatus({}, 0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(main.statusBar()->findChildren<QLabel*>().size(), 3);
}

// Large icons hold their whole captions ("Check Receipts and Disbursements
// blotter" wraps onto three lines); the list modes are wide enough too.
TEST_F(MainWindowTest, CatalogueCaptionsAreNotCut)
{
    MainWindow main(env);
    main.show();
    for (QListWidget* list : main.findChildren<QListWidget*>()) {
        const QSize cell = list->gridSize();
        for (int i = 0; i < list->count(); ++i) {
            const QString caption = list->item(i)->text();
            // Each caption is wrapped to the cell width less 10 pixels in a 1000-pixel-tall box,
            // so only width limits the lines; the wrapped height plus 32 pixels must fit the grid
            // cell.
            const QRect text = list->fontMetrics().boundingRect(
                QRect(0, 0, cell.width() - 10, 1000), Qt::TextWordWrap, caption);
            EXPECT_LE(text.height() + 32, cell.height()) << caption.toStdString();
        }
    }
}
