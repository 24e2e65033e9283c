/*
 * Builds the Asset Reports window and turns its controls into one report run. The constructor lays
 * out the client picker beside an options panel and then opens the picker. Before each print,
 * collectOptions reads the controls through currentOptions and copies the chosen holdings into
 * scratch tables with buildReportData, keeping both the options and the totals. configureJob and
 * printReport hand those kept values to the page events and the print event, so they rely on a
 * successful collectOptions. Closing the window deletes and drops the scratch tables, and the
 * stored settings keep the category boxes and the dependents panel's width.
 */
#include "reports/asset-reports/AssetReportsWindow.h"

#include "data/ClientDatabase.h"
#include "data/ScratchTable.h"
#include "output/SettingsStore.h"
#include "ui/ClientPicker.h"
#include "ui/PickerVariant.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/WindowControls.h"
#include "ui/WindowParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shown when Print / Preview is pressed with no current client; no data is built then.
const QString NoClient = QStringLiteral("Select the client to report on.");

} // namespace

AssetReportsWindow::AssetReportsWindow(QWidget* parent)
    : ReportWindow(QStringLiteral("Asset Reports"), parent)
{
    setObjectName(QStringLiteral("frmAssetRpts"));
    HourglassScope hourglass;
    auto* layout = new QHBoxLayout(body());
    picker = addClientPicker(*layout, body(), PickerVariants::AssetReportsReport);
    layout->addWidget(makeOptionsPanel());
    statusPanel(0)->setFixedWidth(120);
    statusPanel(1)->setText(assetreports::StatusText);
    statusPanel(2)->hide();
    // The default information box; collectOptions calls it through this member, so a replacement
    // set later takes its place.
    informationBox = [this](const QString& text) {
        QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok);
    };
    // Opens the picker only after all panels exist; an error from it is shown instead of leaving
    // the constructor as an exception.
    formCreate();
}

AssetReportsWindow::~AssetReportsWindow() = default;

QString AssetReportsWindow::settingsSection() const
{
    return storeSection(QStringLiteral("Asset Reports")).section;
}

QWidget* AssetReportsWindow::makeOptionsPanel()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* style = new QGroupBox(QStringLiteral("Select Report Style"));
    CBReportStyle = new QComboBox;
    CBReportStyle->setObjectName(QStringLiteral("CBReportStyle"));
    // Items go in AssetReportStyle order, so currentOptions can convert a combo index straight to
    // the enum.
    for (AssetReportStyle s : {AssetReportStyle::CombinedAsset,
             AssetReportStyle::DetailedInvestment, AssetReportStyle::InvestmentPerformance})
        CBReportStyle->addItem(assetStyleName(s));
    (new QVBoxLayout(style))->addWidget(CBReportStyle);

    auto* categories = new QGroupBox(QStringLiteral("Select Categories"));
    auto* boxes = new QVBoxLayout(categories);
    // The boxes appear in this order, which differs from AssetCategory order; code that walks the
    // categories goes through categoryBox, not through this list.
    cbPolicy = makeCheckedBox("cbPolicy", QStringLiteral("Policies"));
    cbAnnuity = makeCheckedBox("cbAnnuity", QStringLiteral("Fixed Annuities"));
    cbStock = makeCheckedBox("cbStock", QStringLiteral("Stocks / Funds"));
    cbVann = makeCheckedBox("cbVann", QStringLiteral("Variable Annuities"));
    cbVlife = makeCheckedBox("cbVlife", QStringLiteral("Variable Life"));
    cbOassets = makeCheckedBox("cbOassets", QStringLiteral("Other Assets"));
    for (QCheckBox* b : {cbPolicy, cbAnnuity, cbStock, cbVann, cbVlife, cbOassets})
        boxes->addWidget(b);

    auto* printOption = new QGroupBox(QStringLiteral("Print Option"));
    printOption->setObjectName(QStringLiteral("RGPrintOption"));
    auto* radios = new QVBoxLayout(printOption);
    rbOwner = new QRadioButton(QStringLiteral("Owner"));
    rbOwner->setObjectName(QStringLiteral("rbOwner"));
    rbRegistration = new QRadioButton(QStringLiteral("Registration"));
    rbRegistration->setObjectName(QStringLiteral("rbRegistration"));
    // Owner is the default; currentOptions only asks whether Registration is checked.
    rbOwner->setChecked(true);
    radios->addWidget(rbOwner);
    radios->addWidget(rbRegistration);

    makeReportButtons(
        *this, cmdPrint, cmdClose, QStringLiteral("&Print / Preview"), QStringLiteral("&Close"));

    column->addWidget(style);
    column->addWidget(categories);
    column->addWidget(printOption);
    column->addStretch(1);
    column->addWidget(cmdPrint);
    column->addWidget(cmdClose);
    return panel;
}

void AssetReportsWindow::formCreate()
{
    // Without a picker there is nothing to open, and collectOptions then always reports that no
    // client is selected.
    if (!picker)
        return;
    try {
        picker->open();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

void AssetReportsWindow::showError(const QString& text)
{
    showWindowError(*this, text);
}

QWidget* AssetReportsWindow::dependentsPanel() const
{
    return picker && picker->dependentGrid() ? picker->dependentGrid()->parentWidget() : nullptr;
}

QCheckBox* AssetReportsWindow::categoryBox(AssetCategory category) const
{
    switch (category) {
    case AssetCategory::Stocks:
        return cbStock;
    case AssetCategory::FixedAnnuities:
        return cbAnnuity;
    case AssetCategory::Policies:
        return cbPolicy;
    case AssetCategory::VariableAnnuities:
        return cbVann;
    case AssetCategory::VariableLife:
        return cbVlife;
    case AssetCategory::OtherAssets:
        break;
    }
    // OtherAssets lands here, and so does any value outside the six enumerators.
    return cbOassets;
}

void AssetReportsWindow::showEvent(QShowEvent* event)
{
    ReportWindow::showEvent(event);
    // Each time the window is shown, the style resets to Combined Asset, whatever was chosen
    // before.
    CBReportStyle->setCurrentIndex(0);
    if (picker)
        picker->clientGrid()->setFocus();
}

void AssetReportsWindow::closeEvent(QCloseEvent* event)
{
    ReportWindow::closeEvent(event);
    // Scratch tables are cleared only when a database is present; dropAssetScratchTables leaves
    // any table that is still in use.
    if (ClientDatabase* db = services().database) {
        deleteScratchTables(*db);
        dropAssetScratchTables(*db);
    }
}

// ---- options and the job ------------------------------------------------------

AssetReportsOptions AssetReportsWindow::currentOptions() const
{
    // Starts from the defaults, so clientId stays 0 when there is no picker or no current client.
    AssetReportsOptions o;
    if (picker) {
        if (const std::optional<ClientKey> client = picker->currentClient())
            o.clientId = client->ClientID;
        for (const ClientKey& d : picker->selectedDependents())
            o.dependents << d.DependentID;
    }
    // currentIndex is -1 on an empty combo; clamping maps that to 0, Combined Asset.
    o.style = AssetReportStyle(std::max(0, CBReportStyle->currentIndex()));
    o.registration = rbRegistration->isChecked();
    // i runs in AssetCategory order, from 0 Stocks to 5 OtherAssets, matching the indexes of
    // AssetReportsOptions::categories.
    for (int i = 0; i < AssetCategoryCount; ++i)
        o.categories[size_t(i)] = categoryBox(AssetCategory(i))->isChecked();
    return o;
}

bool AssetReportsWindow::collectOptions()
{
    if (!picker || !picker->currentClient()) {
        informationBox(NoClient);
        return false;
    }
    AssetReportsOptions o = currentOptions();
    // totals_ is left untouched when buildReportData throws, and options_ is stored only after the
    // build succeeds, so a failed run keeps the last successful run's pair.
    try {
        HourglassScope hourglass;
        totals_ = buildReportData(*services().database, o);
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        return false;
    }
    options_ = o;
    return true;
}

void AssetReportsWindow::configureJob(ReportSystem& job)
{
    job.setTitle(assetreports::JobTitle);
    job.setOrientation(assetStyleOrientation(options_.style));
    // Builds a fresh context for each page header; the lambda captures this, so the window must
    // outlive the job.
    job.OnPageHeader = [this](ReportCanvas& canvas) {
        ReportContext ctx = reportContext();
        reportSystemPrintHeader(canvas, ctx, options_);
    };
    job.OnPageFooter = reportSystemPrintFooter;
}

void AssetReportsWindow::printReport(ReportCanvas& canvas)
{
    ReportContext ctx = reportContext();
    printAssetReports(canvas, ctx, options_, totals_);
}

// ---- stored settings ------------------------------------------------------------

void AssetReportsWindow::readSettings(const SettingsStore& store, const QString& section)
{
    // Each box keeps its current state when the store holds no value for it.
    const auto read = [&](QCheckBox* box, const char* item) {
        box->setChecked(store.readBool(section, QString::fromLatin1(item), box->isChecked()));
    };
    read(cbPolicy, "cbPolicy.Checked");
    read(cbAnnuity, "cbAnnuity.Checked");
    read(cbStock, "cbStock.Checked");
    read(cbVann, "cbVann.Checked");
    read(cbVlife, "cbVlife.Checked");
    read(cbOassets, "cbOassets.Checked");
    if (QWidget* panel = dependentsPanel()) {
        const int width = store.readInt(section, QStringLiteral("GroupBoxDependentGrid.Width"), 0);
        // A width of 0, the default when nothing was stored, leaves the panel as laid out.
        if (width > 0)
            panel->resize(width, panel->height());
    }
}

void AssetReportsWindow::writeSettings(SettingsStore& store, const QString& section)
{
    const auto write = [&](QCheckBox* box, const char* item) {
        store.writeBool(section, QString::fromLatin1(item), box->isChecked());
    };
    write(cbPolicy, "cbPolicy.Checked");
    write(cbAnnuity, "cbAnnuity.Checked");
    write(cbStock, "cbStock.Checked");
    write(cbVann, "cbVann.Checked");
    write(cbVlife, "cbVlife.Checked");
    write(cbOassets, "cbOassets.Checked");
    // Stored only when the picker has a dependent grid, which matches readSettings.
    if (QWidget* panel = dependentsPanel())
        store.writeInt(section, QStringLiteral("GroupBoxDependentGrid.Width"), panel->width());
}
