/*
 * Puts a client picker, the holding-kind checkboxes and the graph controls on a report window, in
 * a plain and a combined edition that differ in title, picker variant and settings section.
 * collectOptions snapshots the controls into options_; printReport then runs printAssetAllocation
 * with them and keeps the class names and shares it returns for the Graph Options dialog. The
 * graph options live as the string list strChart, which is converted to GraphOptions before each
 * edit and back after it, and is what the settings store. Closing the window drops the rTemp
 * table.
 */
#include "reports/asset-allocation/AssetAllocationWindow.h"

#include "data/ClientDatabase.h"
#include "output/SettingsStore.h"
#include "ui/ClientPicker.h"
#include "ui/GraphOptionsDialog.h"
#include "ui/PickerVariant.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/WindowControls.h"
#include "ui/WindowParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The settings key under which the chart option strings are stored.
const QString StrChart = QStringLiteral("strChart.Strings");

} // namespace

AssetAllocationWindow::AssetAllocationWindow(QWidget* parent)
    : AssetAllocationWindow(false, parent)
{
}

AssetAllocationWindow::AssetAllocationWindow(bool combined, QWidget* parent)
    : ReportWindow(combined ? assetallocation::CombinedTitle : assetallocation::Title, parent)
    , combined_(combined)
{
    setObjectName(combined ? QStringLiteral("JntAssetAllocFrm") : QStringLiteral("frmAssetAlloc3"));
    HourglassScope hourglass;
    // Defaults are converted at once, so graphOptions is valid even if readSettings finds nothing
    // stored.
    strChart = defaultGraphOptionStrings();
    stringsToGraphOptions(strChart, graphOptions);
    auto* outer = new QVBoxLayout(body());
    auto* layout = new QHBoxLayout;
    outer->addLayout(layout, 1);
    picker = addClientPicker(*layout, body(),
        combined ? PickerVariants::CombinedAssetAllocation : PickerVariants::AssetAllocation);
    // The picker may be absent; a failure to open it is reported, and the window is still built
    // without a loaded list.
    if (picker) {
        try {
            picker->open();
        } catch (const std::exception& e) {
            showError(QString::fromUtf8(e.what()));
        }
    }
    layout->addWidget(makeOptions());
    // The bottom strip: Close and Print / Preview a quarter of its width each.
    auto* strip = new QHBoxLayout;
    makeReportButtons(*this, cmdPrint, cmdClose);
    strip->addWidget(cmdClose, 1);
    strip->addWidget(cmdPrint, 1);
    strip->addStretch(2);
    outer->addLayout(strip);
    // Held as a callable member, so cmdGraphModifyClick only calls through it; before any print
    // the dialog gets empty name and share lists.
    graphOptionsDialog
        = [this](GraphOptions& options, const QStringList& names, const QStringList& percents) {
              GraphOptionsDialog dialog(options, names, percents, this);
              dialog.exec();
          };
}

AssetAllocationWindow::~AssetAllocationWindow() = default;

QWidget* AssetAllocationWindow::makeOptions()
{
    auto* panel = new QWidget;
    auto* side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);
    auto* kinds = new QGroupBox;
    auto* kindLayout = new QVBoxLayout(kinds);
    chkStocks = makeCheckedBox(QStringLiteral("chkStocks"), QStringLiteral("Mutual Funds"));
    chkVann = makeCheckedBox(QStringLiteral("chkVann"), QStringLiteral("Variable Annuities"));
    chkFann = makeCheckedBox(QStringLiteral("chkFann"), QStringLiteral("Fixed Annuities"));
    chkVLife = makeCheckedBox(QStringLiteral("chkVLife"), QStringLiteral("Variable Life"));
    // The other-assets box has a different object name in each edition; like the graph box, it is
    // left out of the settings loops, so neither is stored or restored.
    chkOAssets
        = makeCheckedBox(combined_ ? QStringLiteral("chkAssets") : QStringLiteral("chkOAssets"),
            QStringLiteral("Other Assets"));
    for (QCheckBox* box : {chkStocks, chkVann, chkFann, chkVLife, chkOAssets})
        kindLayout->addWidget(box);
    side->addWidget(kinds);

    auto* graph = new QGroupBox(QStringLiteral("Graph"));
    auto* graphLayout = new QVBoxLayout(graph);
    chkShowGraph = makeCheckedBox(QStringLiteral("chkShowGraph"), QStringLiteral("Display Graph"));
    cmdGraphModify = makeButton(QStringLiteral("cmdGraphModify"), QStringLiteral("Graph Options"));
    graphLayout->addWidget(chkShowGraph);
    graphLayout->addWidget(cmdGraphModify);
    side->addWidget(graph);
    side->addStretch(1);
    connect(cmdGraphModify, &QPushButton::clicked, this, [this] { cmdGraphModifyClick(); });
    return panel;
}

void AssetAllocationWindow::showError(const QString& text)
{
    showWindowError(*this, text);
}

QString AssetAllocationWindow::settingsSection() const
{
    return storeSection(combined_ ? QStringLiteral("Combined Asset Allocation")
                                  : QStringLiteral("Asset Allocation"))
        .section;
}

AssetAllocationOptions AssetAllocationWindow::currentOptions() const
{
    AssetAllocationOptions o;
    o.combined = combined_;
    if (picker) {
        // Without a picker or a current client the options keep a default ClientKey.
        o.client = picker->currentClient().value_or(ClientKey {});
        if (combined_) {
            // The combined edition always reports the primary client, DependentID 0, plus the
            // dependents selected in the picker.
            o.client.DependentID = 0;
            for (const ClientKey& d : picker->selectedDependents())
                o.dependents << d.DependentID;
        }
    }
    o.stocks = chkStocks->isChecked();
    o.vann = chkVann->isChecked();
    o.fann = chkFann->isChecked();
    o.vlife = chkVLife->isChecked();
    o.oassets = chkOAssets->isChecked();
    o.showGraph = chkShowGraph->isChecked();
    o.graph = graphOptions;
    return o;
}

bool AssetAllocationWindow::collectOptions()
{
    // Returns false without touching options_ when there is no picker or no chosen client.
    if (!picker || !picker->currentClient())
        return false;
    options_ = currentOptions();
    return true;
}

void AssetAllocationWindow::configureJob(ReportSystem& job)
{
    job.setTitle(windowTitle());
}

void AssetAllocationWindow::printReport(ReportCanvas& canvas)
{
    ReportContext ctx = reportContext();
    // The fonts read from the settings override the context's own.
    ctx.fonts = fonts_;
    // The result is kept so that the Graph Options dialog can show the last run's classes; if
    // printing throws, the previous result stays.
    lastRun_ = printAssetAllocation(canvas, ctx, options_);
    gauge()->setValue(0);
}

void AssetAllocationWindow::cmdGraphModifyClick()
{
    // strChart is converted both ways around the dialog, so the strings that writeSettings stores
    // follow the edit.
    stringsToGraphOptions(strChart, graphOptions);
    graphOptionsDialog(graphOptions, lastRun_.classNames, lastRun_.classPercents);
    graphOptionsToStrings(graphOptions, strChart);
}

void AssetAllocationWindow::readSettings(const SettingsStore& store, const QString& section)
{
    const auto read = [&](QCheckBox* box) {
        box->setChecked(
            store.readBool(section, box->objectName() + QStringLiteral(".Checked"), true));
    };
    for (QCheckBox* box : {chkStocks, chkVann, chkVLife, chkFann})
        read(box);
    // Searching by client ID is restored only when chkClientID is stored as checked and chkName as
    // unchecked; with nothing stored, search by name remains.
    if (picker && store.readBool(section, QStringLiteral("chkClientID.Checked"), false)
        && !store.readBool(section, QStringLiteral("chkName.Checked"), true))
        picker->setSearchMode(ClientPicker::SearchMode::ClientID);
    store.readFontRoles(section, fonts_);
    const QStringList stored = store.readStrings(section, StrChart);
    // An empty stored list keeps the default strings.
    if (!stored.isEmpty())
        strChart = stored;
    stringsToGraphOptions(strChart, graphOptions);
}

void AssetAllocationWindow::writeSettings(SettingsStore& store, const QString& section)
{
    for (QCheckBox* box : {chkStocks, chkVann, chkVLife, chkFann})
        store.writeBool(section, box->objectName() + QStringLiteral(".Checked"), box->isChecked());
    const bool byId = picker && picker->searchMode() == ClientPicker::SearchMode::ClientID;
    // The two flags are always written as opposites, matching the pair readSettings tests.
    store.writeBool(section, QStringLiteral("chkName.Checked"), !byId);
    store.writeBool(section, QStringLiteral("chkClientID.Checked"), byId);
    store.writeFontRoles(section, fonts_);
    store.writeStrings(section, StrChart, strChart);
}

void AssetAllocationWindow::closeEvent(QCloseEvent* event)
{
    ReportWindow::closeEvent(event);
    // Runs after the base close handling; without an open database there is nothing to drop.
    if (ClientDatabase* db = services().database) {
        try {
            dropAllocationTable(*db);
        } catch (const std::exception&) {
            // The table is the user's own and is made anew by every run.
        }
    }
}

// The combined edition: the same window constructed with combined set.
CombinedAssetAllocationWindow::CombinedAssetAllocationWindow(QWidget* parent)
    : AssetAllocationWindow(true, parent)
{
}
