/*
 * Drives the check receipts and disbursement blotter window through the shared window fixture. The
 * tests check the defaults a fresh window opens with, which choices survive closing and reopening,
 * and how printing reacts to a missing agent and an empty company selection. Each test builds the
 * window with ChecksWindow::create and shows it before reading its controls. The second test opens
 * two windows one after the other, so whatever it expects to carry over must outlive the first
 * window object.
 */
#include "BlotterWindowFixture.h"

#include "compliance/ChecksWindow.h"
#include "output/FontRole.h"
#include "ui/MultiSelectGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {

using ChecksWindowTest = BlotterWindowFixture;

TEST_F(ChecksWindowTest, OpensWithEverythingSelectedAndTheCurrentYear)
{
    // The unique_ptr owns the created window, so it is deleted when the test ends.
    std::unique_ptr<ChecksWindow> w(ChecksWindow::create());
    w->show();
    EXPECT_EQ(w->windowTitle(), "Check Receipts and Disbursement Blotter");
    EXPECT_EQ(w->statusPanel(1)->text(), checks::StatusText);
    EXPECT_EQ(w->gridClients->selectedTexts().size(), 3);
    ASSERT_NE(w->companyGrid, nullptr);
    // Every company row is selected; the next check keeps this from passing on an empty grid.
    EXPECT_EQ(w->companyGrid->selectedTexts().size(), w->companyGrid->rows());
    EXPECT_GT(w->companyGrid->rows(), 0);
    for (QCheckBox* c : {w->chkStocks, w->chkvann, w->chkVLife, w->chkAnnuities, w->chkPolicies})
        EXPECT_TRUE(c->isChecked()) << c->text().toStdString();
    EXPECT_EQ(w->cboSort->currentText(), "Date Received");
    EXPECT_EQ(w->cboColor->currentText(), "Yellow");
    const int year = QDate::currentDate().year();
    EXPECT_EQ(w->dateStart->date(), QDate(year, 1, 1));
    EXPECT_EQ(w->dateEnd->date(), QDate(year, 12, 31));
}

TEST_F(ChecksWindowTest, KeepsKindsFontsAndColourButNotDatesOrSort)
{
    {
        std::unique_ptr<ChecksWindow> w(ChecksWindow::create());
        w->show();
        w->chkPolicies->setChecked(false);
        w->cboColor->setCurrentIndex(1); // Aqua
        w->cboSort->setCurrentIndex(2);
        w->dateStart->setDate(QDate(2020, 5, 5));
        // Font setting 0 is the one cmdChangeFontClick changes; the chooseFont hook answers it
        // with 15 pt Courier New.
        w->cboFSettings->setCurrentIndex(0);
        ComplianceHooks::current().chooseFont = [](QWidget*, const QFont&) {
            QFont f(QStringLiteral("Courier New"));
            f.setPointSizeF(15);
            return std::optional<QFont>(f);
        };
        w->cmdChangeFontClick();
        w->close();
        // Ownership is given up after close, so the pointer does not delete the closed window when
        // the block ends.
        w.release();
    }
    std::unique_ptr<ChecksWindow> w(ChecksWindow::create());
    w->show();
    EXPECT_FALSE(w->chkPolicies->isChecked());
    EXPECT_TRUE(w->chkAnnuities->isChecked());
    EXPECT_EQ(w->cboColor->currentText(), "Aqua");
    // Sort order and start date fall back to their defaults, while the unticked kind, the colour
    // and the font carry over.
    EXPECT_EQ(w->cboSort->currentText(), "Date Received");
    EXPECT_EQ(w->dateStart->date(), QDate(QDate::currentDate().year(), 1, 1));
    // Compliance list role 0 holds the 15 pt size chosen in the first window.
    EXPECT_EQ(w->fonts().font(FontRoles::complianceListRole(0)).size, 15);
}

TEST_F(ChecksWindowTest, PrintsWithTheChosenSortAndAgent)
{
    std::unique_ptr<ChecksWindow> w(ChecksWindow::create());
    w->show();
    w->cmdPrint->click();
    // Printing without an agent only adds this message; the job count checked below shows that
    // nothing was printed.
    EXPECT_EQ(information, QStringList {"Please select an agent to report on"});
    w->cboRep->setCurrentIndex(0);
    w->cboSort->setCurrentIndex(2);
    // Sort index 2 maps to CheckSort::SentTo in the options the window builds.
    EXPECT_EQ(w->options().sort, CheckSort::SentTo);
    w->cmdCompanyUnSelectAll->click();
    w->cmdPrint->click();
    // Only the second click produces a job, because the first one stopped at the agent check.
    ASSERT_EQ(jobs, 1);
    EXPECT_TRUE(w->SelectedCompanies.isEmpty());
    // With no companies selected, the five ticked kinds each print their own "No Items Found".
    EXPECT_EQ(printed.textLines(1).join("\n").count("No Items Found"), 5);
}

} // namespace
