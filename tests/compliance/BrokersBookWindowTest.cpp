/*
 * Tests the Broker's Book window through BlotterWindowFixture: its title, its initial client grid
 * and dates, the about text it hands over, the message shown when no agent is chosen, what
 * printing prints for the selected clients and product flags, and which settings a new window
 * restores.
 */
#include "BlotterWindowFixture.h"

#include "compliance/BrokersBookWindow.h"
#include "ui/MultiSelectGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {

class BrokersBookWindowTest : public BlotterWindowFixture {
protected:
    std::unique_ptr<BrokersBookWindow> window()
    {
        return std::unique_ptr<BrokersBookWindow>(BrokersBookWindow::create());
    }
};

TEST_F(BrokersBookWindowTest, OpensWithNoClientSelectedAndHandsOverItsAboutText)
{
    // A prior value proves the window replaces the about lines rather than appending to them.
    about = {"an older text"};
    auto w = window();
    EXPECT_EQ(w->windowTitle(), "Broker's Book");
    EXPECT_TRUE(w->gridClients->selectedTexts().isEmpty());
    EXPECT_EQ(w->gridClients->rows(), 3);
    EXPECT_EQ(about, QStringList {brokersbook::About});
    // A new user's range is the previous calendar month, as on every blotter.
    const auto [first, last] = previousCalendarMonth(QDate::currentDate());
    EXPECT_EQ(w->dateStart->date(), first);
    EXPECT_EQ(w->dateEnd->date(), last);
    EXPECT_EQ(w->cmdClientUnSelectAll->text(), "&Deselect All");
    EXPECT_EQ(w->statusPanel(1)->text(), brokersbook::StatusText);
    // This blotter has no company grid, unlike the check blotter.
    EXPECT_EQ(w->companyGrid, nullptr);
}

TEST_F(BrokersBookWindowTest, AFreshWindowPrintsOnlyHeadings)
{
    auto w = window();
    // Without an agent, the window only shows a message and starts no job.
    w->cmdPrint->click();
    EXPECT_EQ(jobs, 0);
    EXPECT_EQ(information, QStringList {"Please select an agent to report on"});
    w->cboRep->setCurrentIndex(0);
    w->dateStart->setDate(QDate(2026, 1, 1));
    w->dateEnd->setDate(QDate(2026, 12, 31));
    w->cmdPrint->click();
    ASSERT_EQ(jobs, 1);
    // With no client selected, only headings print; the demo rows stay out.
    QString all = printed.textLines(1).join("\n");
    EXPECT_TRUE(all.contains("Stocks / Mutual Funds"));
    EXPECT_FALSE(all.contains("S-100"));
    // Row 1 is Adams, Ann; clearing Variable Life drops that section's heading too.
    w->gridClients->setRowSelected(1, true); // Adams, Ann
    w->chkVLife->setChecked(false);
    w->cmdPrint->click();
    all = printed.textLines(1).join("\n");
    EXPECT_TRUE(all.contains("S-100")) << all.toStdString();
    EXPECT_TRUE(all.contains("VA-1"));
    EXPECT_FALSE(all.contains("S-200"));
    EXPECT_FALSE(all.contains("Variable Life"));
}

// The first window is closed to store its settings; the second must restore the start date and
// product boxes but not the client selection.
TEST_F(BrokersBookWindowTest, KeepsProductKindsAndDates)
{
    {
        auto w = window();
        w->show();
        w->dateStart->setDate(QDate(2025, 2, 3));
        w->chkvann->setChecked(false);
        w->gridClients->selectAllRows();
        w->close();
        w.release();
    }
    auto w = window();
    w->show();
    EXPECT_EQ(w->dateStart->text(), "02/03/2025");
    EXPECT_FALSE(w->chkvann->isChecked());
    EXPECT_TRUE(w->chkStocks->isChecked());
    EXPECT_TRUE(w->gridClients->selectedTexts().isEmpty());
}

} // namespace
