/*
 * Builds the trade blotter's compliance window and turns its current widgets into a
 * TradeBlotterOptions value. The print, HTML and export paths each call options() at the moment
 * they run, so every output reflects the widgets as they stand then.
 */
#include "compliance/TradeBlotterWindow.h"

#include <QCheckBox>
#include <QDateEdit>

TradeBlotterWindow::TradeBlotterWindow(QWidget* parent)
    : ComplianceWindow(tradeblotter::Title, QStringLiteral("TfrmTradeBlotter"), parent)
{
    setObjectName(QStringLiteral("TfrmTradeBlotter"));
    // The about text is kept but never offered: this window shows no
    // report-information icon.
    setProperty("strAboutReport", tradeblotter::About);
}

TradeBlotterWindow* TradeBlotterWindow::create()
{
    return createFilled<TradeBlotterWindow>();
}

TradeBlotterOptions TradeBlotterWindow::options() const
{
    TradeBlotterOptions o;
    // The shared blotter options are filled first; the product-type list and the three checkboxes
    // are then set on top of them.
    fillBlotterOptions(o);
    o.SelectedProductTypes = SelectedProductTypes;
    o.chkStocks = chkStocks->isChecked();
    o.chkvann = chkvann->isChecked();
    o.chkVLife = chkVLife->isChecked();
    return o;
}

void TradeBlotterWindow::printBlotter(ReportCanvas& canvas, ReportContext& ctx)
{
    printTransactions(canvas, ctx, options());
}

void TradeBlotterWindow::printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx)
{
    ::printHtmlEdition(canvas, ctx, options());
}

void TradeBlotterWindow::exportBlotter(TableExport& out, ReportContext& ctx)
{
    exportTransactions(out, ctx, options());
}
