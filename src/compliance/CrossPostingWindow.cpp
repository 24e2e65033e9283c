/*
 * Builds the cross posting window on the shared compliance window: a company grid, product types
 * left unselected at open, and radio buttons in place of the three kind check boxes. options()
 * turns the window's state into CrossPostingOptions, and printing, the HTML edition and the data
 * export each pass those options to the crossposting functions.
 */
#include "compliance/CrossPostingWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLayout>
#include <QRadioButton>

CrossPostingWindow::CrossPostingWindow(QWidget* parent)
    : ComplianceWindow(crossposting::Title, QStringLiteral("TfrmCrossPost"), parent)
{
    setObjectName(QStringLiteral("TfrmCrossPost"));
    selectNoProductTypesAtOpen();
    addCompanyGrid(false);
    // One kind at a time: radio buttons stand in for the check boxes.
    QGroupBox* kinds = kindsGroup();
    kinds->setTitle(QStringLiteral("Products"));
    // The hidden check boxes keep their place in the base window, but only the radio buttons below
    // choose the kind.
    for (QCheckBox* c : {chkStocks, chkvann, chkVLife})
        c->hide();
    rbStocks = new QRadioButton(QStringLiteral("Stocks / Mutual Funds"));
    rbVann = new QRadioButton(QStringLiteral("Variable Annuities"));
    rbVLife = new QRadioButton(QStringLiteral("Variable Life"));
    // The radio buttons take the object names of the check boxes they stand in for.
    rbStocks->setObjectName(QStringLiteral("chkStocks"));
    rbVann->setObjectName(QStringLiteral("chkVann"));
    rbVLife->setObjectName(QStringLiteral("chkVLife"));
    // Sharing the group box as parent makes the three radio buttons exclusive, so at most one kind
    // is checked; Stocks starts checked.
    for (QRadioButton* r : {rbStocks, rbVann, rbVLife})
        kinds->layout()->addWidget(r);
    rbStocks->setChecked(true);
    dateEnd->setDate(QDate(2000, 12, 31));
}

CrossPostingWindow* CrossPostingWindow::create()
{
    return createFilled<CrossPostingWindow>(
        [](CrossPostingWindow* window) { window->setAboutReport({crossposting::About}, false); });
}

CrossPostingOptions CrossPostingWindow::options() const
{
    CrossPostingOptions o;
    fillBlotterOptions(o);
    o.SelectedProductTypes = SelectedProductTypes;
    o.SelectedCompanies = SelectedCompanies;
    // Vann is tested first, then VLife; any other state falls back to Stocks.
    o.kind = rbVann->isChecked() ? TradeSection::Vann
        : rbVLife->isChecked()   ? TradeSection::VLife
                                 : TradeSection::Stocks;
    return o;
}

void CrossPostingWindow::printBlotter(ReportCanvas& canvas, ReportContext& ctx)
{
    crossposting::printTransactions(canvas, ctx, options());
}

void CrossPostingWindow::printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx)
{
    crossposting::printHtmlEdition(canvas, ctx, options());
}

void CrossPostingWindow::exportBlotter(TableExport& out, ReportContext& ctx)
{
    crossposting::exportTransactions(out, ctx, options());
}
