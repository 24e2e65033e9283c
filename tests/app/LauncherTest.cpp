/*
 * Checks how the main window and ReportLauncher open report windows. Every list item and menu
 * command opens one visible window with its caption, and the shell items open their dialogs
 * through runModal. A second open of a single-instance report gives a notice and keeps the first
 * window, while a missing data file or a failing factory is reported and opens no window. The
 * fixture gives each test its own temporary config and data directories and closes every window a
 * test leaves open.
 */
#include "AppTestSupport.h"

#include "app/PlaceholderReportWindow.h"
#include "app/ReportCatalogue.h"
#include "app/ReportLauncher.h"

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Matches the exact title among visible top-level windows only, so a hidden or closed window does
// not count.
QList<QWidget*> visibleWindowsTitled(const QString& title)
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            out.append(w);
    return out;
}

class Launcher : public ::testing::Test {
protected:
    // Both temporary directories must exist. The config variable then points at one of them and
    // dataDir at the other, and runModal records each dialog's title instead of showing the
    // dialog.
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid() && data.isValid());
        qputenv("MERIVANE_CONFIG_DIR", config.path().toUtf8());
        env.messages = log.hooks();
        env.runModal = [this](QDialog& d) { dialogs.append(d.windowTitle()); };
        env.exitProgram = [] {};
        env.dataDir = data.path();
    }
    void TearDown() override
    {
        closeTopLevels();
        qunsetenv("MERIVANE_CONFIG_DIR");
    }
    // Creates an empty file of that name in the data directory; the tests that call it need only
    // the file to be there.
    void createPcrd(const QString& name = "pcrd.db")
    {
        QFile f(data.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir config;
    QTemporaryDir data;
    MessageLog log;
    QStringList dialogs;
    ShellEnvironment env;
};

} // namespace

TEST_F(Launcher, EveryCatalogueItemOpensItsWindowWithItsCaption)
{
    createPcrd();
    MainWindow main(env);
    // Some window captions differ from their list captions (Year to Date Report, Tax Qualification
    // Report, Client List), so each item is matched against its window title. Each window must
    // also carry an lblNotice label.
    const QStringList standard = {"Year to Date Report", "Asset Allocation",
        "Portfolio Performance", "Variable Annuity Update", "Tax Qualification Report",
        "Transaction Blotter", "Variable Life Update", "Client List", "Asset Reports",
        "Insurance Reports", "Combined Asset Allocation", "Fund Comparison"};
    for (int i = 0; i < standard.size(); ++i) {
        main.runStandardItem(i);
        const QList<QWidget*> found = visibleWindowsTitled(standard[i]);
        ASSERT_EQ(found.size(), 1) << standard[i].toStdString();
        EXPECT_NE(found.first()->findChild<QLabel*>("lblNotice"), nullptr);
    }
    const QStringList compliance = {"Broker's Book", "Trade Blotter", "Cross Posting Report",
        "Check Receipts and Disbursement Blotter"};
    for (int i = 0; i < compliance.size(); ++i) {
        main.runComplianceItem(i);
        EXPECT_EQ(visibleWindowsTitled(compliance[i]).size(), 1) << compliance[i].toStdString();
    }
    EXPECT_TRUE(log.information.isEmpty());
    EXPECT_TRUE(log.errors.isEmpty());
}

TEST_F(Launcher, EveryMenuCommandOpensItsWindowWithItsCaption)
{
    createPcrd();
    MainWindow main(env);
    // CustomClientSummaryA1 is in neither list, so only the menu reaches it.
    const std::pair<const char*, QString> cases[] = {
        {"YearToDate1", "Year to Date Report"},
        {"AssetAllocation1", "Asset Allocation"},
        {"PortfolioPerformance1", "Portfolio Performance"},
        {"VariableAnnuityUpdate1", "Variable Annuity Update"},
        {"TransactionBlotter1", "Transaction Blotter"},
        {"TaxQualification1", "Tax Qualification Report"},
        {"VariableLifeUpdate1", "Variable Life Update"},
        {"ClientLists1", "Client List"},
        {"AssetReports1", "Asset Reports"},
        {"InsuranceReports1", "Insurance Reports"},
        {"CombinedAssetAllocation1", "Combined Asset Allocation"},
        {"FundComparison1", "Fund Comparison"},
        {"TradeBlotter1", "Trade Blotter"},
        {"BrokersBook1", "Broker's Book"},
        {"CrossPosting1", "Cross Posting Report"},
        {"CheckReceipts1", "Check Receipts and Disbursement Blotter"},
        {"CustomClientSummaryA1", "Custom Client Summary A"},
    };
    for (const auto& [action, caption] : cases) {
        main.action(action)->trigger();
        EXPECT_EQ(visibleWindowsTitled(caption).size(), 1) << action;
    }
    EXPECT_TRUE(log.information.isEmpty());
}

TEST_F(Launcher, ShellItemsOpenTheirDialogs)
{
    MainWindow main(env);
    // Standard items 12 and 13 and compliance item 4 are shell items; the list and menu paths each
    // add their dialog's title, in call order.
    main.runStandardItem(12);
    main.runStandardItem(13);
    main.action("About1")->trigger();
    main.action("ReportSetup1")->trigger();
    main.runComplianceItem(4);
    main.action("EmailSetup1")->trigger();
    EXPECT_EQ(dialogs,
        QStringList({"About", "Report Setup", "About", "Report Setup", "Email Settings",
            "Email Settings"}));
}

TEST_F(Launcher, SecondOpenShowsTheNoticeAndRaisesTheWindow)
{
    MainWindow main(env);
    main.runStandardItem(0);
    // lastWindow is the launcher's record of the open Ytd window. The second open must leave that
    // record unchanged and give the one-instance notice.
    QWidget* first = main.launcher().lastWindow(ReportIds::Ytd);
    ASSERT_NE(first, nullptr);
    main.action("YearToDate1")->trigger();
    EXPECT_EQ(
        log.information, QStringList({"Only one instance of this report can be run at a time"}));
    EXPECT_EQ(main.launcher().lastWindow(ReportIds::Ytd), first);
    EXPECT_EQ(visibleWindowsTitled("Year to Date Report").size(), 1);

    // Once closed, the report opens anew without a notice.
    first->close();
    // Processes the pending events so the close has taken effect before the item runs again; the
    // count then stays at one notice.
    QApplication::processEvents();
    main.runStandardItem(0);
    EXPECT_EQ(log.information.size(), 1);
    EXPECT_EQ(visibleWindowsTitled("Year to Date Report").size(), 1);
}

TEST_F(Launcher, CustomSummaryOpensAnyNumberOfTimes)
{
    MainWindow main(env);
    // Custom Client Summary A has no one-instance limit: three triggers give three windows and no
    // notice.
    for (int i = 0; i < 3; ++i)
        main.action("CustomClientSummaryA1")->trigger();
    EXPECT_EQ(visibleWindowsTitled("Custom Client Summary A").size(), 3);
    EXPECT_TRUE(log.information.isEmpty());
}

TEST_F(Launcher, MissingPcrdShowsTheThreeLineNoticeEveryTime)
{
    MainWindow main(env);
    main.runComplianceItem(3);
    main.action("CheckReceipts1")->trigger();
    // The notice is built from ReportLauncher's address, so the expected text follows it;
    // splitting on "\n\r" gives three lines.
    const QString notice = "You must download the latest revision of TULMW from\n\r"
        + ReportLauncher::makerWebAddress()
        + " and run the create table utility in order\n\rto use this report.";
    // Both the list item and the menu command give the notice each time, and no window opens.
    EXPECT_EQ(log.information, QStringList({notice, notice}));
    EXPECT_EQ(notice.split("\n\r").size(), 3);
    EXPECT_TRUE(visibleWindowsTitled("Check Receipts and Disbursement Blotter").isEmpty());
}

TEST_F(Launcher, PcrdIsFoundWhateverItsLetterCase)
{
    // An upper-case file name must still satisfy the check, which matters on case-sensitive file
    // systems.
    createPcrd("PCRD.DB");
    MainWindow main(env);
    main.runComplianceItem(3);
    EXPECT_TRUE(log.information.isEmpty());
    EXPECT_EQ(visibleWindowsTitled("Check Receipts and Disbursement Blotter").size(), 1);
}

TEST_F(Launcher, EnterOpensTheSelectedItemAndNothingWithoutSelection)
{
    MainWindow main(env);
    main.show();
    QListWidget* list = main.lstCompliance();
    // Return with nothing selected must open nothing; once row 1 (Trade Blotter) is selected,
    // Return opens exactly that window.
    list->clearSelection();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(visibleWindowsTitled("Trade Blotter").isEmpty());
    list->item(1)->setSelected(true);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(visibleWindowsTitled("Trade Blotter").size(), 1);
}

TEST_F(Launcher, FailingWindowReportsTheErrorAndRestoresThePointer)
{
    ReportCatalogue catalogue;
    // The factory throws, so openReport must answer null, pass the exception's text to the error
    // hook, leave no override cursor set and record no window.
    catalogue.setFactory(ReportIds::AssetReports,
        []() -> QWidget* { throw std::runtime_error("Table STOCK.DB is busy"); });
    ReportLauncher launcher(catalogue, log.hooks());
    EXPECT_EQ(launcher.openReport(ReportIds::AssetReports), nullptr);
    EXPECT_EQ(log.errors, QStringList({"Table STOCK.DB is busy"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(launcher.lastWindow(ReportIds::AssetReports), nullptr);
}

TEST_F(Launcher, RegisteredFactoryReplacesThePlaceholder)
{
    ReportCatalogue catalogue;
    catalogue.setFactory(ReportIds::TradeBlotter, [] { return new QWidget; });
    ReportLauncher launcher(catalogue, log.hooks());
    // A widget from a registered factory is used as it is, not wrapped in a
    // PlaceholderReportWindow, and is shown.
    QWidget* w = launcher.openReport(ReportIds::TradeBlotter);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Trade Blotter"); // the catalogue names an untitled window
    EXPECT_EQ(qobject_cast<PlaceholderReportWindow*>(w), nullptr);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Launcher, FundComparisonHoldsTheMainWindow)
{
    MainWindow main(env);
    // Fund Comparison (standard item 11) opens application modal, so it blocks the main window
    // while it is open.
    main.runStandardItem(11);
    QWidget* w = main.launcher().lastWindow(ReportIds::FundCompare);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
}
