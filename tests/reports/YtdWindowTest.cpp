/*
 * Tests the year-to-date report window by driving its widgets directly, with the shared report
 * services redirected into the fixture. SetUp saves the global services and installs recorders:
 * runJob counts each job and prints it straight into a fresh PageCanvas, keeping the document in
 * printed, and showError collects messages in errors. window() builds a window whose information
 * box and product dialog hooks record their calls instead of showing anything. The product dialog
 * answers from dialogAnswer and dialogChoice, so a test decides whether a print goes ahead by
 * setting those before clicking Print. TearDown puts the saved services back.
 */
#include "YtdFixture.h"

#include "core/AppLists.h"
#include "core/MonthName.h"
#include "output/SettingsStore.h"
#include "reports/ytd/YtdWindow.h"
#include "ui/ClientPicker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

class YtdWindowTest : public YtdFixture {
protected:
    void SetUp() override
    {
        YtdFixture::SetUp();
        // Points the settings store at a config folder under the test's temporary root, so
        // settings the window saves stay inside the test's own directory.
        qputenv("MERIVANE_CONFIG_DIR", root.filePath("config").toUtf8());
        // Copied before anything below overwrites the global services, so TearDown can restore
        // exactly what was there.
        saved = ReportWindow::services();
        ReportWindow::Services& s = ReportWindow::services();
        s.database = &db();
        s.disclaimerLines = &disclaimer;
        // Prints synchronously into a new canvas, so by the time click() returns, jobs and printed
        // already reflect the run.
        s.runJob = [this](ReportWindow& w) {
            ++jobs;
            PageCanvas page;
            page.beginReport();
            w.printReport(page);
            page.endReport();
            printed = page.takeDocument();
        };
        s.showError = [this](QWidget*, const QString& text) { errors << text; };
        // The selected-products list is global and the product dialog writes it, so a choice from
        // an earlier test would otherwise carry over.
        appLists().SelectedProducts.clear();
        // Two holdings; the print test checks that with the product choice {"1"} only Acme Funds
        // is printed.
        write(DemoTable::Stock, {stock(1, 1, "Acme Funds", 1500), stock(1, 2, "Bolt", 10)});
    }
    void TearDown() override
    {
        ReportWindow::services() = saved;
        qunsetenv("MERIVANE_CONFIG_DIR");
    }

    std::unique_ptr<YtdWindow> window()
    {
        auto w = std::make_unique<YtdWindow>();
        w->informationBox = [this](const QString& text) { information << text; };
        // Records each call as "family client/dependent": family 0 for client 1, dependent 0 gives
        // "0 1/0". A false answer acts as a cancel and leaves the selection untouched; otherwise
        // the chosen products become the global selection.
        w->productDialog = [this](ProductFamily family, const ClientKey& client) {
            dialogs << QString("%1 %2/%3")
                           .arg(int(family))
                           .arg(client.ClientID)
                           .arg(client.DependentID);
            if (!dialogAnswer)
                return false;
            appLists().SelectedProducts = dialogChoice;
            return true;
        };
        return w;
    }

    ReportWindow::Services saved;
    QStringList disclaimer = {"Values are not guaranteed."};
    int jobs = 0;
    PageDocument printed;
    QStringList errors, information, dialogs;
    // By default the dialog accepts, with an empty choice, so a test that wants a print must set
    // dialogChoice.
    bool dialogAnswer = true;
    QStringList dialogChoice;
};

TEST_F(YtdWindowTest, OpensWithTodaysMonthAndYearAndDefaults)
{
    const auto w = window();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(w->windowTitle(), "Year to Date Report");
    EXPECT_EQ(w->prodGroup->checkedId(), 0);
    EXPECT_EQ(w->prodGroup->button(3)->text(), "Variable Life");
    for (QCheckBox* box : {w->chkBalHst, w->chkGraph, w->chkYearBalHst, w->chkYearGraph})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(w->cboMonth->currentText(), monthName(today.month()));
    EXPECT_EQ(w->cboYear->itemText(0), "1997");
    EXPECT_EQ(w->cboYear->itemText(w->cboYear->count() - 1), QString::number(today.year() + 1));
    EXPECT_EQ(w->cboYear->currentText(), QString::number(today.year()));
    EXPECT_EQ(w->cboYearFrom->itemText(0), "1985");
    EXPECT_EQ(w->cboYearFrom->currentText(), QString::number(today.year() - 8));
    EXPECT_EQ(w->cboYearTo->currentText(), QString::number(today.year()));
    EXPECT_FALSE(w->cmdGOpts->isEnabled());
    EXPECT_EQ(w->cmdGOpts->text(), "&Graph Options");
    EXPECT_TRUE(w->cmdEmail->isHidden());
    EXPECT_EQ(w->statusVariant(), StatusHookVariant::YearToDate);
    EXPECT_EQ(w->settingsSection(), "Year To Date Report");
    ASSERT_NE(w->picker, nullptr);
    EXPECT_EQ(w->picker->currentClient(), (ClientKey {1, 0}));
}

// yearList(from, to) runs from `from` to one past `to`: (1997, 2000) gives five years, and (1985,
// 2031) gives 2032 − 1985 + 1 = 48. When `to` is before `from`, only `from` is listed.
TEST_F(YtdWindowTest, YearListsReachOneYearPastToday)
{
    EXPECT_EQ(
        YtdWindow::yearList(1997, 2000), QStringList({"1997", "1998", "1999", "2000", "2001"}));
    EXPECT_EQ(YtdWindow::yearList(1985, 2031).size(), 2032 - 1985 + 1);
    EXPECT_EQ(YtdWindow::yearList(1997, 1990), QStringList({"1997"}));
}

// Three cases: a cancelled dialog runs nothing and says nothing; an accepted but empty choice
// shows the information message and runs nothing; a choice of "1" runs one job.
TEST_F(YtdWindowTest, ProductChoiceDecidesWhetherTheJobRuns)
{
    struct Case {
        bool answer;
        QStringList choice;
        int jobs;
        QStringList information;
    };
    for (const Case& c : {Case {false, {"1"}, 0, {}},
             Case {true, {}, 0, {"You must select at least one product to report on."}},
             Case {true, {"1"}, 1, {}}}) {
        const auto w = window();
        // With product button 0 checked and the picker on client 1/0, every case expects the
        // single dialog call "0 1/0".
        w->prodGroup->button(0)->setChecked(true);
        dialogAnswer = c.answer;
        dialogChoice = c.choice;
        // The counters are fixture members shared by all iterations, so each case resets them
        // before clicking.
        jobs = 0;
        information.clear();
        dialogs.clear();
        w->cmdPrint->click();
        EXPECT_EQ(dialogs, QStringList({"0 1/0"}));
        EXPECT_EQ(jobs, c.jobs) << c.answer;
        EXPECT_EQ(information, c.information);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(YtdWindowTest, PrintsTheChosenHoldingsAndEnablesGraphOptions)
{
    const auto w = window();
    // Combo indexes count from 0, so index 2 reaches the options as month 3.
    w->cboMonth->setCurrentIndex(2);
    w->cboYear->setCurrentText("2025");
    w->chkYearGraph->setChecked(false);
    dialogChoice = {"1"};
    w->cmdPrint->click();
    ASSERT_EQ(jobs, 1) << errors.join("\n").toStdString();
    EXPECT_NE(printed.findText(1, "Ann Adams"), nullptr);
    EXPECT_NE(printed.findText(1, "Acme Funds"), nullptr);
    EXPECT_EQ(printed.findText(1, "Bolt"), nullptr);
    EXPECT_EQ(w->lastOptions().month, 3);
    EXPECT_EQ(w->lastOptions().year, 2025);
    EXPECT_FALSE(w->lastOptions().yearGraph);
    // Graph Options starts disabled and is expected to be enabled once a report has been printed.
    EXPECT_TRUE(w->cmdGOpts->isEnabled());

    QStringList figures;
    w->lineOptionsDialog = [&](const QStringList& f) { figures = f; };
    w->cmdGOpts->click();
    EXPECT_EQ(figures.size(), 12);
}

TEST_F(YtdWindowTest, SettingsAreKeptBetweenOpenings)
{
    {
        const auto w = window();
        // Relies on close() storing the choices and on the next show() reading them back from the
        // config folder set in SetUp.
        w->show();
        w->prodGroup->button(2)->setChecked(true);
        w->chkGraph->setChecked(false);
        w->chkYearBalHst->setChecked(false);
        w->cboMonth->setCurrentIndex(0);
        w->close();
    }
    const auto w = window();
    w->show();
    EXPECT_EQ(w->prodGroup->checkedId(), 2);
    EXPECT_FALSE(w->chkGraph->isChecked());
    EXPECT_FALSE(w->chkYearBalHst->isChecked());
    EXPECT_TRUE(w->chkBalHst->isChecked());
    // Month and year are not kept: today's again.
    EXPECT_EQ(w->cboMonth->currentIndex(), QDate::currentDate().month() - 1);
    w->close();
}
