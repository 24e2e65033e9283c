/*
 * Runs the same window tests against both variable update windows, picked by a bool test
 * parameter, with the window services installed over the fixture's database. Each test builds a
 * fresh window through window(), which routes the window's information boxes into the information
 * list, so a refusal can be checked without a dialog. A print click is judged by the jobs counter,
 * the window's lastOptions() and the window services' last printout. A separate test without a
 * parameter checks that the report catalogue creates the right window type for each report id.
 */
#include "VariableUpdateFixture.h"

#include "app/ReportCatalogue.h"
#include "app/ReportWindows.h"
#include "reports/variable-updates/VLifeUpdateWindow.h"
#include "reports/variable-updates/VannUpdateWindow.h"
#include "support/WindowServices.h"
#include "ui/ClientPicker.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

// Both update windows on the fixture's three people (grid by name: Adams,
// Baker, Cole).
class VariableUpdateWindowTest : public VariableUpdateFixture,
                                 public ::testing::WithParamInterface<bool /* life */>,
                                 protected WindowServices {
protected:
    void SetUp() override
    {
        // Base setup runs first so that the database and root it prepares exist when install()
        // hands them to the window services.
        VariableUpdateFixture::SetUp();
        install(db(), root);
    }
    // false selects the annuity window and true the life window, as the suite's name generator
    // below spells out.
    bool life() const { return GetParam(); }
    std::unique_ptr<UpdateWindow> window()
    {
        std::unique_ptr<UpdateWindow> w;
        if (life())
            w = std::make_unique<VLifeUpdateWindow>();
        else
            w = std::make_unique<VannUpdateWindow>();
        // Every message the window would show in a box is appended to information instead, so
        // tests compare exact texts in the order shown.
        w->informationBox = [this](const QString& text) { information << text; };
        return w;
    }
    QString caption() const { return life() ? "Variable Life Update" : "Variable Annuity Update"; }

    // Messages captured by informationBox; googletest builds a new fixture object for each test,
    // so the list starts empty every time.
    QStringList information;
    // The window's last printout; the fixture's own `printed` counts people.
    const PageDocument& printedDoc = WindowServices::printed;
};

TEST_P(VariableUpdateWindowTest, CaptionStatusTextAndSettingsSection)
{
    const auto w = window();
    EXPECT_EQ(w->windowTitle(), caption());
    // Status panel 1 shows the caption followed by a bracketed suffix.
    EXPECT_EQ(w->statusPanel(1)->text(), caption() + " [Brenvox Software]");
    EXPECT_EQ(w->settingsSection(), life() ? "TfrmVLifeUpdate" : "TfrmVannUpdate");
    ASSERT_NE(w->picker, nullptr);
    EXPECT_EQ(w->picker->rowCount(), 3);
    // isVisibleTo judges visibility relative to the window, so this holds even though the window
    // is never shown in this test.
    EXPECT_TRUE(w->picker->includeTagBox()->isVisibleTo(w.get()));
    EXPECT_EQ(w->cmdPrint->text(), "Print / Preview");
    EXPECT_NE(w->findChild<QPushButton*>("cmdSelectAll"), nullptr);
    // errors is the fixture's collected error list; joining it into the failure message shows what
    // went wrong.
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_P(VariableUpdateWindowTest, NoSelectedClientIsRefusedWithTheMessage)
{
    const auto w = window();
    // With nothing selected, the click is refused with exactly one message and no print job.
    w->picker->deselectAll();
    w->cmdPrintClick();
    EXPECT_EQ(jobs, 0);
    EXPECT_EQ(information, QStringList {"Please select at least one client to report on"});
    // Selected people the tag boxes all leave out: said, not an empty job.
    w->picker->selectAll();
    // The include tag matches none of the three people, so the selection is not empty but filters
    // down to nobody; the window reports this instead of starting a job.
    w->picker->includeTagBox()->setText("Nowhere");
    w->cmdPrintClick();
    EXPECT_EQ(jobs, 0);
    EXPECT_EQ(information.last(), "None of the selected clients passes the tag filter");
}

TEST_P(VariableUpdateWindowTest, SelectedRowsInGridOrderWithTheirTagsAndTheFilter)
{
    const auto w = window();
    w->picker->selectAll();
    w->picker->includeTagBox()->setText("vip");
    w->picker->excludeTagBox()->setText("West");
    // Re-ordering by client ID keeps the marks and the tags.
    w->picker->setSearchMode(ClientPicker::SearchMode::ClientID);
    // lastOptions keeps all three selected people with their own tags, and the filter texts travel
    // alongside them; the filter is applied when printing, which is why the printout has a single
    // page.
    w->cmdPrintClick();
    ASSERT_EQ(jobs, 1) << errors.join("; ").toStdString();
    const UpdateOptions& o = w->lastOptions();
    // The people stay in the new client-ID order, so the first entry is client 1/0, whose tag
    // combines both filter words.
    ASSERT_EQ(o.people.size(), 3);
    EXPECT_EQ(o.people[0].client, (ClientKey {1, 0}));
    EXPECT_EQ(o.people[0].Tag, "VIP,West");
    EXPECT_EQ(o.people[2].Tag, "vip");
    EXPECT_EQ(o.include, "vip");
    // Only Dora carries VIP without West.
    ASSERT_EQ(printedDoc.pageCount(), 1);
    EXPECT_NE(printedDoc.findText(1, "Dora Cole"), nullptr);
    EXPECT_NE(printedDoc.findText(1, caption()), nullptr);
    // The progress gauge is back at zero once the job has finished.
    EXPECT_EQ(w->gauge()->value(), 0);
    // The life window prints the broker and agent blocks in navy.
    const QColor block = life() ? QColor(0, 0, 128) : QColor(Qt::black);
    // Each block text must be on page 1 and bold; only its colour differs between the two windows.
    for (const char* text : {"Northgate Securities", "Mary Jones", "Agent / Representative"}) {
        const TextOp* t = printedDoc.findText(1, text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(printedDoc.font(t->font).color, block) << text;
        EXPECT_TRUE(printedDoc.font(t->font).bold) << text;
    }
}

TEST_P(VariableUpdateWindowTest, SearchModeAndFontsAreKept)
{
    {
        // The inner scope destroys the first window after close(), so the second window can only
        // find the search mode and font through what the first one kept when it closed.
        const auto w = window();
        w->show();
        w->picker->setSearchMode(ClientPicker::SearchMode::ClientID);
        // Copies the Body font, sets its size to 12 and writes it back, giving a value to look for
        // after reopening.
        FontSpec big = w->fonts().font(RoleName::Body);
        big.size = 12;
        w->fonts().setFont(RoleName::Body, big);
        w->close();
    }
    const auto w = window();
    w->show();
    EXPECT_EQ(w->picker->searchMode(), ClientPicker::SearchMode::ClientID);
    EXPECT_EQ(w->fonts().font(RoleName::Body).size, 12);
    // The window opens with its current row selected.
    EXPECT_EQ(w->picker->selectedClients().size(), 1);
    w->close();
}

// Runs every TEST_P twice, false for the annuity window and true for the life window; the lambda
// names the instances so a failure reads VariableAnnuity or VariableLife.
INSTANTIATE_TEST_SUITE_P(Windows, VariableUpdateWindowTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& param) {
        return param.param ? std::string("VariableLife") : std::string("VariableAnnuity");
    });

// Both windows replace their placeholders in the catalogue and keep its captions.
TEST(VariableUpdateWindowsTest, RegisteredInTheCatalogue)
{
    // The services are global, so a copy is kept and written back at the end to undo the cleared
    // database for later tests.
    ReportWindow::Services saved = ReportWindow::services();
    ReportWindow::services().database = nullptr; // the windows must cope
    registerReportWindows();
    const ReportCatalogue& catalogue = ReportCatalogue::instance();
    for (const char* id : {ReportIds::VannUpdate, ReportIds::VLifeUpdate}) {
        const ReportEntry* entry = catalogue.find(id);
        ASSERT_NE(entry, nullptr) << id;
        std::unique_ptr<QWidget> window(catalogue.create(id));
        // The id decides which concrete window type the created widget must cast to.
        const bool life = QString(id) == ReportIds::VLifeUpdate;
        EXPECT_EQ(life ? qobject_cast<VLifeUpdateWindow*>(window.get()) != nullptr
                       : qobject_cast<VannUpdateWindow*>(window.get()) != nullptr,
            true)
            << id;
        // The created window's title must equal the caption registered for its id.
        EXPECT_EQ(window->windowTitle(), entry->caption);
    }
    ReportWindow::services() = saved;
}
