/*
 * Builds the window for the check receipts and disbursement blotter on top of the shared
 * compliance window, and turns its controls into a ChecksOptions for printing, the HTML edition
 * and the export. The constructor adds the company grid, two extra product kinds, a sort list and
 * a shade-colour list. Each output path calls options() afresh, so the report always reflects the
 * controls at that moment. The settings pair reads and writes the five kind check boxes, the font
 * roles and the shade colour but not the dates, which showEvent resets on every showing.
 */
#include "compliance/ChecksWindow.h"

#include "output/RunLog.h"
#include "output/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Wraps one control in a titled group with its own vertical layout, so addOptionGroup receives a
// finished box.
QGroupBox* group(const QString& title, QWidget* content)
{
    auto* box = new QGroupBox(title);
    (new QVBoxLayout(box))->addWidget(content);
    return box;
}

} // namespace

ChecksWindow::ChecksWindow(QWidget* parent)
    : ComplianceWindow(checks::Caption, QStringLiteral("TfrmChecksAndDisbursements"), parent)
{
    // The same name is passed to the base as its settings section, so stored values live under
    // this key.
    setObjectName(QStringLiteral("TfrmChecksAndDisbursements"));
    setStatusText(checks::StatusText);
    // Hides the product-type grid, so describeRun leaves "product types" out of this blotter's run
    // record.
    hideProductTypes();
    // Passing true makes formCreate mark every company once the grid is loaded.
    addCompanyGrid(true);
    cmdCompanySelectAll->setText(QStringLiteral("&Select All"));
    cmdCompanyUnSelectAll->setText(QStringLiteral("&Unselect All"));
    datesGroup()->setTitle(QStringLiteral("Date Range"));
    kindsGroup()->setTitle(QStringLiteral("Products"));
    chkStocks->setText(QStringLiteral("Stocks / Funds"));
    chkvann->setText(QStringLiteral("Variable Annuties"));
    // The base panel holds three kinds, and these two make five; all start checked, like the base
    // ones.
    chkAnnuities = new QCheckBox(QStringLiteral("Annuities"));
    chkPolicies = new QCheckBox(QStringLiteral("Policies"));
    chkAnnuities->setObjectName(QStringLiteral("chkAnnuities"));
    chkPolicies->setObjectName(QStringLiteral("chkPolicies"));
    for (QCheckBox* c : {chkAnnuities, chkPolicies}) {
        c->setChecked(true);
        kindsGroup()->layout()->addWidget(c);
    }

    cboSort = new QComboBox;
    cboSort->setObjectName(QStringLiteral("cboSort"));
    // The item order is the CheckSort order, since options() casts the current index straight to
    // it.
    cboSort->addItems({QStringLiteral("Date Received"), QStringLiteral("Date Sent"),
        QStringLiteral("Check Sent To")});
    addOptionGroup(group(QStringLiteral("Sort By"), cboSort));

    cboColor = new QComboBox;
    cboColor->setObjectName(QStringLiteral("cboColor"));
    // Each entry shows its name and keeps its QColor as item data; options() and writeSettings
    // read that data, not the caption.
    const std::pair<const char*, Qt::GlobalColor> colours[] = {{"Yellow", Qt::yellow},
        {"Aqua", Qt::cyan}, {"Lime", Qt::green}, {"Fuchsia", Qt::magenta},
        {"Silver", Qt::lightGray}, {"Gray", Qt::gray}, {"White", Qt::white}};
    for (const auto& [name, colour] : colours)
        cboColor->addItem(QString::fromLatin1(name), QColor(colour));
    addOptionGroup(group(QStringLiteral("Shade Color"), cboColor));
}

ChecksWindow* ChecksWindow::create()
{
    return createFilled<ChecksWindow>();
}

ChecksOptions ChecksWindow::options() const
{
    ChecksOptions o;
    fillBlotterOptions(o);
    o.SelectedCompanies = SelectedCompanies;
    o.chkStocks = chkStocks->isChecked();
    o.chkVann = chkvann->isChecked();
    o.chkVLife = chkVLife->isChecked();
    o.chkAnnuities = chkAnnuities->isChecked();
    o.chkPolicies = chkPolicies->isChecked();
    // An index of -1 (no current item) is clamped to 0, the first sort, "Date Received".
    o.sort = static_cast<CheckSort>(qMax(0, cboSort->currentIndex()));
    // With no current item the variant is empty and the colour is invalid.
    o.shade = cboColor->currentData().value<QColor>();
    return o;
}

void ChecksWindow::printBlotter(ReportCanvas& canvas, ReportContext& ctx)
{
    checks::printTransactions(canvas, ctx, options());
}

void ChecksWindow::printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx)
{
    checks::printHtmlEdition(canvas, ctx, options());
}

void ChecksWindow::exportBlotter(TableExport& out, ReportContext& ctx)
{
    checks::exportTransactions(out, ctx, options());
}

void ChecksWindow::describeRun(RunRecord& record) const
{
    // The base adds agent, dates, clients, companies and sections; the sort caption follows them.
    ComplianceWindow::describeRun(record);
    record.addOption(QStringLiteral("sort by"), cboSort->currentText());
}

void ChecksWindow::showEvent(QShowEvent* event)
{
    // The dates are set after the base has run, so they override anything the base restores.
    ComplianceWindow::showEvent(event);
    const int year = reportContext().today.year();
    dateStart->setDate(QDate(year, 1, 1));
    // For example, a window shown at any time in a year gets 1 January to 31 December of that
    // year.
    dateEnd->setDate(QDate(year, 12, 31));
}

// The dates are not kept: they start as the current year at every showing.
void ChecksWindow::readSettings(const SettingsStore& store, const QString& section)
{
    // A missing key reads as true, so a new user starts with every kind checked.
    const std::pair<QCheckBox*, const char*> boxes[] = {{chkAnnuities, "chkAnnuities.Checked"},
        {chkPolicies, "chkPolicies.Checked"}, {chkStocks, "chkStocks.Checked"},
        {chkvann, "chkVann.Checked"}, {chkVLife, "chkVLife.Checked"}};
    for (const auto& [box, key] : boxes)
        box->setChecked(store.readBool(section, QString::fromLatin1(key), true));
    store.readFontRoles(section, fontRoles());
    // An empty or unparsable stored text yields an invalid colour, and the combo keeps its current
    // item.
    const QColor stored(store.readText(section, QStringLiteral("cboColor.ColorValue"), QString()));
    if (stored.isValid()) {
        int index = cboColor->findData(stored);
        // A colour outside the seven offered is appended with its hex name as caption, e.g. the
        // eighth item at index 7.
        if (index < 0) {
            cboColor->addItem(stored.name(), stored);
            index = cboColor->count() - 1;
        }
        cboColor->setCurrentIndex(index);
    }
    showFontSample();
}

// Does not call the base writeSettings, so no date keys are written for this window.
void ChecksWindow::writeSettings(SettingsStore& store, const QString& section)
{
    const std::pair<QCheckBox*, const char*> boxes[] = {{chkAnnuities, "chkAnnuities.Checked"},
        {chkPolicies, "chkPolicies.Checked"}, {chkStocks, "chkStocks.Checked"},
        {chkvann, "chkVann.Checked"}, {chkVLife, "chkVLife.Checked"}};
    for (const auto& [box, key] : boxes)
        store.writeBool(section, QString::fromLatin1(key), box->isChecked());
    store.writeFontRoles(section, fontRoles());
    store.writeText(section, QStringLiteral("cboColor.ColorValue"),
        cboColor->currentData().value<QColor>().name());
}
