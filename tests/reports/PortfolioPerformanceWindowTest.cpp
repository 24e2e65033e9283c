/*
 * Drives the Portfolio Performance options window as a user would. Tests build the window, mark
 * rows in its client picker, set dates and the percent-change choice, and click Print. They then
 * check the job count, the printed document, the options handed to the report, error boxes,
 * warnings and saved settings. SetUp routes the window services' warning and about lists into the
 * fixture so tests can read them directly.
 */
#include "PortfolioPerformanceFixture.h"

#include "app/ReportCatalogue.h"
#include "app/ReportWindows.h"
#include "output/SettingsStore.h"
#include "reports/portfolio-performance/PortfolioPerformanceWindow.h"
#include "support/WindowServices.h"
#include "ui/ClientPicker.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

class PortfolioPerformanceWindowTest : public PortfolioPerformanceFixture,
                                       protected WindowServices {
protected:
    void SetUp() override
    {
        // The base fixture runs first, since the database is built on its dirs.
        PortfolioPerformanceFixture::SetUp();
        database = std::make_unique<ClientDatabase>(dirs);
        install(*database, root, landscape());
        ReportWindow::Services& s = ReportWindow::services();
        s.warningList = &warnings;
        s.aboutReportLines = &about;
        // Client 2's only holding has no class, so printing client 2 raises one warning.
        write(DemoTable::Stock,
            {stock(1, 1, "Growth", "Ann Fund", 100), stock(2, 1, "", "Carl Unclassified", 50),
                stock(3, 1, "Growth", "Dana Fund", 300)});
    }
    std::unique_ptr<PortfolioPerformanceWindow> window()
    {
        auto w = std::make_unique<PortfolioPerformanceWindow>();
        // Refusals land in boxes instead of a dialog, so tests can read their text.
        w->errorBox = [this](const QString& text) { boxes << text; };
        return w;
    }
    // Marks the grid rows of these client IDs (the grid is in name order).
    static void mark(PortfolioPerformanceWindow& w, const QList<int>& ids)
    {
        // Earlier marks are cleared first; the order of ids has no effect, as rows are taken in
        // grid order.
        w.picker->deselectAll();
        auto* grid = w.picker->clientGrid();
        for (int row = 0; row < w.picker->rowCount(); ++row)
            if (ids.contains(w.picker->clientAt(row).ClientID))
                grid->selectionModel()->select(grid->model()->index(row, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QStringList about;
    QStringList boxes;
};

TEST_F(PortfolioPerformanceWindowTest, OpensWithItsControlsAndHandsOverTheAboutText)
{
    const auto w = window();
    EXPECT_EQ(w->windowTitle(), "Portfolio Performance");
    // Building the window hands its about text to the services list.
    EXPECT_EQ(about, QStringList({portfolioperformance::AboutText}));
    EXPECT_FALSE(w->infoIcon()->isHidden());
    EXPECT_TRUE(w->warningIcon()->isHidden());
    EXPECT_EQ(w->statusPanel(1)->text(), "Portfolio Performance [Brenvox Software]");
    EXPECT_EQ(w->dateStart->date(), QDate::currentDate());
    EXPECT_EQ(w->dateEnd->date(), QDate::currentDate());
    EXPECT_EQ(w->grpPercentChange->title(), "Percent Change");
    // Button 0 is checked by default; button 1 maps to PercentChange::BalanceHistory, as the
    // printing test shows.
    EXPECT_EQ(w->percentGroup->checkedId(), 0);
    EXPECT_EQ(w->percentGroup->button(1)->text(), "Use Balance History");
    EXPECT_EQ(w->settingsSection(), "Portfolio Performance");
    ASSERT_NE(w->picker, nullptr);
    // All three clients are listed, including the one whose only holding is unclassified.
    EXPECT_EQ(w->picker->rowCount(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(PortfolioPerformanceWindowTest, NoSelectedRowIsRefusedWithTheErrorBox)
{
    const auto w = window();
    w->picker->deselectAll();
    w->cmdPrint->click();
    // No job starts when nothing is marked; the refusal goes to the error box only.
    EXPECT_EQ(jobs, 0);
    EXPECT_EQ(boxes, QStringList({"Please select a client to report on."}));
}

TEST_F(PortfolioPerformanceWindowTest, ReversedPeriodIsRefused)
{
    const auto w = window();
    mark(*w, {1});
    w->dateStart->setDate(QDate(2026, 3, 31));
    w->dateEnd->setDate(QDate(2026, 1, 1));
    w->cmdPrint->click();
    EXPECT_EQ(jobs, 0);
    EXPECT_EQ(boxes, QStringList({portfolioperformance::ReversedPeriod}));
}

TEST_F(PortfolioPerformanceWindowTest, PrintsTheMarkedPeopleAndShowsTheWarningIconOnlyAfterWarnings)
{
    const auto w = window();
    w->dateStart->setDate(QDate(2026, 1, 1));
    w->dateEnd->setDate(QDate(2026, 3, 31));
    w->percentGroup->button(1)->setChecked(true);
    mark(*w, {3, 2});
    w->cmdPrint->click();
    // A single job prints both marked clients.
    ASSERT_EQ(jobs, 1) << errors.join("\n").toStdString();
    // Grid order (by name): Baker, then Cole.
    EXPECT_EQ(w->lastOptions().clients, (QList<ClientKey> {{2, 0}, {3, 0}}));
    EXPECT_EQ(w->lastOptions().percentChange, PercentChange::BalanceHistory);
    // One section per client, with client 3 on page 2.
    EXPECT_EQ(printed.pageCount(), 2);
    EXPECT_NE(printed.findText(2, "Dana Cole"), nullptr);
    EXPECT_EQ(warnings,
        QStringList({"Investment class unassigned for Baker, Carl Account Number: S1\r\n"}));
    EXPECT_FALSE(w->warningIcon()->isHidden());

    mark(*w, {1});
    w->cmdPrint->click();
    EXPECT_EQ(jobs, 2);
    // Warnings from the earlier print are gone, and the icon hides again once a print raises none.
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_TRUE(w->warningIcon()->isHidden());
}

TEST_F(PortfolioPerformanceWindowTest, SettingsAreKeptBetweenOpenings)
{
    {
        // This scope destroys the first window before the second opens, so the second can only get
        // its values from saved settings.
        const auto w = window();
        w->show();
        w->dateStart->setDate(QDate(2025, 12, 31));
        w->dateEnd->setDate(QDate(2026, 3, 31));
        w->percentGroup->button(1)->setChecked(true);
        w->picker->setSearchMode(ClientPicker::SearchMode::ClientID);
        w->close();
    }
    const auto w = window();
    w->show();
    EXPECT_EQ(w->dateStart->date(), QDate(2025, 12, 31));
    EXPECT_EQ(w->dateEnd->date(), QDate(2026, 3, 31));
    EXPECT_EQ(w->percentGroup->checkedId(), 1);
    EXPECT_EQ(w->picker->searchMode(), ClientPicker::SearchMode::ClientID);
    SettingsStore store;
    // The start date is stored as text in MM/dd/yyyy form under the window's section.
    EXPECT_EQ(store.readText("Portfolio Performance", "dateStart.Text", ""), "12/31/2025");
    w->close();
}

TEST_F(PortfolioPerformanceWindowTest, TheCatalogueOpensThisWindow)
{
    // Windows must be registered before the catalogue can create one by id.
    registerReportWindows();
    std::unique_ptr<QWidget> opened(
        ReportCatalogue::instance().create(ReportIds::PortfolioPerformance));
    EXPECT_NE(dynamic_cast<PortfolioPerformanceWindow*>(opened.get()), nullptr);
}

TEST_F(PortfolioPerformanceWindowTest, ShowingMarksTheCurrentRow)
{
    const auto w = window();
    w->show();
    // Showing the window marks the first row in name order, client 1.
    EXPECT_EQ(w->picker->selectedClients(), (QList<ClientKey> {{1, 0}}));
    w->close();
}
