/*
 * Builds and runs the Year to Date report window: a client picker, four family radios, month and
 * year choices, history check boxes and the Print, Graph Options and Close buttons. Printing first
 * goes through collectOptions, which opens the family's product dialog and then copies the window
 * state and the application-wide selection list into options_; printReport then hands that copy to
 * printYtd. Graph Options is enabled only after a printed job reports a month graph, and it
 * previews ytdMonthFigures from the window's current state. Family, check boxes and fonts persist
 * through the settings store.
 */
#include "reports/ytd/YtdWindow.h"

#include "chart/LineGraphSettings.h"
#include "core/AppLists.h"
#include "core/MonthName.h"
#include "data/ClientDatabase.h"
#include "output/SettingsStore.h"
#include "ui/ClientPicker.h"
#include "ui/LineOptionsDialog.h"
#include "ui/PickerVariant.h"
#include "ui/ProductSelectDialog.h"
#include "ui/ReportJobChecks.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/WindowControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString NoProduct = QStringLiteral("You must select at least one product to report on.");

// findText gives -1 when the wanted year is not listed, so max(0, …) falls back to the first year;
// for example, a From default before 1985 selects 1985.
QComboBox* yearBox(const QString& name, int firstYear, int todayYear, int selected)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->addItems(YtdWindow::yearList(firstYear, todayYear));
    box->setCurrentIndex(std::max(0, box->findText(QString::number(selected))));
    return box;
}

} // namespace

// Without an open database the picker stays null and a label takes its place; every later use of
// picker checks for null.
YtdWindow::YtdWindow(QWidget* parent)
    : ReportWindow(QStringLiteral("Year to Date Report"), parent)
    , fonts_(FontRoles::clientReport(FontRoleVariant::YearToDate))
{
    setObjectName(QStringLiteral("frmYTD"));
    // Keeps the busy cursor up while the picker and panels are built.
    HourglassScope hourglass;
    auto* layout = new QHBoxLayout(body());
    ClientDatabase* db = services().database;
    if (db) {
        picker = new ClientPicker(*db, PickerVariants::YearToDate, body());
        layout->addWidget(picker, 1);
    } else {
        layout->addWidget(new QLabel(databaseNotOpenMessage()), 1);
    }
    auto* side = new QVBoxLayout;
    side->addWidget(makeFamilyGroup());
    side->addWidget(makeOptionsPanel());
    side->addStretch(1);
    side->addWidget(makeButtons());
    layout->addLayout(side);
    // The three dialogs are reached through function members, and these must be set before
    // formCreate or any click uses them.
    informationBox = [this](const QString& text) {
        QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok);
    };
    productDialog = [this](ProductFamily family, const ClientKey& client) {
        return runProductDialog(family, client);
    };
    lineOptionsDialog = [this](const QStringList& figures) {
        LineOptionsDialog dialog(figures, this);
        dialog.exec();
    };
    formCreate();
}

YtdWindow::~YtdWindow() = default;

// Runs from firstYear through next year, so 1997 with today 2024 gives 1997..2025, 29 entries; if
// today+1 is before firstYear, only firstYear is listed.
QStringList YtdWindow::yearList(int firstYear, int todayYear)
{
    QStringList years;
    for (int y = firstYear; y <= std::max(firstYear, todayYear + 1); ++y)
        years << QString::number(y);
    return years;
}

QString YtdWindow::settingsSection() const
{
    return storeSection(QStringLiteral("Year to Date")).section;
}

QGroupBox* YtdWindow::makeFamilyGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Report"));
    group->setObjectName(QStringLiteral("prodGroup"));
    auto* layout = new QVBoxLayout(group);
    prodGroup = new QButtonGroup(this);
    const QStringList captions
        = {QStringLiteral("Mutual Funds"), QStringLiteral("Variable Annuities"),
            QStringLiteral("Fixed Annuities"), QStringLiteral("Variable Life")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i]);
        // Button ids 0..3 equal the ProductFamily values, which lets currentOptions cast checkedId
        // straight to the enum.
        prodGroup->addButton(radio, i);
        layout->addWidget(radio);
    }
    // One radio is always checked from the start, so checkedId is normally never -1.
    prodGroup->button(0)->setChecked(true);
    return group;
}

QWidget* YtdWindow::makeOptionsPanel()
{
    const int thisYear = QDate::currentDate().year();
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* month = new QGroupBox(QStringLiteral("Current Month"));
    cboMonth = new QComboBox;
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    // Item m sits at index m-1; formCreate and currentOptions both rely on this offset.
    for (int m = 1; m <= 12; ++m)
        cboMonth->addItem(monthName(m));
    (new QVBoxLayout(month))->addWidget(cboMonth);

    auto* year = new QGroupBox(QStringLiteral("Current Year"));
    cboYear = yearBox(QStringLiteral("cboYear"), 1997, thisYear, thisYear);
    (new QVBoxLayout(year))->addWidget(cboYear);

    auto* monthEnd = new QGroupBox(QStringLiteral("Month End Balances"));
    auto* monthLayout = new QVBoxLayout(monthEnd);
    chkBalHst = makeCheckedBox(QStringLiteral("chkBalHst"), QStringLiteral("Balance History"));
    chkGraph = makeCheckedBox(QStringLiteral("chkGraph"), QStringLiteral("History Graph"));
    monthLayout->addWidget(chkBalHst);
    monthLayout->addWidget(chkGraph);

    auto* yearEnd = new QGroupBox(QStringLiteral("Year End Balances"));
    auto* yearLayout = new QFormLayout(yearEnd);
    chkYearBalHst
        = makeCheckedBox(QStringLiteral("chkYearBalHst"), QStringLiteral("Balance History"));
    chkYearGraph = makeCheckedBox(QStringLiteral("chkYearGraph"), QStringLiteral("History Graph"));
    // Defaults cover nine year ends, thisYear-8 through thisYear.
    cboYearFrom = yearBox(QStringLiteral("cboYearFrom"), 1985, thisYear, thisYear - 8);
    cboYearTo = yearBox(QStringLiteral("cboYearTo"), 1985, thisYear, thisYear);
    yearLayout->addRow(chkYearBalHst);
    yearLayout->addRow(chkYearGraph);
    yearLayout->addRow(QStringLiteral("From:"), cboYearFrom);
    yearLayout->addRow(QStringLiteral("To:"), cboYearTo);

    for (QWidget* w : {static_cast<QWidget*>(month), static_cast<QWidget*>(year),
             static_cast<QWidget*>(monthEnd), static_cast<QWidget*>(yearEnd)})
        layout->addWidget(w);
    return panel;
}

QWidget* YtdWindow::makeButtons()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
        return b;
    };
    cmdPrint = button("cmdPrint", QStringLiteral("Print / Preview"));
    cmdGOpts = button("cmdGOpts", QStringLiteral("&Graph Options"));
    cmdEmail = button("cmdEmail", QStringLiteral("&Email to Client"));
    cmdClose = button("cmdClose", QStringLiteral("Close"));
    // Only printReport enables this button, when the job printed a month graph.
    cmdGOpts->setEnabled(false);
    cmdEmail->hide(); // no e-mail edition of this report
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrintClick(); });
    connect(cmdGOpts, &QPushButton::clicked, this, [this] { cmdGOptsClick(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    return panel;
}

void YtdWindow::formCreate()
{
    // Each opening of the window restarts from default line graph settings and the current month.
    resetLineGraphSettings();
    const QDate today = QDate::currentDate();
    cboMonth->setCurrentIndex(today.month() - 1);
    if (picker) {
        // A failure to open the picker is shown to the user instead of escaping the window's
        // construction.
        try {
            picker->open();
        } catch (const std::exception& e) {
            showErrorMessage(QString::fromUtf8(e.what()));
        }
    }
}

// ---- options and the job ----------------------------------------------------

YtdOptions YtdWindow::currentOptions() const
{
    YtdOptions o;
    // With no client chosen the options carry a default ClientKey.
    if (picker)
        o.client = picker->currentClient().value_or(ClientKey {});
    // max(0, …) maps a checkedId of -1 to Mutual Funds.
    o.family = ProductFamily(std::max(0, prodGroup->checkedId()));
    o.month = cboMonth->currentIndex() + 1;
    // toInt of an empty or non-numeric text yields 0.
    o.year = cboYear->currentText().toInt();
    o.monthTable = chkBalHst->isChecked();
    o.monthGraph = chkGraph->isChecked();
    o.yearTable = chkYearBalHst->isChecked();
    o.yearGraph = chkYearGraph->isChecked();
    o.yearFrom = cboYearFrom->currentText().toInt();
    o.yearTo = cboYearTo->currentText().toInt();
    return o;
}

QStringList& YtdWindow::selectedProducts() const
{
    // Returns the application-wide list, not a copy; it is handed to each product dialog and read
    // back after the dialog closes.
    return appLists().SelectedProducts;
}

bool YtdWindow::runProductDialog(ProductFamily family, const ClientKey& client)
{
    // Dereferenced without a check; the only caller path, collectOptions, returns early unless a
    // picker exists, which needs the database.
    ClientDatabase& db = *services().database;
    std::unique_ptr<ProductSelectDialog> dialog;
    switch (family) {
    case ProductFamily::MutualFunds:
        dialog = std::make_unique<FundSelectDialog>(db, client, selectedProducts(), this);
        break;
    case ProductFamily::VariableAnnuities:
        dialog = std::make_unique<VannSelectDialog>(db, client, selectedProducts(), this);
        break;
    case ProductFamily::FixedAnnuities:
        dialog = std::make_unique<AnnuitySelectDialog>(db, client, selectedProducts(), this);
        break;
    case ProductFamily::VariableLife:
        dialog = std::make_unique<VLifeSelectDialog>(db, client, selectedProducts(), this);
        break;
    }
    // True only for an OK close; Cancel leaves the caller to stop the job.
    return dialog->exec() == QDialog::Accepted;
}

bool YtdWindow::productSelect()
{
    const YtdOptions o = currentOptions();
    return productDialog(o.family, o.client);
}

bool YtdWindow::collectOptions()
{
    // No picker or no current client means no job, with no message.
    if (!picker || !picker->currentClient())
        return false;
    try {
        // A dialog closed without OK stops the report: an earlier choice,
        // perhaps of another client, is never reported again by surprise.
        if (!productSelect())
            return false;
    } catch (const std::exception& e) {
        showErrorMessage(QString::fromUtf8(e.what()));
        return false;
    }
    // Reached after OK, so an empty list means the user confirmed no holdings.
    if (selectedProducts().isEmpty()) {
        informationBox(NoProduct);
        return false;
    }
    // options_ is what printReport passes to printYtd, so a successful call here must come before
    // printing.
    options_ = currentOptions();
    // QStringList copies by value, so later dialog changes to the shared list do not alter this
    // job's selection.
    options_.selectedProducts = selectedProducts();
    return true;
}

void YtdWindow::configureJob(ReportSystem& job)
{
    job.setTitle(QStringLiteral("Year to Date Report"));
}

void YtdWindow::printReport(ReportCanvas& canvas)
{
    ReportContext ctx = reportContext();
    // Uses the window's fonts, which readSettings may have replaced from the store.
    ctx.fonts = fonts_;
    if (printYtd(canvas, ctx, options_).monthGraphPrinted)
        cmdGOpts->setEnabled(true);
}

// Reads the window's current state and the shared selection, not options_ from the last print, so
// the preview follows any edits made since.
void YtdWindow::cmdGOptsClick()
{
    YtdOptions o = currentOptions();
    o.selectedProducts = selectedProducts();
    ReportContext ctx = reportContext();
    QStringList figures;
    try {
        // A database error skips the dialog after showing the message.
        figures = ytdMonthFigures(ctx, o);
    } catch (const std::exception& e) {
        showErrorMessage(QString::fromUtf8(e.what()));
        return;
    }
    lineOptionsDialog(figures);
}

// ---- stored settings ----------------------------------------------------------

void YtdWindow::readSettings(const SettingsStore& store, const QString& section)
{
    // Keys echo the control names; month, year and year range are not stored, so they reopen at
    // their defaults.
    const int family = store.readInt(section, QStringLiteral("prodGroup.ItemIndex"), 0);
    // An out-of-range stored index gives a null button and keeps the current choice.
    if (QAbstractButton* b = prodGroup->button(family))
        b->setChecked(true);
    chkGraph->setChecked(store.readBool(section, QStringLiteral("chkGraph.Checked"), true));
    chkYearBalHst->setChecked(
        store.readBool(section, QStringLiteral("chkYearBalHst.Checked"), true));
    chkYearGraph->setChecked(store.readBool(section, QStringLiteral("chkYearGraph.Checked"), true));
    chkBalHst->setChecked(store.readBool(section, QStringLiteral("chkBalHst.Checked"), true));
    // Fonts read here replace fonts_ in place and feed the next printReport.
    store.readFontRoles(section, fonts_);
}

void YtdWindow::writeSettings(SettingsStore& store, const QString& section)
{
    // Writes -1 only if no radio is checked, which readSettings then ignores.
    store.writeInt(section, QStringLiteral("prodGroup.ItemIndex"), prodGroup->checkedId());
    store.writeBool(section, QStringLiteral("chkGraph.Checked"), chkGraph->isChecked());
    store.writeBool(section, QStringLiteral("chkYearBalHst.Checked"), chkYearBalHst->isChecked());
    store.writeBool(section, QStringLiteral("chkYearGraph.Checked"), chkYearGraph->isChecked());
    store.writeBool(section, QStringLiteral("chkBalHst.Checked"), chkBalHst->isChecked());
    store.writeFontRoles(section, fonts_);
}
