/*
 * Builds the transaction blotter's option window and turns its controls into a
 * TransactionBlotterOptions. The constructor lays out four columns (the date range, family,
 * separate-page and agent panel; the type grid; the client picker or a not-open message; the
 * buttons), then formCreate fills the grids and the agent list from the database. When a job
 * starts, collectOptions checks that a type is marked and copies currentOptions into options_,
 * which printReport and exportRows both pass on unchanged, so printing and exporting see the same
 * choices. Only the two date boxes' texts go to and from the settings store.
 */
#include "reports/transaction-blotter/TransactionBlotterWindow.h"

#include "data/Query.h"
#include "output/SettingsStore.h"
#include "ui/ClientPicker.h"
#include "ui/MultiSelectGrid.h"
#include "ui/PickerVariant.h"
#include "ui/ReportJobChecks.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/WindowControls.h"
#include "ui/WindowParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TransactionBlotterWindow::TransactionBlotterWindow(QWidget* parent)
    : ReportWindow(transactionblotter::WindowTitle, parent)
{
    setObjectName(QStringLiteral("frmTransBlotter"));
    HourglassScope hourglass;
    auto* layout = new QHBoxLayout(body());
    layout->addWidget(makeOptionsPanel());
    layout->addWidget(makeTypesPanel(), 2);
    // The client picker is built only with an open database; otherwise gridClients stays null, and
    // formCreate, currentOptions and collectOptions all test for that before touching it.
    if (ClientDatabase* db = services().database) {
        gridClients = new ClientPicker(*db, PickerVariants::TransactionBlotter, body());
        gridClients->setObjectName(QStringLiteral("gridClients"));
        auto* clients = new QGroupBox(QStringLiteral("Clients"));
        (new QVBoxLayout(clients))->addWidget(gridClients);
        layout->addWidget(clients, 3);
    } else {
        layout->addWidget(new QLabel(databaseNotOpenMessage()), 2);
    }
    layout->addWidget(makeButtons());
    informationBox = [this](const QString& text) {
        QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok);
    };
    statusPanel(1)->setText(
        transactionblotter::WindowTitle + QStringLiteral(" [Brenvox Software]"));
    // Runs last because it fills gridClients, gridTxTypes and cboAgentLookup, which must already
    // exist.
    formCreate();
    resize(1060, 500);
}

TransactionBlotterWindow::~TransactionBlotterWindow() = default;

QWidget* TransactionBlotterWindow::makeOptionsPanel()
{
    auto* panel = new QWidget;
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);

    auto* range = new QGroupBox(QStringLiteral("Date Range"));
    auto* r = new QVBoxLayout(range);
    StartDate = makeDateBox(QStringLiteral("StartDate"));
    EndDate = makeDateBox(QStringLiteral("EndDate"));
    r->addWidget(new QLabel(QStringLiteral("From")));
    r->addWidget(StartDate);
    r->addWidget(new QLabel(QStringLiteral("To")));
    r->addWidget(EndDate);
    v->addWidget(range);

    auto* include = new QGroupBox(QStringLiteral("Include"));
    auto* i = new QVBoxLayout(include);
    family = new QButtonGroup(this);
    chkStocks = new QRadioButton(QStringLiteral("Stocks / Funds"));
    chkVann = new QRadioButton(QStringLiteral("Variable Annuities"));
    chkVLife = new QRadioButton(QStringLiteral("Variable Life"));
    chkStocks->setObjectName(QStringLiteral("chkStocks"));
    chkVann->setObjectName(QStringLiteral("chkVann"));
    chkVLife->setObjectName(QStringLiteral("chkVLife"));
    // Button ids 0, 1, 2 follow the values of TransactionFamily, so currentOptions can cast
    // checkedId straight to the enum; reordering this list would change which family each radio
    // means.
    int id = 0;
    for (QRadioButton* radio : {chkStocks, chkVann, chkVLife}) {
        family->addButton(radio, id++);
        i->addWidget(radio);
    }
    // Stocks starts checked, so checkedId is 0 rather than -1 when the window opens.
    chkStocks->setChecked(true);
    v->addWidget(include);

    auto* options = new QGroupBox(QStringLiteral("Options"));
    chkSeperate = new QCheckBox(QStringLiteral("Print each client on a seperate page"));
    chkSeperate->setObjectName(QStringLiteral("chkSeperate"));
    (new QVBoxLayout(options))->addWidget(chkSeperate);
    v->addWidget(options);

    auto* agent = new QGroupBox(QStringLiteral("Filter By Agent / Representative"));
    auto* a = new QVBoxLayout(agent);
    chkUseAgent
        = new QCheckBox(QStringLiteral("Print For only the selected agent / representative"));
    chkUseAgent->setObjectName(QStringLiteral("chkUseAgent"));
    cboAgentLookup = new QComboBox;
    cboAgentLookup->setObjectName(QStringLiteral("cboAgentLookup"));
    // Disabled to match chkUseAgent starting unchecked; the connect below then keeps the combo
    // enabled exactly while the box is checked.
    cboAgentLookup->setEnabled(false);
    a->addWidget(chkUseAgent);
    a->addWidget(cboAgentLookup);
    connect(chkUseAgent, &QCheckBox::toggled, cboAgentLookup, &QWidget::setEnabled);
    v->addWidget(agent);
    v->addStretch(1);
    return panel;
}

QWidget* TransactionBlotterWindow::makeTypesPanel()
{
    auto* group = new QGroupBox(QStringLiteral("Transaction Types"));
    auto* v = new QVBoxLayout(group);
    gridTxTypes = new MultiSelectGrid(
        QList<QueryRowsModel::Column> {{QStringLiteral("RecordCode"), QStringLiteral("RecordCode")},
            {QStringLiteral("Description"), QStringLiteral("Description")}});
    gridTxTypes->setObjectName(QStringLiteral("gridTxTypes"));
    cmdTypesSelectAll = makeButton("cmdTypesSelectAll", QStringLiteral("&Select All"));
    cmdTypesDeselectAll = makeButton("cmdTypesDeselectAll", QStringLiteral("&Deselect All"));
    v->addWidget(gridTxTypes, 1);
    v->addWidget(cmdTypesSelectAll);
    v->addWidget(cmdTypesDeselectAll);
    connect(cmdTypesSelectAll, &QPushButton::clicked, gridTxTypes, &MultiSelectGrid::selectAllRows);
    connect(
        cmdTypesDeselectAll, &QPushButton::clicked, gridTxTypes, &MultiSelectGrid::unselectAllRows);
    return group;
}

QWidget* TransactionBlotterWindow::makeButtons()
{
    auto* panel = new QWidget;
    auto* v = new QVBoxLayout(panel);
    makeReportButtons(*this, cmdPrint, cmdClose, QStringLiteral("&Print / Preview"));
    cmdExport = new QPushButton(QStringLiteral("E&xport.."));
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdExport->setToolTip(QStringLiteral("Export the rows to Excel or CSV..."));
    // Export is wired to the base window's cmdExportClick, not to a slot of this class; this
    // window supplies its rows through exportRows.
    connect(cmdExport, &QPushButton::clicked, this, &ReportWindow::cmdExportClick);
    v->addWidget(cmdPrint);
    v->addWidget(cmdExport);
    v->addWidget(cmdClose);
    v->addStretch(1);
    return panel;
}

void TransactionBlotterWindow::formCreate()
{
    ClientDatabase* db = services().database;
    // Without a database there is nothing to load, and gridClients is null, so stopping here
    // avoids using it.
    if (!db)
        return;
    runWindowStep(*this, [&] {
        gridClients->open();
        // Ordering by rowid shows the types in the table's own order.
        gridTxTypes->load(*db, QStringLiteral("SELECT * FROM dbShared.RECCODE ORDER BY rowid"));
        // All types start marked, which currentOptions reads as no restriction.
        gridTxTypes->selectAllRows();
        // The combo holds the names exactly as Comagent stores them; agentName is later compared
        // against this text with letter case included.
        Query agents(*db, QStringLiteral("SELECT Name FROM Comagent"));
        agents.exec();
        while (agents.next())
            cboAgentLookup->addItem(agents.text(0));
    });
}

QString TransactionBlotterWindow::settingsSection() const
{
    return storeSection(QStringLiteral("Transaction Blotter")).section;
}

TransactionBlotterOptions TransactionBlotterWindow::currentOptions() const
{
    TransactionBlotterOptions o;
    o.StartDate = StartDate->date();
    o.EndDate = EndDate->date();
    // checkedId is -1 when no radio is checked; std::max turns that into 0, Stocks, while ids 1
    // and 2 give Vann and VLife.
    o.family = TransactionFamily(std::max(0, family->checkedId()));
    o.chkSeperate = chkSeperate->isChecked();
    // selectedTexts holds the marked rows; with 12 of 12 marked txTypes stays empty, with 3 of 12
    // it holds those 3 codes.
    const QStringList chosen = gridTxTypes->selectedTexts();
    // Every type chosen: no restriction at all.
    if (chosen.size() != gridTxTypes->rows())
        o.txTypes = chosen;
    // Without the picker the names stay empty and selectedClients stays unset.
    if (gridClients) {
        o.selectedNames = gridClients->selectedNames();
        o.selectedClients = gridClients->selectedClients();
    }
    o.chkUseAgent = chkUseAgent->isChecked();
    // The name is read only when the filter is on, so an unchecked box leaves agentName empty
    // whatever the combo shows.
    if (o.chkUseAgent)
        o.agentName = cboAgentLookup->currentText();
    return o;
}

bool TransactionBlotterWindow::collectOptions()
{
    // No picker means no database; the job is refused without an information box.
    if (!gridClients)
        return false;
    // This check is needed because currentOptions would read zero marked rows out of, say, 12 as
    // an empty txTypes, which means every type.
    if (gridTxTypes->selectedTexts().isEmpty()) {
        informationBox(transactionblotter::NoType);
        return false;
    }
    // Copied only after the checks pass; a refused job leaves the previous options in options_, as
    // lastOptions shows.
    options_ = currentOptions();
    return true;
}

void TransactionBlotterWindow::configureJob(ReportSystem& job)
{
    job.setTitle(transactionblotter::WindowTitle);
    job.setOrientation(Orientation::Landscape);
}

void TransactionBlotterWindow::printReport(ReportCanvas& canvas)
{
    // A fresh context for each print; the options come from the copy taken by collectOptions, not
    // from the controls now.
    ReportContext ctx = reportContext();
    printTransactionBlotter(canvas, ctx, options_);
}

void TransactionBlotterWindow::exportRows(TableExport& out, ReportContext& ctx)
{
    exportTransactionBlotter(out, ctx, options_);
}

void TransactionBlotterWindow::readSettings(const SettingsStore& store, const QString& section)
{
    // Texts as the boxes show them; an empty or unreadable one stays today.
    for (QDateEdit* edit : {EndDate, StartDate}) {
        // Keys are the box's object name plus ".Text", such as "EndDate.Text", the same keys
        // writeSettings uses.
        const QString text
            = store.readText(section, edit->objectName() + QStringLiteral(".Text"), {});
        // Parsed with windowDateFormat; a text in any other form gives an invalid date and the box
        // keeps the date it has.
        const QDate date = QDate::fromString(text.trimmed(), windowDateFormat());
        if (date.isValid())
            edit->setDate(date);
    }
}

void TransactionBlotterWindow::writeSettings(SettingsStore& store, const QString& section)
{
    // The shown text is stored rather than a date value, which is why readSettings has to parse it
    // back.
    store.writeText(section, QStringLiteral("EndDate.Text"), EndDate->text());
    store.writeText(section, QStringLiteral("StartDate.Text"), StartDate->text());
}
