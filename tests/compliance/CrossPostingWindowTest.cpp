/*
 * Checks that the cross posting window opens with only clients selected and stocks chosen, shows
 * its About text, and prints the kind picked by radio button. The first print, with no product
 * types or companies selected, yields no stock rows. After everything is selected and variable
 * life is chosen, the next print holds VL rows only.
 */
#include "BlotterWindowFixture.h"

#include "compliance/CrossPostingWindow.h"
#include "ui/MultiSelectGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using CrossPostingWindowTest = BlotterWindowFixture;

TEST_F(CrossPostingWindowTest, OpensWithClientsOnlySelectedAndPrintsTheChosenKind)
{
    std::unique_ptr<CrossPostingWindow> w(CrossPostingWindow::create());
    EXPECT_EQ(w->windowTitle(), "Cross Posting Report");
    EXPECT_EQ(w->gridClients->selectedTexts().size(), 3);
    EXPECT_TRUE(w->prodGrid->selectedTexts().isEmpty());
    ASSERT_NE(w->companyGrid, nullptr);
    EXPECT_TRUE(w->companyGrid->selectedTexts().isEmpty());
    EXPECT_TRUE(w->rbStocks->isChecked());
    // The fixture records the About text the window shows when it is created.
    EXPECT_EQ(about, QStringList {crossposting::About});

    w->cboRep->setCurrentIndex(0);
    w->dateStart->setDate(QDate(2026, 1, 1));
    w->dateEnd->setDate(QDate(2026, 12, 31));
    w->cmdPrint->click();
    // With an agent chosen, the click produces exactly one job even though no product type or
    // company is selected.
    ASSERT_EQ(jobs, 1);
    EXPECT_FALSE(printed.textLines(1).join("\n").contains("S-100")); // nothing chosen yet
    w->cmdProductSelectAll->click();
    w->cmdCompanySelectAll->click();
    w->rbVLife->setChecked(true);
    // The kind radio buttons are exclusive, so choosing variable life unchecks stocks.
    EXPECT_FALSE(w->rbStocks->isChecked());
    w->cmdPrint->click();
    const QString all = printed.textLines(1).join("\n");
    EXPECT_TRUE(all.contains("VL-1")) << all.toStdString();
    EXPECT_FALSE(all.contains("S-100"));
    EXPECT_FALSE(all.contains("VA-1"));
}

} // namespace
