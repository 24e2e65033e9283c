/*
 * Builds the Client List report window and turns its controls into a print job. The style radios
 * pick the report definition name. The sort and condition buttons move fields into choices_, whose
 * string lists the two right-hand list widgets mirror row for row. The definition project is
 * loaded on first show. collectOptions checks the database, loads the project again if needed,
 * resolves the chosen definition and trial-builds the client query; only then does it copy the
 * options that configureJob and printReport use. The sort and condition lists are kept between
 * sessions through readSettings and writeSettings.
 */
#include "reports/client-list/ClientListWindow.h"

#include "core/ProgramDir.h"
#include "output/SettingsStore.h"
#include "ui/ReportJobChecks.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/WindowControls.h"
#include "ui/WindowParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Creates a named list widget filled with items. A non-empty list starts with its first row
// current, so an add button has a field to take even before the user clicks one.
QListWidget* list(const char* name, const QStringList& items = {})
{
    auto* l = new QListWidget;
    l->setObjectName(QString::fromLatin1(name));
    l->addItems(items);
    if (!items.isEmpty())
        l->setCurrentRow(0);
    return l;
}

} // namespace

ClientListWindow::ClientListWindow(QWidget* parent)
    : ReportWindow(QStringLiteral("Client List"), parent)
{
    setObjectName(QStringLiteral("frmCList"));
    HourglassScope hourglass;
    resize(538, 385);
    auto* column = new QVBoxLayout(body());
    column->addWidget(makeTopRow());
    column->addWidget(makeSortGroup());
    column->addWidget(makeWhereGroup());
    auto* bottom = new QHBoxLayout;
    // cmdPrint and cmdClose are set by this call, so it has to come before they are placed in the
    // bottom row.
    makeReportButtons(
        *this, cmdPrint, cmdClose, QStringLiteral("&Print / Preview"), QStringLiteral("&Close"));
    bottom->addWidget(cmdClose);
    bottom->addStretch(1);
    bottom->addWidget(cmdPrint);
    column->addLayout(bottom);
    statusPanel(1)->hide();
    statusPanel(2)->hide();
}

ClientListWindow::~ClientListWindow() = default;

QString ClientListWindow::settingsSection() const
{
    return storeSection(QStringLiteral("Client Lists")).section;
}

QWidget* ClientListWindow::makeTopRow()
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* style = new QGroupBox(QStringLiteral("Style"));
    auto* radios = new QVBoxLayout(style);
    chkSimpleList = new QRadioButton(QStringLiteral("Simple List"));
    chkSimpleList->setObjectName(QStringLiteral("chkSimpleList"));
    chkSimpleList->setChecked(true);
    chkQuadrant = new QRadioButton(QStringLiteral("Quadrant Based"));
    chkQuadrant->setObjectName(QStringLiteral("chkQuadrant"));
    radios->addWidget(chkSimpleList);
    radios->addWidget(chkQuadrant);
    // Radios in one group box are exclusive, so each switch fires toggled twice, once off and once
    // on; only the on signal writes selectedReport_. The setChecked(true) above runs before this
    // connection, so selectedReport_ keeps its initial value until the user changes the style.
    connect(chkSimpleList, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            selectedReport_ = clientlist::definitionName(ClientListStyle::Simple);
    });
    connect(chkQuadrant, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            selectedReport_ = clientlist::definitionName(ClientListStyle::Quadrant);
    });

    auto* tags = new QGroupBox(QStringLiteral("Tags"));
    auto* grid = new QGridLayout(tags);
    txtInclude = new QLineEdit;
    txtInclude->setObjectName(QStringLiteral("txtInclude"));
    txtExclude = new QLineEdit;
    txtExclude->setObjectName(QStringLiteral("txtExclude"));
    grid->addWidget(new QLabel(QStringLiteral("Include Tag:")), 0, 0);
    grid->addWidget(txtInclude, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Exclude Tag:")), 1, 0);
    grid->addWidget(txtExclude, 1, 1);
    h->addWidget(style);
    h->addWidget(tags, 1);
    return row;
}

QWidget* ClientListWindow::makeSortGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Sort By"));
    auto* h = new QHBoxLayout(group);
    lstSortOpts = list("lstSortOpts", clientlist::sortFields());
    cmdAddSort = makeButton("cmdAddSort", QStringLiteral(">"));
    cmdAddSort->setToolTip(QStringLiteral("Add the sort field"));
    cmdRemoveSort = makeButton("cmdRemoveSort", QStringLiteral("<"));
    cmdRemoveSort->setToolTip(QStringLiteral("Remove the sort field"));
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAddSort);
    buttons->addWidget(cmdRemoveSort);
    buttons->addStretch(1);
    cboSortOrder = new QComboBox;
    cboSortOrder->setObjectName(QStringLiteral("cboSortOrder"));
    // currentOptions reads index 1 of this box as descending, so the order of these captions
    // matters.
    cboSortOrder->addItems(clientlist::directionCaptions());
    lstSortStrings = list("lstSortStrings");
    auto* right = new QVBoxLayout;
    right->addWidget(cboSortOrder);
    right->addWidget(lstSortStrings);
    h->addWidget(lstSortOpts);
    h->addLayout(buttons);
    h->addLayout(right);
    connect(cmdAddSort, &QPushButton::clicked, this, &ClientListWindow::cmdAddSortClick);
    connect(cmdRemoveSort, &QPushButton::clicked, this, &ClientListWindow::cmdRemoveSortClick);
    return group;
}

QWidget* ClientListWindow::makeWhereGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Select Clients Where"));
    auto* h = new QHBoxLayout(group);
    lstWhereOpts = list("lstWhereOpts", clientlist::whereFields());
    cboQueryOpts = new QComboBox;
    cboQueryOpts->setObjectName(QStringLiteral("cboQueryOpts"));
    cboQueryOpts->addItems(clientlist::operatorCaptions());
    txtClause = new QLineEdit;
    txtClause->setObjectName(QStringLiteral("txtClause"));
    cmdAddWhere = makeButton("cmdAddWhere", QStringLiteral(">"));
    cmdAddWhere->setToolTip(QStringLiteral("Add the condition"));
    cmdRemoveWhere = makeButton("cmdRemoveWhere", QStringLiteral("<"));
    cmdRemoveWhere->setToolTip(QStringLiteral("Remove the condition"));
    auto* middle = new QVBoxLayout;
    middle->addWidget(cboQueryOpts);
    middle->addWidget(txtClause);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAddWhere);
    buttons->addWidget(cmdRemoveWhere);
    middle->addLayout(buttons);
    middle->addStretch(1);
    lstWhereStrings = list("lstWhereStrings");
    h->addWidget(lstWhereOpts);
    h->addLayout(middle);
    h->addWidget(lstWhereStrings, 1);
    connect(cmdAddWhere, &QPushButton::clicked, this, &ClientListWindow::cmdAddWhereClick);
    connect(cmdRemoveWhere, &QPushButton::clicked, this, &ClientListWindow::cmdRemoveWhereClick);
    return group;
}

// Rebuilds both shown lists from choices_, so after loading settings the widgets and the stored
// strings have the same rows in the same order.
void ClientListWindow::showLists()
{
    lstSortStrings->clear();
    lstSortStrings->addItems(choices_.sortStrings);
    lstWhereStrings->clear();
    lstWhereStrings->addItems(choices_.whereStrings);
}

void ClientListWindow::cmdAddSortClick()
{
    // A row is added to the widget only when choices_.addSort accepts the field, which keeps the
    // widget rows equal to choices_.sortStrings.
    if (const QListWidgetItem* item = lstSortOpts->currentItem())
        if (choices_.addSort(item->text()))
            lstSortStrings->addItem(item->text());
}

void ClientListWindow::cmdRemoveSortClick()
{
    const int row = lstSortStrings->currentRow();
    // A current row alone is not enough; the item must also be selected. The same row index is
    // then removed from choices_ and from the widget, which works only because both lists hold the
    // same rows in the same order.
    if (row < 0 || !lstSortStrings->currentItem()->isSelected())
        return;
    choices_.removeSort(row);
    delete lstSortStrings->takeItem(row);
}

void ClientListWindow::cmdAddWhereClick()
{
    const QListWidgetItem* item = lstWhereOpts->currentItem();
    if (!item)
        return;
    // addCondition composes the condition text from the field, the operator caption and the
    // clause. The widget shows that composed text, taken as the last entry of whereStrings.
    choices_.addCondition(item->text(), cboQueryOpts->currentText(), txtClause->text());
    lstWhereStrings->addItem(choices_.whereStrings.last());
}

void ClientListWindow::cmdRemoveWhereClick()
{
    const int row = lstWhereStrings->currentRow();
    if (row < 0 || !lstWhereStrings->currentItem()->isSelected())
        return;
    choices_.removeCondition(row);
    delete lstWhereStrings->takeItem(row);
}

// Loads the definition project from the path derived from the program directory. On a
// DefinitionError project_ is emptied, which is what makes collectOptions try again on the next
// Print / Preview.
bool ClientListWindow::openProject()
{
    try {
        project_ = rdef::loadReportProject(clientlist::projectPath(programDir()));
        return true;
    } catch (const rdef::DefinitionError& e) {
        project_.reset();
        showError(e.message());
        return false;
    }
}

void ClientListWindow::showError(const QString& text)
{
    showWindowError(*this, text);
}

void ClientListWindow::showEvent(QShowEvent* event)
{
    ReportWindow::showEvent(event);
    // The definition file is read when the window is first shown; when that
    // failed, each Print / Preview tries again and shows the same error.
    if (!projectTried_) {
        projectTried_ = true;
        openProject();
    }
}

ClientListOptions ClientListWindow::currentOptions() const
{
    ClientListOptions o;
    o.style = chkQuadrant->isChecked() ? ClientListStyle::Quadrant : ClientListStyle::Simple;
    o.sortStrings = choices_.sortStrings;
    // Index 1 of the direction box means descending; any other index, including -1 for an empty
    // box, means ascending.
    o.descending = cboSortOrder->currentIndex() == 1;
    o.whereStrings = choices_.whereStrings;
    o.include = txtInclude->text();
    o.exclude = txtExclude->text();
    return o;
}

// Runs before each job, in order. A missing database stops at once, and a project that failed to
// load is read again. The widgets are copied once, so the check and the job use the same values.
// options_ is replaced only when every step succeeds, so a failed attempt leaves the previous
// options in place.
bool ClientListWindow::collectOptions()
{
    if (!services().database) {
        showError(databaseNotOpenMessage());
        return false;
    }
    if (!project_ && !openProject())
        return false;
    const ClientListOptions o = currentOptions();
    try {
        HourglassScope hourglass;
        // The definition is looked up by the name the style radios chose. Its address, pointing
        // into project_, is used by configureJob and printReport after this returns true.
        definition_ = &project_->report(selectedReport_);
        // A kept condition that cannot be read is reported, never run.
        clientlist::buildClientQuery(o.sortStrings, o.descending, o.whereStrings);
    } catch (const rdef::DefinitionError& e) {
        showError(e.message());
        return false;
    } catch (const clientlist::ClientListError& e) {
        showError(e.message());
        return false;
    }
    options_ = o;
    return true;
}

void ClientListWindow::configureJob(ReportSystem& job)
{
    // The page orientation comes from the definition chosen in collectOptions, not from this
    // window.
    job.setTitle(clientlist::JobTitle);
    job.setOrientation(definition_->orientation);
}

void ClientListWindow::printReport(ReportCanvas& canvas)
{
    ReportContext ctx = reportContext();
    // The printed content comes from options_ as of the last successful collectOptions, not from
    // the widgets as they are now.
    printClientList(canvas, ctx, *definition_, options_);
}

void ClientListWindow::readSettings(const SettingsStore& store, const QString& section)
{
    // The keys are the list widgets' object names with ".Items", and writeSettings uses the same
    // keys. The stored lists replace choices_ wholesale before showLists refreshes the widgets.
    choices_.sortStrings = store.readStrings(section, QStringLiteral("lstSortStrings.Items"));
    choices_.whereStrings = store.readStrings(section, QStringLiteral("lstWhereStrings.Items"));
    showLists();
}

void ClientListWindow::writeSettings(SettingsStore& store, const QString& section)
{
    store.writeStrings(section, QStringLiteral("lstSortStrings.Items"), choices_.sortStrings);
    store.writeStrings(section, QStringLiteral("lstWhereStrings.Items"), choices_.whereStrings);
}
