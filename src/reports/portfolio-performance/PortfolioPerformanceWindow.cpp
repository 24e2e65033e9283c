/*
 * Builds the Portfolio Performance window, turns its controls into a `PortfolioPerformanceOptions`
 * value and hands that to `printPortfolioPerformance` when a job prints. The constructor builds a
 * client picker and an options panel (period, two percent-change radios, Print and Close), then
 * `formCreate` opens the picker. `collectOptions` checks the controls and only then stores them in
 * `options_`, which `printReport` later reads. Stored settings carry the picker's search mode,
 * both dates, the radio index and the font roles. The picker can be null, so every use of it is
 * guarded.
 */
#include "reports/portfolio-performance/PortfolioPerformanceWindow.h"

#include "data/ClientDatabase.h"
#include "output/SettingsStore.h"
#include "ui/ClientPicker.h"
#include "ui/PickerVariant.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/WindowControls.h"
#include "ui/WindowParts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

PortfolioPerformanceWindow::PortfolioPerformanceWindow(QWidget* parent)
    : ReportWindow(portfolioperformance::Caption, parent)
    , fonts_(FontRoles::clientReport())
{
    setObjectName(QStringLiteral("frmPortEval"));
    // The hourglass object lives until the constructor returns, so it covers building the controls
    // and opening the picker.
    HourglassScope hourglass;
    auto* layout = new QHBoxLayout(body());
    // `addClientPicker` may return null (no open database); the window is still built, just
    // without a grid.
    picker = addClientPicker(*layout, body(), PickerVariants::PortfolioPerformance);
    if (picker)
        picker->setObjectName(QStringLiteral("clientGrid"));
    layout->addWidget(makeOptionsPanel());
    // A critical box by default. It is a public member, so it can be swapped before
    // `collectOptions` runs.
    errorBox = [this](const QString& text) {
        QMessageBox::critical(this, windowTitle(), text, QMessageBox::Ok);
    };
    // Must come after the picker and panel exist, because it opens the picker and writes into the
    // status panel.
    formCreate();
}

PortfolioPerformanceWindow::~PortfolioPerformanceWindow() = default;

QString PortfolioPerformanceWindow::settingsSection() const
{
    return storeSection(portfolioperformance::Caption).section;
}

QWidget* PortfolioPerformanceWindow::makeOptionsPanel()
{
    auto* panel = new QWidget;
    auto* side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);

    auto* period = new QGroupBox(QStringLiteral("Evalutaion Period"));
    period->setObjectName(QStringLiteral("grpPeriod"));
    auto* form = new QFormLayout(period);
    dateStart = makeDateBox(QStringLiteral("dateStart"));
    dateEnd = makeDateBox(QStringLiteral("dateEnd"));
    form->addRow(QStringLiteral("From:"), dateStart);
    form->addRow(QStringLiteral("To: "), dateEnd);
    side->addWidget(period);

    grpPercentChange = new QGroupBox(QStringLiteral("Percent Change"));
    grpPercentChange->setObjectName(QStringLiteral("grpPercentChange"));
    auto* radios = new QVBoxLayout(grpPercentChange);
    // The button ids are 0 and 1, the same values as `PercentChange::AutoSelect` and
    // `PercentChange::BalanceHistory`. `currentOptions` casts the id straight to the enum, so the
    // radio order must follow the enum.
    percentGroup = new QButtonGroup(this);
    const QStringList captions
        = {QStringLiteral("Auto-Select"), QStringLiteral("Use Balance History")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i]);
        percentGroup->addButton(radio, i);
        radios->addWidget(radio);
    }
    // Starting with Auto-Select checked means a settings index that names no button leaves a valid
    // choice in place.
    percentGroup->button(0)->setChecked(true);
    side->addWidget(grpPercentChange);
    side->addStretch(1);

    // The buttons go after the stretch, so they sit at the foot of the panel.
    makeReportButtons(*this, cmdPrint, cmdClose);
    side->addWidget(cmdPrint);
    side->addWidget(cmdClose);
    return panel;
}

void PortfolioPerformanceWindow::formCreate()
{
    setAboutReport({portfolioperformance::AboutText}, true);
    if (QLabel* panel = statusPanel(1))
        panel->setText(portfolioperformance::StatusText);
    // Without a picker there is nothing to open; the about text and status text are already set.
    if (!picker)
        return;
    runWindowStep(*this, [&] { picker->open(); });
}

PortfolioPerformanceOptions PortfolioPerformanceWindow::currentOptions() const
{
    PortfolioPerformanceOptions o;
    if (picker)
        o.clients = picker->selectedClients();
    o.dateStart = dateStart->date();
    o.dateEnd = dateEnd->date();
    // `checkedId()` is -1 when no radio is checked, and `std::max` turns that into 0, which is
    // AutoSelect.
    o.percentChange = PercentChange(std::max(0, percentGroup->checkedId()));
    return o;
}

// `options_` changes only when both checks pass, so a rejected attempt keeps the previous job's
// options. Equal dates pass: that is a one-day period.
bool PortfolioPerformanceWindow::collectOptions()
{
    const PortfolioPerformanceOptions o = currentOptions();
    if (o.clients.isEmpty()) {
        errorBox(portfolioperformance::NoClient);
        return false;
    }
    if (o.dateEnd < o.dateStart) {
        errorBox(portfolioperformance::ReversedPeriod);
        return false;
    }
    options_ = o;
    return true;
}

// FormShow: the grid has the focus and its current row is marked.
void PortfolioPerformanceWindow::showEvent(QShowEvent* event)
{
    ReportWindow::showEvent(event);
    // An empty grid has no row to mark, so focus is not moved.
    if (!picker || picker->rowCount() == 0)
        return;
    QTableView* grid = picker->clientGrid();
    grid->setFocus();
    // The grid's current index is preferred. Failing that, the picker's current row is used, and a
    // current row of -1 becomes row 0.
    const QModelIndex current = grid->currentIndex().isValid()
        ? grid->currentIndex()
        : grid->model()->index(picker->currentRow() < 0 ? 0 : picker->currentRow(), 0);
    grid->selectionModel()->select(
        current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void PortfolioPerformanceWindow::configureJob(ReportSystem& job)
{
    job.setTitle(portfolioperformance::Caption);
    job.setOrientation(Orientation::Landscape);
}

void PortfolioPerformanceWindow::printReport(ReportCanvas& canvas)
{
    ReportContext ctx = reportContext();
    // The context is a copy, so the job gets the window's font roles (possibly loaded from
    // settings) without changing the shared context.
    ctx.fonts = fonts_;
    printPortfolioPerformance(canvas, ctx, options_);
}

// ---- stored settings ----------------------------------------------------------

void PortfolioPerformanceWindow::readSettings(const SettingsStore& store, const QString& section)
{
    if (picker) {
        // Search is by client ID only when the ID flag is set and the name flag is not. Example:
        // both stored true gives Name. Neither stored gives byId false, so byName defaults to
        // true, which also gives Name.
        const bool byId = store.readBool(section, QStringLiteral("chkClientID.Checked"), false);
        const bool byName = store.readBool(section, QStringLiteral("chkName.Checked"), !byId);
        picker->setSearchMode(
            byId && !byName ? ClientPicker::SearchMode::ClientID : ClientPicker::SearchMode::Name);
    }
    // A date box holds a date; an empty or unreadable text means today.
    for (QDateEdit* edit : {dateEnd, dateStart}) {
        // Parsed with `windowDateFormat`. `writeSettings` stores the box's displayed text, so the
        // value reads back only while the box shows dates in that format; otherwise the box falls
        // back to today.
        const QDate stored = QDate::fromString(
            store.readText(section, edit->objectName() + QStringLiteral(".Text"), QString()),
            windowDateFormat());
        edit->setDate(stored.isValid() ? stored : QDate::currentDate());
    }
    const int index = store.readInt(section, QStringLiteral("grpPercentChange.ItemIndex"), 0);
    // `button(index)` is null for an index outside 0..1, such as -1, and then the current radio
    // stays checked.
    if (QAbstractButton* b = percentGroup->button(index))
        b->setChecked(true);
    store.readFontRoles(section, fonts_);
}

void PortfolioPerformanceWindow::writeSettings(SettingsStore& store, const QString& section)
{
    if (picker) {
        const bool byId = picker->searchMode() == ClientPicker::SearchMode::ClientID;
        store.writeBool(section, QStringLiteral("chkName.Checked"), !byId);
        store.writeBool(section, QStringLiteral("chkClientID.Checked"), byId);
    }
    store.writeText(section, QStringLiteral("dateEnd.Text"), dateEnd->text());
    store.writeText(section, QStringLiteral("dateStart.Text"), dateStart->text());
    // This stores -1 when no radio is checked; `readSettings` then finds no button for it and
    // keeps the default.
    store.writeInt(
        section, QStringLiteral("grpPercentChange.ItemIndex"), percentGroup->checkedId());
    store.writeFontRoles(section, fonts_);
}
