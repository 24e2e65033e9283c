/*
 * Builds the Tax Qualification Report window, which holds a client picker beside a side panel with
 * three section check boxes and the Print and Close buttons, and passes what those controls say to
 * printTaxQualification. collectOptions copies the controls into options_, and printReport hands
 * that copy on later, so a job prints what the controls held when collectOptions last ran.
 * readSettings and writeSettings keep the picker's search mode, the three boxes and the fonts
 * under one settings section. When no picker exists, collectOptions refuses the job and every
 * picker step is skipped.
 */
#include "reports/tax-qualification/TaxQualificationWindow.h"

#include "output/SettingsStore.h"
#include "ui/ClientPicker.h"
#include "ui/PickerVariant.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/WindowControls.h"
#include "ui/WindowParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TaxQualificationWindow::TaxQualificationWindow(QWidget* parent)
    : ReportWindow(taxqualification::Title, parent)
    , fonts_(FontRoles::clientReport())
{
    setObjectName(QStringLiteral("frmTaxQual"));
    // The scope object lives until the constructor returns, so it covers building the picker and
    // opening it.
    HourglassScope hourglass;
    auto* layout = new QHBoxLayout(body());
    // addClientPicker can return null, so every later use of picker first checks it.
    picker = addClientPicker(*layout, body(), PickerVariants::TaxQualification);
    layout->addWidget(makeSidePanel());
    statusPanel(1)->setText(taxqualification::StatusText);
    if (picker) {
        runWindowStep(*this, [&] { picker->open(); });
    }
    resize(760, 460);
}

TaxQualificationWindow::~TaxQualificationWindow() = default;

QWidget* TaxQualificationWindow::makeSidePanel()
{
    auto* panel = new QWidget;
    auto* side = new QVBoxLayout(panel);
    auto* include = new QGroupBox(QStringLiteral("Include"));
    include->setObjectName(QStringLiteral("grpInclude"));
    auto* boxes = new QVBoxLayout(include);
    chkStocks = makeCheckedBox("chkStocks", QStringLiteral("Stocks"));
    chkVann = makeCheckedBox("chkVann", QStringLiteral("Variable Annuities"));
    chkAnnuities = makeCheckedBox("chkAnnuities", QStringLiteral("Fixed Annuities"));
    // The boxes are stacked in this order, top to bottom.
    for (QCheckBox* box : {chkStocks, chkVann, chkAnnuities})
        boxes->addWidget(box);
    side->addWidget(include);
    side->addStretch(1);
    // cmdPrint and cmdClose must be set by this call before the two addWidget calls below use
    // them.
    makeReportButtons(*this, cmdPrint, cmdClose);
    side->addWidget(cmdPrint);
    side->addWidget(cmdClose);
    return panel;
}

QString TaxQualificationWindow::settingsSection() const
{
    // Only the section name of the store entry is used.
    return storeSection(QStringLiteral("Tax Qualification")).section;
}

void TaxQualificationWindow::showEvent(QShowEvent* event)
{
    ReportWindow::showEvent(event);
    // Without a picker or with an empty list there is no row to focus or mark.
    if (!picker || picker->rowCount() == 0)
        return;
    // The list has the focus with its current row marked.
    QTableView* grid = picker->clientGrid();
    grid->setFocus();
    // With no current row yet, for example on the first show, the first row becomes current.
    const QModelIndex current
        = grid->currentIndex().isValid() ? grid->currentIndex() : grid->model()->index(0, 0);
    // Select with Rows marks the whole row, and NoUpdate then moves the current index without
    // replacing that selection.
    grid->selectionModel()->select(
        current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

TaxQualificationOptions TaxQualificationWindow::currentOptions() const
{
    TaxQualificationOptions o;
    // Without a picker the client list stays empty and both tag strings stay empty, which means no
    // tag condition.
    if (picker) {
        o.clients = picker->selectedClients();
        o.includeTags = picker->includeTagBox()->text();
        o.excludeTags = picker->excludeTagBox()->text();
    }
    // The check boxes are always created by makeSidePanel, so they are read unguarded.
    o.chkStocks = chkStocks->isChecked();
    o.chkVann = chkVann->isChecked();
    o.chkAnnuities = chkAnnuities->isChecked();
    return o;
}

bool TaxQualificationWindow::collectOptions()
{
    if (!picker)
        return false;
    options_ = currentOptions();
    return true;
}

void TaxQualificationWindow::configureJob(ReportSystem& job)
{
    job.setTitle(taxqualification::Title);
    job.setOrientation(Orientation::Landscape);
}

void TaxQualificationWindow::printReport(ReportCanvas& canvas)
{
    ReportContext ctx = reportContext();
    // Fonts from the window's settings replace the context's fonts for this job only.
    ctx.fonts = fonts_;
    printTaxQualification(canvas, ctx, options_);
}

void TaxQualificationWindow::readSettings(const SettingsStore& store, const QString& section)
{
    if (picker) {
        // The search switches to Client ID when chkClientID was stored true, or when chkName was
        // stored false; with neither key stored the defaults leave the name search unchanged.
        const bool byId = store.readBool(section, QStringLiteral("chkClientID.Checked"), false);
        if (byId || !store.readBool(section, QStringLiteral("chkName.Checked"), true))
            picker->setSearchMode(ClientPicker::SearchMode::ClientID);
    }
    chkStocks->setChecked(store.readBool(section, QStringLiteral("chkStocks.Checked"), true));
    chkVann->setChecked(store.readBool(section, QStringLiteral("chkVann.Checked"), true));
    chkAnnuities->setChecked(store.readBool(section, QStringLiteral("chkAnnuities.Checked"), true));
    // Font roles are read into fonts_, which printReport later copies into the report context.
    store.readFontRoles(section, fonts_);
}

void TaxQualificationWindow::writeSettings(SettingsStore& store, const QString& section)
{
    // Without a picker byId is false, so chkName is stored as true and chkClientID as false.
    const bool byId = picker && picker->searchMode() == ClientPicker::SearchMode::ClientID;
    // The two keys are always written as opposites, so readSettings finds a consistent pair.
    store.writeBool(section, QStringLiteral("chkName.Checked"), !byId);
    store.writeBool(section, QStringLiteral("chkClientID.Checked"), byId);
    store.writeBool(section, QStringLiteral("chkStocks.Checked"), chkStocks->isChecked());
    store.writeBool(section, QStringLiteral("chkVann.Checked"), chkVann->isChecked());
    store.writeBool(section, QStringLiteral("chkAnnuities.Checked"), chkAnnuities->isChecked());
    store.writeFontRoles(section, fonts_);
}
