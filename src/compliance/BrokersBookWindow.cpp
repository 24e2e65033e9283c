/*
 * Wires the Broker's Book window to the report functions in BrokersBookReport.h. Each output path
 * (paper, HTML and data export) builds a fresh BrokersBookOptions from the widgets at that moment
 * and passes it to the matching brokersbook function. The three product checkboxes are saved and
 * restored in the same settings section as the base window's own settings.
 */
#include "compliance/BrokersBookWindow.h"

#include "output/SettingsStore.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>

BrokersBookWindow::BrokersBookWindow(QWidget* parent)
    : ComplianceWindow(brokersbook::Title, QStringLiteral("TfrmBrokersBook"), parent)
{
    setObjectName(QStringLiteral("TfrmBrokersBook"));
    hideProductTypes();
    selectNoClientsAtOpen();
    kindsGroup()->setTitle(QStringLiteral("Products"));
    cmdClientUnSelectAll->setText(QStringLiteral("&Deselect All"));
}

BrokersBookWindow* BrokersBookWindow::create()
{
    return createFilled<BrokersBookWindow>(
        [](BrokersBookWindow* window) { window->setAboutReport({brokersbook::About}, false); });
}

BrokersBookOptions BrokersBookWindow::options() const
{
    BrokersBookOptions o;
    // The base class fills the inherited BlotterOptions fields first; only the three product kinds
    // are added here on top.
    fillBlotterOptions(o);
    o.chkStocks = chkStocks->isChecked();
    o.chkVann = chkvann->isChecked();
    o.chkVLife = chkVLife->isChecked();
    return o;
}

void BrokersBookWindow::printBlotter(ReportCanvas& canvas, ReportContext& ctx)
{
    brokersbook::printTransactions(canvas, ctx, options());
}

void BrokersBookWindow::printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx)
{
    brokersbook::printHtmlEdition(canvas, ctx, options());
}

void BrokersBookWindow::exportBlotter(TableExport& out, ReportContext& ctx)
{
    brokersbook::exportTransactions(out, ctx, options());
}

void BrokersBookWindow::readSettings(const SettingsStore& store, const QString& section)
{
    // The base settings are read first. Each missing key defaults to checked, which matches the
    // defaults in BrokersBookOptions, so a new user starts with every product kind on.
    ComplianceWindow::readSettings(store, section);
    chkStocks->setChecked(store.readBool(section, QStringLiteral("chkStocks.Checked"), true));
    chkvann->setChecked(store.readBool(section, QStringLiteral("chkVann.Checked"), true));
    chkVLife->setChecked(store.readBool(section, QStringLiteral("chkVLife.Checked"), true));
}

void BrokersBookWindow::writeSettings(SettingsStore& store, const QString& section)
{
    ComplianceWindow::writeSettings(store, section);
    store.writeBool(section, QStringLiteral("chkStocks.Checked"), chkStocks->isChecked());
    store.writeBool(section, QStringLiteral("chkVann.Checked"), chkvann->isChecked());
    store.writeBool(section, QStringLiteral("chkVLife.Checked"), chkVLife->isChecked());
}
