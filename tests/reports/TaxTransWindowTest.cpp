/*
 * Drives the Tax Qualification and Transaction Blotter report windows through their widgets, the
 * way a user would. The catalogue test builds both windows from their report ids. The two fixtures
 * put a WindowServices over the demo data before each window is made, so that Print and Export
 * land in its job count, printed document and error list rather than on a printer. Each window
 * test sets controls and clicks a button, then checks the options the window built or the pages it
 * printed. The settings tests close one window and check what a second window, built afterwards,
 * restores.
 */
#include "TaxQualificationFixture.h"
#include "TransactionBlotterFixture.h"

#include "app/ReportCatalogue.h"
#include "app/ReportWindows.h"
#include "output/RunLog.h"
#include "reports/tax-qualification/TaxQualificationWindow.h"
#include "reports/transaction-blotter/TransactionBlotterWindow.h"
#include "support/WindowServices.h"
#include "ui/ClientPicker.h"
#include "ui/MultiSelectGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

// Marks a whole row through the grid's own selection model, as a user's click would.
void markRow(QTableView* grid, int row)
{
    // Select adds to any rows already marked instead of replacing them, and Rows widens the single
    // index to every column of the row.
    grid->selectionModel()->select(
        grid->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

TEST(TaxTransCatalogue, BothWindowsReplaceTheirPlaceholders)
{
    // The services are process-wide, so they are copied here and put back at the end; otherwise
    // the null database set below would reach later tests.
    ReportWindow::Services saved = ReportWindow::services();
    ReportWindow::services().database = nullptr; // the windows must cope
    // Registration comes before the lookups so that create() returns the real window classes,
    // which the qobject_casts below check.
    registerReportWindows();
    const ReportCatalogue& catalogue = ReportCatalogue::instance();
    // The created widgets are owned by unique_ptr, so they are deleted when the test ends.
    const std::unique_ptr<QWidget> tax(catalogue.create(ReportIds::TaxQualification));
    const std::unique_ptr<QWidget> trans(catalogue.create(ReportIds::TransactionBlotter));
    EXPECT_NE(qobject_cast<TaxQualificationWindow*>(tax.get()), nullptr);
    EXPECT_NE(qobject_cast<TransactionBlotterWindow*>(trans.get()), nullptr);
    // Each window's title must be the caption in its catalogue entry.
    EXPECT_EQ(tax->windowTitle(), catalogue.find(ReportIds::TaxQualification)->caption);
    EXPECT_EQ(trans->windowTitle(), catalogue.find(ReportIds::TransactionBlotter)->caption);
    ReportWindow::services() = saved;
}

class TaxQualificationWindowTest : public TaxQualificationFixture {
protected:
    // Makes the database and the services on the first call only and keeps them. Every window made
    // in one test therefore shares one job counter and one printed document.
    std::unique_ptr<TaxQualificationWindow> window()
    {
        if (!database)
            database = std::make_unique<ClientDatabase>(dirs);
        if (!services)
            services
                = std::make_unique<WindowServices>(*database, root, WindowServices::landscape());
        return std::make_unique<TaxQualificationWindow>();
    }
    std::unique_ptr<WindowServices> services;
};

TEST_F(TaxQualificationWindowTest, MarkedClientsTagsAndSectionsMakeTheOptions)
{
    const auto w = window();
    EXPECT_EQ(w->statusPanel(1)->text(), "Tax Qualification Report [Brenvox Software]");
    for (QCheckBox* box : {w->chkStocks, w->chkVann, w->chkAnnuities})
        EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(w->chkAnnuities->text(), "Fixed Annuities");
    ASSERT_NE(w->picker, nullptr);
    ASSERT_EQ(w->picker->rowCount(), 3);
    // All three clients are marked. The tag boxes narrow what prints, but they leave the client
    // list in the options whole, as the size check of 3 below shows.
    w->picker->selectAll();
    w->picker->includeTagBox()->setText("A");
    w->picker->excludeTagBox()->setText("C");
    w->chkVann->setChecked(false);
    // The print slot is called directly; after it, exactly one job must have reached the services.
    w->cmdPrintClick();
    ASSERT_EQ(services->jobs, 1);
    const TaxQualificationOptions& o = w->lastOptions();
    EXPECT_EQ(o.clients.size(), 3);
    EXPECT_EQ(o.includeTags, "A");
    EXPECT_EQ(o.excludeTags, "C");
    EXPECT_FALSE(o.chkVann);
    // Only Carl Baker carries A without C.
    EXPECT_EQ(services->printed.pageCount(), 1);
    EXPECT_NE(services->printed.findText(1, "Carl Baker"), nullptr);
    // The landscape orientation comes from the page setup handed to WindowServices when it was
    // built.
    EXPECT_EQ(services->printed.page(1).orientation, Orientation::Landscape);
}

TEST_F(TaxQualificationWindowTest, SectionsAndSearchModeAreKeptPerUser)
{
    {
        const auto w = window();
        w->show();
        w->chkStocks->setChecked(false);
        w->picker->setSearchMode(ClientPicker::SearchMode::ClientID);
        // Closing the window stores the section boxes and the picker's search mode. The next
        // window reads them back.
        w->close();
    }
    const auto w = window();
    w->show();
    EXPECT_FALSE(w->chkStocks->isChecked());
    EXPECT_TRUE(w->chkVann->isChecked());
    EXPECT_EQ(w->picker->searchMode(), ClientPicker::SearchMode::ClientID);
    // The list has the focus with its current row marked.
    EXPECT_EQ(w->picker->selectedClients().size(), 1);
}

// The blotter fixture supplies db() itself, so only the services are made lazily here.
class TransactionBlotterWindowTest : public TransactionBlotterFixture {
protected:
    std::unique_ptr<TransactionBlotterWindow> window()
    {
        if (!services)
            services = std::make_unique<WindowServices>(db(), root, WindowServices::landscape());
        auto w = std::make_unique<TransactionBlotterWindow>();
        // Messages are appended to `information` instead of being shown, so a test can read them
        // afterwards.
        w->informationBox = [this](const QString& text) { information << text; };
        return w;
    }
    std::unique_ptr<WindowServices> services;
    QStringList information;
};

TEST_F(TransactionBlotterWindowTest, NoTransactionTypeStopsWithTheMessage)
{
    const auto w = window();
    EXPECT_EQ(w->gridTxTypes->rows(), 4);
    // With no transaction type marked, Print must stop with a message and start no job.
    w->cmdTypesDeselectAll->click();
    w->cmdPrint->click();
    EXPECT_EQ(
        information, QStringList {"Please select at least one transaction type to report on"});
    EXPECT_EQ(services->jobs, 0);
}

TEST_F(TransactionBlotterWindowTest, ControlsMakeTheOptions)
{
    const auto w = window();
    // Before anything is stored, the start date defaults to today.
    EXPECT_EQ(w->StartDate->date(), QDate::currentDate());
    EXPECT_EQ(w->chkSeperate->text(), "Print each client on a seperate page");
    EXPECT_TRUE(w->chkStocks->isChecked());
    EXPECT_FALSE(w->cboAgentLookup->isEnabled());
    // The agent combo is usable only while the agent checkbox is ticked.
    w->chkUseAgent->setChecked(true);
    EXPECT_TRUE(w->cboAgentLookup->isEnabled());
    w->cboAgentLookup->setCurrentText("Mary Jones");
    w->StartDate->setDate({2026, 1, 1});
    w->EndDate->setDate({2026, 1, 31});
    w->chkVann->setChecked(true);
    // Every type marked: no restriction; some: those codes.
    EXPECT_TRUE(w->currentOptions().txTypes.isEmpty());
    // Clearing every type and then marking only row 1 gives the single code "200" checked below.
    w->gridTxTypes->unselectAllRows();
    w->gridTxTypes->setRowSelected(1, true);
    ASSERT_NE(w->gridClients, nullptr);
    markRow(w->gridClients->clientGrid(), 0); // Adams, Ann
    w->cmdPrint->click();
    ASSERT_EQ(services->jobs, 1);
    const TransactionBlotterOptions& o = w->lastOptions();
    // Only the second row's code is sent; when every type is marked the list stays empty instead.
    EXPECT_EQ(o.txTypes, QStringList {"200"});
    EXPECT_EQ(o.family, TransactionFamily::Vann);
    EXPECT_EQ(o.selectedNames, QStringList {"Adams, Ann"});
    EXPECT_TRUE(o.chkUseAgent);
    EXPECT_EQ(o.agentName, "Mary Jones");
    const QStringList texts = services->printed.texts(1);
    EXPECT_TRUE(texts.contains("Agent / Representative: Mary Jones"));
    // With type 200 only, the one January row kept for VA-1 is the 1/20 redemption of -1 unit. The
    // 1/1 purchase of 2.5 units (type 100) is left out.
    EXPECT_TRUE(texts.contains("-1.0000"));
    EXPECT_FALSE(texts.contains("2.5000"));
}

// Export.. writes the rows the printout would print, and the run log keeps
// the window's controls as the options.
TEST_F(TransactionBlotterWindowTest, ExportWritesThePrintedRowsAndIsLogged)
{
    // The run log is pointed at a file in the test directory, and the old value is kept so it can
    // be restored.
    const QString log = root.filePath("history.jsonl");
    const QByteArray oldLog = qgetenv("MERIVANE_RUN_LOG");
    qputenv("MERIVANE_RUN_LOG", log.toUtf8());
    const auto w = window();
    const QString chosen = root.filePath("rows.csv");
    // The stub checks the suggested name and returns the chosen path without a dialog.
    ReportWindow::services().chooseExportFile = [&chosen](QWidget*, const QString& suggested) {
        EXPECT_EQ(suggested, "Transaction Blotter.xlsx");
        return chosen;
    };
    w->StartDate->setDate({2026, 1, 1});
    w->EndDate->setDate({2026, 12, 31});
    w->gridClients->selectAll();
    // Export writes files only. The job count stays at zero because nothing is printed.
    w->cmdExport->click();
    // The variable is restored right after the export, so the print below does not write to this
    // log.
    qputenv("MERIVANE_RUN_LOG", oldLog);
    ASSERT_TRUE(services->errors.isEmpty()) << services->errors.join('\n').toStdString();
    EXPECT_EQ(services->jobs, 0);

    // Printing with the same controls gives the rows the CSV must match.
    w->cmdPrint->click();
    ASSERT_EQ(services->jobs, 1);
    // The printed rows end in their date, a text of its own.
    int printed = 0;
    for (int p = 1; p <= services->printed.pageCount(); ++p)
        for (const QString& t : services->printed.texts(p))
            printed += t.count('/') == 2 && !t.contains(' ') ? 1 : 0;

    const QList<RunRecord> runs = RunLog(log).readAll();
    // Only the export is in this log; the print ran after the variable was restored.
    ASSERT_EQ(runs.size(), 1);
    const RunRecord& run = runs[0];
    EXPECT_EQ(run.destination, "CSV files");
    EXPECT_EQ(run.outcome, "done");
    ASSERT_EQ(run.files.size(), 1);
    // The file written takes the chosen path's stem with " - Stocks - Funds" added, and the .csv
    // extension is kept.
    EXPECT_EQ(run.files[0].path, root.filePath("rows - Stocks - Funds.csv"));
    QFile csv(run.files[0].path);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Rows end in CRLF. The first line is the header, hence the minus one.
    const qsizetype rows
        = QString::fromUtf8(csv.readAll()).split("\r\n", Qt::SkipEmptyParts).size() - 1;
    EXPECT_GT(rows, 0);
    EXPECT_EQ(rows, printed);
    ASSERT_EQ(run.rows.size(), 1);
    // The log's row count for the one file equals the data rows in the file.
    EXPECT_EQ(run.rows[0].second, rows);
    // The options text names each control with its value, with dates as MM/dd/yyyy and a fully
    // marked grid shown as "all".
    const QString described = run.optionsText();
    EXPECT_TRUE(described.contains("StartDate: 01/01/2026")) << described.toStdString();
    EXPECT_TRUE(described.contains("EndDate: 12/31/2026")) << described.toStdString();
    EXPECT_TRUE(described.contains("chkStocks: ")) << described.toStdString();
    EXPECT_TRUE(described.contains("gridClients: all")) << described.toStdString();
}

TEST_F(TransactionBlotterWindowTest, DateTextsAreKeptPerUser)
{
    {
        const auto w = window();
        w->show();
        // Closing this window stores both dates per user. The second window must open with them
        // instead of today's date.
        w->StartDate->setDate({2025, 7, 4});
        w->EndDate->setDate({2025, 12, 31});
        w->close();
    }
    const auto w = window();
    w->show();
    EXPECT_EQ(w->StartDate->date(), QDate(2025, 7, 4));
    EXPECT_EQ(w->EndDate->date(), QDate(2025, 12, 31));
}
