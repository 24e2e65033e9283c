/*
 * Drives the custom summary A window over the fixture's demo clients, with the shared report
 * services redirected for each test. The database service points at a fresh ClientDatabase.
 * Printing renders the window's printReport onto a landscape letter canvas and keeps the document.
 * Error reports are gathered into a list. Each test builds its window through window(), which also
 * captures the window's own error boxes, then works the picker, agent filter, tag boxes or print
 * button and checks the listed client IDs, the boxes and the printed pages. SetUp copies the
 * services before replacing them, and TearDown writes that copy back, so the hooks do not outlive
 * the test.
 */
#include "CustomSummaryAFixture.h"

#include "app/ReportCatalogue.h"
#include "app/ReportWindows.h"
#include "reports/custom-summary-a/CustomSummaryAWindow.h"
#include "reports/fund-compare/FundCompareWindow.h"
#include "ui/ClientPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

class CustomSummaryAWindowTest : public CustomSummaryAFixture {
protected:
    void SetUp() override
    {
        CustomSummaryAFixture::SetUp();
        // Set before any window exists and unset in TearDown, so the config directory lies inside
        // this test's root.
        qputenv("MERIVANE_CONFIG_DIR", root.filePath("config").toUtf8());
        // The whole Services value is copied before any field changes, so TearDown can restore it
        // in one assignment.
        saved = ReportWindow::services();
        // The fixture owns the database through the unique_ptr while the services only hold the
        // raw pointer, so it must outlive every window the test makes.
        database = std::make_unique<ClientDatabase>(dirs);
        ReportWindow::Services& s = ReportWindow::services();
        s.database = database.get();
        // runJob replaces the real print job: it brackets printReport with beginReport and
        // endReport on a landscape letter page and keeps the document in printed.
        s.runJob = [this](ReportWindow& w) {
            PageCanvas page(PaperSize::Letter, Orientation::Landscape);
            page.beginReport();
            w.printReport(page);
            page.endReport();
            printed = page.takeDocument();
        };
        // Errors go into errors instead of a dialog, so a test can assert that none occurred.
        s.showError = [this](QWidget*, const QString& text) { errors << text; };
    }
    void TearDown() override
    {
        ReportWindow::services() = saved;
        qunsetenv("MERIVANE_CONFIG_DIR");
    }
    std::unique_ptr<CustomSummaryAWindow> window()
    {
        auto w = std::make_unique<CustomSummaryAWindow>();
        // errorBox is replaced so the window's message boxes land in boxes instead of blocking the
        // test.
        w->errorBox = [this](const QString& text) { boxes << text; };
        return w;
    }
    // Reads the picker row by row, so the result is the client IDs in displayed order, for example
    // {1, 2, 3} with no filter.
    static QList<int> ids(const CustomSummaryAWindow& w)
    {
        QList<int> out;
        for (int row = 0; row < w.picker->rowCount(); ++row)
            out << w.picker->clientAt(row).ClientID;
        return out;
    }

    ReportWindow::Services saved;
    QStringList boxes, errors;
    // printed stays empty until runJob runs, so EXPECT_FALSE(printed) shows that nothing was sent
    // to print.
    std::optional<PageDocument> printed;
};

// Primary clients only, in name order, with the agent filter on (the name,
// quote and all, is bound) and off again.
TEST_F(CustomSummaryAWindowTest, AgentFilterKeepsNameOrder)
{
    auto w = window();
    EXPECT_EQ(ids(*w), QList<int>({1, 2, 3}));
    EXPECT_FALSE(w->chkEnableAgent->isChecked());
    // Two agents are offered. Choosing one has no effect until the check box turns the filter on.
    ASSERT_EQ(w->cboRep->count(), 2);
    w->cboRep->setCurrentText("Mary Jones");
    EXPECT_EQ(ids(*w), QList<int>({1, 2, 3})); // the filter is off
    w->chkEnableAgent->setChecked(true);
    EXPECT_EQ(ids(*w), QList<int>({1, 3}));
    w->cboRep->setCurrentText("Paul O\"Neil");
    EXPECT_EQ(ids(*w), QList<int>({2}));
    // Turning the check off brings back all three clients, still in name order.
    w->chkEnableAgent->setChecked(false);
    EXPECT_EQ(ids(*w), QList<int>({1, 2, 3}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CustomSummaryAWindowTest, PrintsTheMarkedClientsInListOrder)
{
    auto w = window();
    // With no row marked, printing only shows the NoClient box and runs no job.
    w->cmdPrintClick();
    EXPECT_EQ(boxes, QStringList {customsummarya::NoClient});
    EXPECT_FALSE(printed);

    // Marked Cole first, then Adams: the list order wins.
    QItemSelectionModel* sel = w->picker->clientGrid()->selectionModel();
    auto* model = w->picker->clientGrid()->model();
    sel->select(model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->cmdPrintClick();
    ASSERT_TRUE(printed);
    // Each marked client gets one page, so two marks give two pages.
    ASSERT_EQ(printed->pageCount(), 2);
    EXPECT_NE(printed->findText(1, "Client Name: Adams, Ann"), nullptr);
    EXPECT_NE(printed->findText(2, "Client Name: Cole, Dana"), nullptr);
}

// The tag boxes filter the marked clients as on the other client reports.
TEST_F(CustomSummaryAWindowTest, TagBoxesFilterTheMarkedClients)
{
    QVariantMap ann = person(1, 0, "Adams, Ann", "Mary Jones", "1"),
                carl = person(2, 0, "Baker, Carl", "Mary Jones", "2"),
                dana = person(3, 0, "Cole, Dana", "Mary Jones", "3");
    ann["Tag"] = "VIP,Retired";
    carl["Tag"] = "VIP";
    // The client table is rewritten with tags, and a new ClientDatabase is installed afterwards so
    // the window reads the tagged rows.
    write(DemoTable::LClient, {ann, carl, dana});
    database = std::make_unique<ClientDatabase>(dirs);
    ReportWindow::services().database = database.get();
    auto w = window();
    w->picker->selectAll();
    EXPECT_EQ(w->currentOptions().clients.size(), 3);
    // "vip" matches "VIP", so the include test ignores case. Excluding "Retired" drops client 1,
    // and client 3 has no tag, which leaves only {2, 0}.
    w->picker->includeTagBox()->setText("vip");
    w->picker->excludeTagBox()->setText("Retired");
    EXPECT_EQ(w->currentOptions().clients, QList<ClientKey>({{2, 0}}));
    // No client carries this tag, so the filter removes every marked client and printing behaves
    // as if none were marked.
    w->picker->includeTagBox()->setText("Nobody");
    w->cmdPrintClick();
    EXPECT_EQ(boxes, QStringList {customsummarya::NoClient});
    EXPECT_FALSE(printed);
}

TEST_F(CustomSummaryAWindowTest, ReplacesItsPlaceholder)
{
    // Fills the catalogue so each report id creates its concrete window type.
    registerReportWindows();
    std::unique_ptr<QWidget> w(ReportCatalogue::instance().create(ReportIds::CustomSummaryA));
    EXPECT_NE(dynamic_cast<CustomSummaryAWindow*>(w.get()), nullptr);
    std::unique_ptr<QWidget> f(ReportCatalogue::instance().create(ReportIds::FundCompare));
    EXPECT_NE(dynamic_cast<FundCompareWindow*>(f.get()), nullptr);
}
