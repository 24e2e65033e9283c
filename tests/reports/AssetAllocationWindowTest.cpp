/*
 * Drives the plain and combined asset allocation windows through their widgets, over four stock
 * holdings. SetUp installs the window services on the fixture database and then writes the rows.
 * Each test builds its window through window(), which replaces the graph-options dialog with a
 * recorder. The tests select picker rows, toggle the kind boxes and click the buttons. They then
 * check print jobs, reported errors, printed lines, the settings kept between windows, and the
 * scratch table's lifetime.
 */
#include "AssetAllocationFixture.h"

#include "app/ReportCatalogue.h"
#include "app/ReportWindows.h"
#include "data/ScratchTable.h"
#include "output/SettingsStore.h"
#include "reports/asset-allocation/AssetAllocationWindow.h"
#include "support/WindowServices.h"
#include "ui/ClientPicker.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

class AssetAllocationWindowTest : public AssetAllocationFixture, protected WindowServices {
protected:
    // The base SetUp runs first so that db() and root exist before the services are installed and
    // the rows written. Client 1 (dependent 0) holds a $600 growth fund and a $200 bond fund that
    // carries a date and an "I" flag. Dependent 1 holds a $300 bond fund, and client 2 holds $50
    // of cash.
    void SetUp() override
    {
        AssetAllocationFixture::SetUp();
        install(db(), root);
        write(DemoTable::Stock,
            {holding(1, 0, 1, "S1", "Acme Funds", "Growth Fund", "Growth", 600),
                holding(
                    1, 0, 2, "S2", "Acme Funds", "Old Fund", "Bonds", 200, QDate(2026, 3, 1), "I"),
                holding(1, 1, 1, "B1", "Bolt", "Bond Fund", "Bonds", 300),
                holding(2, 0, 1, "C1", "Cato", "Cash Fund", "Cash", 50)});
    }
    // Stands in for the modal dialog. Each call appends the names and percents, each joined with
    // '|', to dialogs and sets the chart type to 3, so a test can see what the dialog was given
    // and what it saved.
    template <class W> std::unique_ptr<W> window()
    {
        auto w = std::make_unique<W>();
        w->graphOptionsDialog
            = [this](GraphOptions& o, const QStringList& names, const QStringList& percents) {
                  dialogs << names.join('|') + " = " + percents.join('|');
                  o.chartType = 3;
              };
        return w;
    }
    // Sends a real left click at the centre of the row's first cell, so the picker reacts as it
    // does to a user and not to a programmatic selectRow.
    static void clickRow(QTableView* grid, int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QStringList dialogs;
};

TEST_F(AssetAllocationWindowTest, OpensWithEveryBoxCheckedOnBothEditions)
{
    const auto plain = window<AssetAllocationWindow>();
    const auto joint = window<CombinedAssetAllocationWindow>();
    EXPECT_EQ(plain->windowTitle(), "Asset Allocation");
    EXPECT_EQ(joint->windowTitle(), "Combined Asset Allocation");
    // The editions keep their settings in separate sections, which
    // GraphOptionsPreviewTheLastRunAndAreKept relies on.
    EXPECT_EQ(plain->settingsSection(), "JntAssetAllocFrm/TfrmAssetAlloc3");
    EXPECT_EQ(joint->settingsSection(), "JntAssetAllocFrm");
    for (AssetAllocationWindow* w :
        {plain.get(), static_cast<AssetAllocationWindow*>(joint.get())}) {
        for (QCheckBox* box :
            {w->chkStocks, w->chkVann, w->chkFann, w->chkVLife, w->chkOAssets, w->chkShowGraph})
            EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_EQ(w->chkStocks->text(), "Mutual Funds");
        EXPECT_EQ(w->chkShowGraph->text(), "Display Graph");
        EXPECT_EQ(w->cmdGraphModify->text(), "Graph Options");
        EXPECT_EQ(w->cmdPrint->text(), "Print / Preview");
        EXPECT_EQ(w->strChart, defaultGraphOptionStrings());
    }
    EXPECT_EQ(joint->chkOAssets->objectName(), "chkAssets");
    const auto captions = [](QWidget* w) {
        QStringList titles;
        for (const QGroupBox* g : w->findChildren<QGroupBox*>())
            titles << g->title();
        return titles;
    };
    EXPECT_TRUE(captions(plain.get()).contains("Clients to Report On"));
    EXPECT_FALSE(captions(plain.get()).contains("Dependents to include in report"));
    EXPECT_TRUE(captions(joint.get()).contains("Dependents to include in report"));
    // Clients and dependents alike on the plain edition; primary clients on the combined one.
    EXPECT_EQ(plain->picker->rowCount(), 4);
    EXPECT_EQ(joint->picker->rowCount(), 2);
}

TEST_F(AssetAllocationWindowTest, PrintsThePersonUnderTheCursorWithTheCheckedKinds)
{
    const auto w = window<AssetAllocationWindow>();
    w->show();
    const QList<ClientKey> order
        = {{1, 2}, {1, 0}, {1, 1}, {2, 0}}; // Adams Al, Adams Ann, Adams Bob, Baker Carl
    // Guards the order above: row 2 must be Bob, dependent 1 of client 1, or the printed line
    // checked below would belong to someone else.
    ASSERT_EQ(w->picker->clientAt(2), order[2]);
    w->picker->clientGrid()->selectRow(2);
    w->chkShowGraph->setChecked(false);
    w->cmdPrint->click();
    ASSERT_EQ(jobs, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(w->lastOptions().client, (ClientKey {1, 1}));
    // Bob's only holding is the $300 bond fund, so it is 100.00% of his report; the gauge is back
    // at 0 after the run.
    EXPECT_TRUE(printedLines().contains("Bolt Bond Fund $300.00 3/01/2026 100.00% Bob Adams B1"));
    EXPECT_EQ(w->gauge()->value(), 0);

    w->picker->clientGrid()->selectRow(1);
    // Row 1 is Ann, and every written holding is a stock row, so clearing the mutual funds box
    // leaves a $0.00 total that still shows 100%.
    w->chkStocks->setChecked(false);
    w->cmdPrint->click();
    EXPECT_TRUE(printedLines().contains("Total: $0.00 100%"));
}

TEST_F(AssetAllocationWindowTest, CombinedReportsClickedClientAndChosenDependents)
{
    const auto w = window<CombinedAssetAllocationWindow>();
    w->show();
    clickRow(w->picker->clientGrid(), 0); // Adams, Ann
    ASSERT_EQ(w->picker->dependents().size(), 2);
    w->cmdPrint->click();
    ASSERT_EQ(jobs, 1);
    EXPECT_TRUE(printedLines().contains("Total: $600.00 100%")); // alone, active only

    // Selecting every dependent adds Bob's $300 to Ann's $600 for $900. The list follows picker
    // order, Al (2) before Bob (1).
    w->picker->selectAllDependents();
    w->cmdPrint->click();
    EXPECT_EQ(w->lastOptions().dependents, QList<int>({2, 1}));
    EXPECT_TRUE(printedLines().contains("Total: $900.00 100%"));
    EXPECT_TRUE(printedLines().contains("Bob Adams"));
}

TEST_F(AssetAllocationWindowTest, FailedCombinedRunShowsTheErrorAndStaysUsable)
{
    const auto w = window<CombinedAssetAllocationWindow>();
    w->show();
    // Removing the annuity file and refreshing makes the next combined run fail while reading it.
    // The failure must reach errors exactly once and leave the window open.
    ASSERT_TRUE(QFile::remove(dirs.DataDir + "/Annuity.DB"));
    db().refresh();
    w->cmdPrint->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Annuity", Qt::CaseInsensitive)) << errors[0].toStdString();
    EXPECT_TRUE(w->isVisible());

    errors.clear();
    // With chkFann cleared, the run no longer fails and prints a $600 total.
    w->chkFann->setChecked(false);
    w->cmdPrint->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(printedLines().contains("Total: $600.00 100%"));
}

TEST_F(AssetAllocationWindowTest, GraphOptionsPreviewTheLastRunAndAreKept)
{
    {
        const auto w = window<AssetAllocationWindow>();
        w->show();
        // Opened before any run, the dialog gets no names or percents, hence " = ". After printing
        // Ann, her $200 bond and $600 growth funds give 25.00% and 75.00% of $800.
        w->cmdGraphModify->click();
        w->picker->clientGrid()->selectRow(1); // Adams, Ann
        w->cmdPrint->click();
        w->cmdGraphModify->click();
        EXPECT_EQ(dialogs, QStringList({" = ", "Bonds|Growth = 25.00|75.00"}));
        EXPECT_EQ(w->graphOptions.chartType, 3);
        ASSERT_EQ(w->strChart.size(), 10);
        EXPECT_EQ(w->strChart[0], "3");
        w->chkVann->setChecked(false);
        // Closing stores the options and box states in the plain edition's section. The next plain
        // window reads back chart type 3 and the cleared chkVann box, but no class names from a
        // last run.
        w->close();
    }
    const auto again = window<AssetAllocationWindow>();
    again->show();
    EXPECT_EQ(again->graphOptions.chartType, 3);
    EXPECT_FALSE(again->chkVann->isChecked());
    EXPECT_TRUE(again->chkOAssets->isChecked());
    EXPECT_EQ(again->lastRun().classNames, QStringList());
    // The other edition keeps its own section.
    const auto joint = window<CombinedAssetAllocationWindow>();
    joint->show();
    // The combined window still opens with chart type 1 and chkVann checked, because only the
    // plain section was written.
    EXPECT_EQ(joint->graphOptions.chartType, 1);
    EXPECT_TRUE(joint->chkVann->isChecked());
}

TEST_F(AssetAllocationWindowTest, ClosingDropsTheHoldingsTable)
{
    const auto w = window<AssetAllocationWindow>();
    w->show();
    // Printing creates the rTemp scratch table, and closing the window must drop it.
    w->cmdPrint->click();
    ASSERT_TRUE(ScratchTable::exists(db(), "rTemp"));
    w->close();
    EXPECT_FALSE(ScratchTable::exists(db(), "rTemp"));
}

TEST_F(AssetAllocationWindowTest, CatalogueOpensBothWindows)
{
    // The catalogue can create the two windows only after registerReportWindows. Each widget must
    // be of the right class and carry its catalogue caption as its title.
    registerReportWindows();
    const ReportCatalogue& catalogue = ReportCatalogue::instance();
    std::unique_ptr<QWidget> plain(catalogue.create(ReportIds::AssetAllocation));
    std::unique_ptr<QWidget> joint(catalogue.create(ReportIds::CombinedAssetAllocation));
    EXPECT_NE(qobject_cast<AssetAllocationWindow*>(plain.get()), nullptr);
    EXPECT_NE(qobject_cast<CombinedAssetAllocationWindow*>(joint.get()), nullptr);
    EXPECT_EQ(plain->windowTitle(), catalogue.find(ReportIds::AssetAllocation)->caption);
    EXPECT_EQ(joint->windowTitle(), catalogue.find(ReportIds::CombinedAssetAllocation)->caption);
}
