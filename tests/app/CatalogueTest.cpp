/*
 * Checks the main window's catalogue as the user sees it: the captions and order of both lists,
 * the tab names and icons, the tool-tip text of each item, the menu actions' texts, access keys,
 * visibility and shortcut, and how the View menu switches both lists. Each test builds a
 * MainWindow over a quiet environment, so no dialog, message box or program exit interrupts the
 * run.
 */
#include "AppTestSupport.h"

#include "app/ReportCatalogue.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Messages go into the log, modal dialogs return at once without being shown, and exit does
// nothing, so a test can trigger any item without blocking.
ShellEnvironment quietEnvironment(MessageLog& log)
{
    ShellEnvironment env;
    env.messages = log.hooks();
    env.runModal = [](QDialog&) {};
    env.exitProgram = [] {};
    return env;
}

// Reads the item texts in row order, so comparing the result checks the order as well as the
// content.
QStringList captions(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

} // namespace

TEST(Catalogue, ListsHoldTheItemsInLauncherOrder)
{
    MessageLog log;
    MainWindow main(quietEnvironment(log));
    EXPECT_EQ(main.windowTitle(), "Merivane");
    // The standard list has fourteen entries. Its last two, About and Report Setup, open dialogs
    // rather than reports, and their indices 12 and 13 are used by the tool-tip cases and the
    // launcher tests.
    EXPECT_EQ(captions(main.lstRpts()),
        QStringList({"Year To Date Report", "Asset Allocation", "Portfolio Performance",
            "Variable Annuity Update", "Tax Qualification Update", "Transaction Blotter",
            "Variable Life Update", "Client Lists", "Asset Reports", "Insurance Reports",
            "Combined Asset Allocation", "Fund Comparison", "About", "Report Setup"}));
    EXPECT_EQ(captions(main.lstCompliance()),
        QStringList({"Broker's Book", "Trade Blotter", "Cross Posting",
            "Check Receipts and Disbursements", "Email Setup"}));
    EXPECT_EQ(main.pages()->tabText(0), "Standard Reports");
    EXPECT_EQ(main.pages()->tabText(1), "Compliance Reports");
    EXPECT_FALSE(main.pages()->tabIcon(0).isNull());
    // Every standard item must carry an icon; the streamed index names the row that fails.
    for (int i = 0; i < main.lstRpts()->count(); ++i)
        EXPECT_FALSE(main.lstRpts()->item(i)->icon().isNull()) << i;
}

TEST(Catalogue, StandardToolTipsKeepTheirLineBreaks)
{
    struct Case {
        int index;
        QString tip;
    };
    // The raw tips separate their lines with "\n\r", and these cases pin that pair exactly,
    // including the tip at index 5 that has nothing after its header.
    const Case cases[] = {
        {0,
            "Year To Date Report:\n\rProvides information \n\ron a particular client's "
            "investments \n\ras well as investment history"},
        {4,
            "Tax Qualification Update:\n\rProvides your clients with information\n\rabout which "
            "of their investments are taxable\n\rand which ones are tax exempt."},
        {5, "Transaction Blotter:\n\r"},
        {7, "Client Lists:\n\rSimple list of clients based on query options"},
        {12, "About:\n\r" + MainWindow::makerNotice()},
        {13, "Report Setup:\n\rModify disclaimer"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindow::lstRptsInfoTip(c.index), c.tip) << c.index;
    // The maker notice must be a single line because the About tip appends it after its header and
    // is compared literally.
    EXPECT_FALSE(MainWindow::makerNotice().contains('\n'));
}

TEST(Catalogue, ComplianceToolTipsChosenByCaption)
{
    // Compliance tips are looked up by caption, not by index; a caption with no description
    // answers only its header and colon.
    EXPECT_EQ(MainWindow::lstComplianceInfoTip("Broker's Book"),
        "Broker's Book:\n\rA list of all trades in date order\n\rper client across all "
        "securities");
    EXPECT_EQ(MainWindow::lstComplianceInfoTip("Cross Posting"),
        "Cross Posting:\n\rA list of all trades in date order\n\rfor a particular security "
        "for all clients");
    EXPECT_EQ(MainWindow::lstComplianceInfoTip("Email Setup"),
        "Email Setup:\n\rSelect / Change your email settings");
    EXPECT_EQ(MainWindow::lstComplianceInfoTip("Check Receipts and Disbursements"),
        "Check Receipts and Disbursements:");
}

TEST(Catalogue, ItemToolTipsShowTheTipLines)
{
    MessageLog log;
    MainWindow main(quietEnvironment(log));
    // On the list items each "\n\r" pair shows as a single "\n", so an item's tool tip holds one
    // newline per line break.
    EXPECT_EQ(main.lstRpts()->item(10)->toolTip(),
        "Combined Asset Allocation:\nReports asset allocations for a client\nand his/her "
        "dependents.");
    EXPECT_EQ(main.lstCompliance()->item(1)->toolTip(),
        "Trade Blotter:\nA list of all trades in date order\nacross all clients and "
        "securities");
}

TEST(Catalogue, MenuEntriesCarryTheirAccessKeys)
{
    MessageLog log;
    MainWindow main(quietEnvironment(log));
    struct Case {
        const char* name;
        QString text;
        bool visible;
    };
    // The trailing spaces of Exit, Small Icons and Help are part of the expected text, and Mailing
    // Labels, Envelopes and Help exist but are hidden.
    const Case cases[] = {
        {"ReportSetup1", "&Report Setup", true},
        {"EmailSetup1", "&Email Setup", true},
        {"Exit1", "E&xit            ", true},
        {"YearToDate1", "&Year To Date Report", true},
        {"TransactionBlotter1", "T&ransaction Blotter", true},
        {"VariableLifeUpdate1", "Variable &Life Update", true},
        {"MailingLabels1", "&Mailing Labels", false},
        {"Envelopes1", "&Envelopes", false},
        {"AssetReports1", "A&sset Reports", true},
        {"FundComparison1", "&Fund Comparison", true},
        {"TradeBlotter1", "Trade B&lotter", true},
        {"BrokersBook1", "&Brokers Book", true},
        {"CrossPosting1", "Cros&s Posting Report", true},
        {"CheckReceipts1", "&Check Receipts and Disbursements Blotter", true},
        {"CustomClientSummaryA1", "Custom Client &Summary A", true},
        {"LargeIcons1", "&Large Icons", true},
        {"SmallIcons1", "Small Icons    ", true},
        {"List1", "L&ist", true},
        {"About1", "&About", true},
        {"Help1", "&Help             ", false},
    };
    for (const Case& c : cases) {
        QAction* act = main.action(c.name);
        // ASSERT ends the test before a missing action would be dereferenced.
        ASSERT_NE(act, nullptr) << c.name;
        EXPECT_EQ(act->text(), c.text) << c.name;
        EXPECT_EQ(act->isVisible(), c.visible) << c.name;
    }
    EXPECT_EQ(main.action("Exit1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_FALSE(main.action("FundComparison1")->icon().isNull());
}

TEST(Catalogue, ViewMenuSwitchesBothListsAndMovesTheCheck)
{
    MessageLog log;
    MainWindow main(quietEnvironment(log));
    EXPECT_TRUE(main.action("LargeIcons1")->isChecked());
    EXPECT_EQ(main.lstRpts()->viewMode(), QListView::IconMode);
    struct Case {
        const char* action;
        QListView::ViewMode mode;
        QListView::Flow flow;
        int iconSize;
    };
    const Case cases[] = {
        {"SmallIcons1", QListView::ListMode, QListView::LeftToRight, 16},
        {"List1", QListView::ListMode, QListView::TopToBottom, 16},
        {"LargeIcons1", QListView::IconMode, QListView::LeftToRight, 32},
    };
    // The cases end on LargeIcons1, so the window finishes in its starting view. Each step checks
    // both lists and that only the triggered view action is checked.
    for (const Case& c : cases) {
        main.action(c.action)->trigger();
        for (QListWidget* list : {main.lstRpts(), main.lstCompliance()}) {
            EXPECT_EQ(list->viewMode(), c.mode) << c.action;
            EXPECT_EQ(list->flow(), c.flow) << c.action;
            EXPECT_EQ(list->iconSize(), QSize(c.iconSize, c.iconSize)) << c.action;
        }
        for (const char* other : {"LargeIcons1", "SmallIcons1", "List1"})
            EXPECT_EQ(main.action(other)->isChecked(), QByteArray(other) == c.action) << other;
    }
}
