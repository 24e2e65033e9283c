/*
 * Produces the broker's book blotter as paged print, data export and HTML from the same rows.
 * BrokersBookRows counts and then queries one section's transactions between two dates: stock
 * deposits, variable annuity or variable life transactions. It reads each row into a TradeRow.
 * BrokersBookSelection keeps complete rows that belong to the chosen agent and a chosen client.
 * Each output walks kTradeSections, skips unchecked sections, and runs runSection with a per-row
 * printer or exporter between the progress start and end calls.
 */
#include "compliance/BrokersBookReport.h"

#include "core/Format.h"
#include "core/PageText.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/FontResolver.h"
#include "output/FontRole.h"

#include <algorithm>

namespace {

struct BookSection {
    TradeSection section;
    QString title;
    QString statusMessage;
    // Set only for the Stocks section.
    bool fontFirst; // the title font is chosen before the blank lines
};

BookSection bookSection(TradeSection s)
{
    return {s, tradeSectionTitle(s), tradeSectionStatus(s), s == TradeSection::Stocks};
}

// Four decimals, with negatives shown in parentheses instead of a minus sign.
const QString kUnits = QStringLiteral("0.0000;(0.0000)");
// No negative section: a negative price keeps its minus sign.
const QString kPrice = QStringLiteral("\"$\"0.00");
const QString kAmount = QStringLiteral("\"$\"0.00;(\"$\"0.00)");

// Amounts and identifiers shrink to this size before they would be cut.
constexpr double kUncutMin = 6.0;

QString stockSql()
{
    // The last column is true only when both the client and the stock row were joined. Ordering by
    // date and then rowid keeps same-day trades in insertion order.
    return QStringLiteral(
               "SELECT t.DepositDate, t.Shares, t.InitialSharePrice, "
               "t.InitialContribution,\n"
               "  c.SearchName, c.SSN, s.Number, s.Company, s.ProductType, s.AgentName,\n"
               "  c.rowid IS NOT NULL AND s.rowid IS NOT NULL\n"
               "FROM SDeposit t\n")
        + firstRowJoin(QStringLiteral("LClient"), QStringLiteral("c"),
            QStringLiteral("k.ClientID = t.ClientID AND k.DependentID = t.DependentID"))
        + firstRowJoin(QStringLiteral("Stock"), QStringLiteral("s"),
            QStringLiteral("k.ClientID = t.ClientID AND k.DependentID = t.DependentID AND "
                           "k.SequenceNo = t.SequenceNo"))
        + QStringLiteral("WHERE t.DepositDate >= :P1 AND t.DepositDate <= :P2\n"
                         "ORDER BY t.DepositDate, t.rowid");
}

QString contractSql(const QString& tx, const QString& contracts)
{
    // The contract is joined by the transaction's Number, and the client through the contract's
    // ClientID and DependentID. The account number comes from the transaction itself.
    return QStringLiteral("SELECT t.TxDate, t.Units, t.UnitPrice, t.Amount,\n"
                          "  c.SearchName, c.SSN, t.Number, v.Company, v.ProductType, "
                          "v.AgentName,\n"
                          "  v.rowid IS NOT NULL AND c.rowid IS NOT NULL\n"
                          "FROM %1 t\n")
               .arg(tx)
        + firstRowJoin(contracts, QStringLiteral("v"), QStringLiteral("k.Number = t.Number"))
        + firstRowJoin(QStringLiteral("LClient"), QStringLiteral("c"),
            QStringLiteral("k.ClientID = v.ClientID AND k.DependentID = v.DependentID"))
        + QStringLiteral("WHERE t.TxDate >= :P1 AND t.TxDate <= :P2\n"
                         "ORDER BY t.TxDate, t.rowid");
}

} // namespace

// ---- rows ----

QString BrokersBookRows::sql(TradeSection section)
{
    // VLife breaks out to the return after the switch, so any value not listed also gets the VLife
    // query.
    switch (section) {
    case TradeSection::Stocks:
        return stockSql();
    case TradeSection::Vann:
        return contractSql(QStringLiteral("VannTx"), QStringLiteral("Vann"));
    case TradeSection::VLife:
        break;
    }
    return contractSql(QStringLiteral("VLifeTx"), QStringLiteral("VLife"));
}

BrokersBookRows::BrokersBookRows(
    ClientDatabase& db, TradeSection section, const QDate& from, const QDate& to)
{
    // The count is taken before the query opens and is used only for progress.
    count_ = sectionRowCount(db, section, from, to);
    query_ = openRangeQuery(db, sql(section), from, to);
}

BrokersBookRows::~BrokersBookRows() = default;

bool BrokersBookRows::next()
{
    if (!query_->next())
        return false;
    readTradeRow(*query_, row_, false);
    return true;
}

BrokersBookSelection::BrokersBookSelection(const BrokersBookOptions& options)
    : clients_(options.SelectedClients)
    , agent_(options.agent.Name)
{
}

bool BrokersBookSelection::accepts(const TradeRow& row) const
{
    // Rows with a missing client or product join are dropped whatever their agent.
    return row.complete && row.agentName == agent_ && clients_.contains(row.client);
}

// ---- paper ----

namespace brokersbook {

namespace {

const double kLeftStops[] = {0.5, 1.25, 2.5, 3.5, 4.25, 5.75, 7.75};
const double kRightStops[] = {8.65, 9.25, 10.25};
constexpr double kGap = 0.05;

// A fitted text keeps a small gap before the next stop.
double room(int stop, double width)
{
    // Takes the smaller of the wanted width and the gap between this stop and the next, less 0.05.
    // For example, room(1, 1.25) gives min(1.25, 2.5 - 1.25 - 0.05) = 1.2. The stop must be 5 or
    // less, so that stop + 1 is still in the array.
    return std::min(width, kLeftStops[stop + 1] - kLeftStops[stop] - kGap);
}

void printRow(ReportCanvas& canvas, const TradeRow& r)
{
    const auto fitted = [&canvas](const QString& text, double width) {
        canvas.print(u'\t' + canvas.fitText(pageText(text), width));
    };
    // Each leading tab moves to the next of the ten stops, one per column.
    canvas.print(u'\t' + blotterDateText(r.date));
    fitted(r.client, room(1, 1.25));
    canvas.printTabUncut(pageText(r.ssn), room(2, 1.0), kUncutMin);
    canvas.printTabUncut(pageText(r.account), room(3, 0.7), kUncutMin);
    fitted(r.company, room(4, 1.5));
    fitted(r.productType, room(5, 1.5));
    const QString buySell = r.units >= 0 ? QStringLiteral("Buy") : QStringLiteral("Sell");
    canvas.print(u'\t' + buySell);
    // Right-justified figures end at their stop and start after what stands
    // before them.
    const double afterBuySell = kLeftStops[6] + canvas.textWidth(buySell) + kGap;
    canvas.printTabUncut(
        formatNumber(kUnits, r.units), std::min(0.7, kRightStops[0] - afterBuySell), kUncutMin);
    canvas.printTabUncut(
        formatNumber(kPrice, r.price), kRightStops[1] - kRightStops[0] - kGap, kUncutMin);
    canvas.printTabUncut(
        formatNumber(kAmount, r.amount), kRightStops[2] - kRightStops[1] - kGap, kUncutMin);
}

void printSection(ReportCanvas& canvas, const ReportContext& ctx, const BrokersBookOptions& options,
    const BookSection& s)
{
    const BlotterBody b = body();
    // The page check runs before the title and again after every printed row.
    checkForNewPage(canvas, ctx, b);
    printSectionTitle(canvas, ctx, b, s.title, s.fontFirst);
    BrokersBookRows rows(*ctx.database, s.section, options.dateStart, options.dateEnd);
    startSectionProgress(ctx, rows.count(), s.statusMessage);
    setReportFont(canvas, ctx, compliance::ReportBodyFont);
    runSection(ctx, s.title, rows, BrokersBookSelection(options),
        {SectionLoop::AbortCanvas, &canvas}, [&](const TradeRow& row) {
            printRow(canvas, row);
            canvas.newLine();
            checkForNewPage(canvas, ctx, b);
        });
    endSectionProgress(ctx);
}

bool checked(const BrokersBookOptions& o, TradeSection s)
{
    return tradeSectionChecked(s, o.chkStocks, o.chkVann, o.chkVLife);
}

} // namespace

void setTabs(ReportCanvas& canvas)
{
    // Seven left stops and three right stops give the ten columns the headings use.
    canvas.clearTabs();
    for (double x : kLeftStops)
        canvas.setTab(x, Justify::Left);
    for (double x : kRightStops)
        canvas.setTab(x, Justify::Right);
}

void printBodyHeader(ReportCanvas& canvas, const ReportContext& ctx)
{
    setTabs(canvas);
    canvas.newLine();
    setReportFont(canvas, ctx, compliance::BodyHeaderFont);
    for (const char* heading : {"Date", "Client/Owner", "SSN", "Account", "Company", "Product Type",
             "Buy", "Units", "Share", "Trade"})
        canvas.print(u'\t' + QString::fromLatin1(heading));
    canvas.newLine();
    // Tabs continue from the first line's stops: four tabs put "Number" under Account, three more
    // put "/Sell" under Buy, then Price and Amount fall under Share and Trade.
    for (const char* text : {"\t\t\t\tNumber", "\t\t\t/Sell", "\t\tPrice", "\tAmount"})
        canvas.print(QString::fromLatin1(text));
    // Draws the rule 0.04 below the current line, across from 0 to 11.0.
    canvas.moveTo(0, canvas.yPos() + 0.04);
    canvas.lineTo(11.0, canvas.yPos() + 0.04);
    canvas.setBold(false);
    canvas.newLine();
    canvas.newLine();
}

BlotterBody body()
{
    BlotterBody b;
    b.title = Title;
    b.setBodyTabs = setTabs;
    b.printBodyHeader = printBodyHeader;
    b.nextPageNumber = true;
    return b;
}

void printTransactions(ReportCanvas& canvas, ReportContext& ctx, const BrokersBookOptions& options)
{
    useComplianceFonts(ctx);
    ctx.database->refresh();
    canvas.setMarginTop(0.5);
    canvas.setMarginBottom(0.5);
    printReportHeader(canvas, ctx, blotterHeading(*ctx.database, Title, options));
    setTabs(canvas);
    for (TradeSection section : kTradeSections)
        if (checked(options, section))
            printSection(canvas, ctx, options, bookSection(section));
    // Only runs when a status sink is attached.
    if (ctx.status)
        ctx.status->setStatusInfo(StatusText);
}

// ---- data ----

QList<ExportColumn> exportColumns()
{
    return tradeExportColumns(false, kPrice);
}

void exportTransactions(TableExport& out, ReportContext& ctx, const BrokersBookOptions& options)
{
    ctx.database->refresh();
    const QList<ExportColumn> columns = exportColumns();
    // One selection serves every section.
    const BrokersBookSelection selection(options);
    for (TradeSection section : kTradeSections) {
        if (!checked(options, section))
            continue;
        const BookSection s = bookSection(section);
        out.beginSection(s.title, columns);
        BrokersBookRows rows(*ctx.database, s.section, options.dateStart, options.dateEnd);
        startSectionProgress(ctx, rows.count(), s.statusMessage);
        // Unlike print, an abort here throws instead of being handled on a canvas.
        runSection(
            ctx, s.title, rows, selection, {SectionLoop::ThrowAborted}, [&out](const TradeRow& r) {
                // The value order must match exportColumns.
                out.row({r.date, r.client, r.ssn, r.account, r.company, r.productType,
                    r.units >= 0 ? QStringLiteral("Buy") : QStringLiteral("Sell"), r.units, r.price,
                    r.amount});
            });
        endSectionProgress(ctx);
    }
}

// ---- HTML ----

void setHTMLBodyTabs(ReportCanvas& canvas)
{
    canvas.clearTabs();
    canvas.clearAllTabs();
    const struct {
        double x, width;
    } cells[] = {{0, 0.75}, {0.75, 1.0}, {1.75, 0.75}, {2.5, 0.5}, {3.0, 1.0}, {4.0, 1.0},
        {5.0, 0.5}, {5.5, 0.5}, {6.0, 1.0}, {7.0, 1.0}};
    int i = 0;
    for (const auto& c : cells)
        canvas.setTab(c.x, i++ < 7 ? Justify::Left : Justify::Right, c.width);
}

namespace {

// The same resolution is used to measure text and to fit it, so fitted widths agree.
constexpr double kHtmlDpi = 600.0;

void printHTMLBodyHeader(ReportCanvas& canvas, const ReportContext& ctx)
{
    const FontSpec& font = ctx.fonts.font(RoleName::bodyheader);
    canvas.newLine();
    canvas.newLine();
    brokersbook::setHTMLBodyTabs(canvas);
    canvas.newLine();
    canvas.newLine();
    for (const char* heading : {"Date", "Client/Owner", "SSN", "Account", "Company", "Product Type",
             "Buy", "Units", "Share", "Trade"})
        printFormatText(canvas, QString::fromLatin1(heading), font);
    canvas.newLine();
    canvas.print(QStringLiteral("\t\t\t"));
    printFormatText(canvas, QStringLiteral("Number"), font);
    canvas.print(QStringLiteral("\t\t"));
    printFormatText(canvas, QStringLiteral("/Sell"), font);
    canvas.print(QStringLiteral("\t"));
    printFormatText(canvas, QStringLiteral("Price"), font);
    printFormatText(canvas, QStringLiteral("Amount"), font);
    canvas.newLine();
    // Writes a horizontal rule straight into the HTML output.
    canvas.printRaw(QStringLiteral("<HR>\r\n"));
    canvas.newLine();
}

void printHtmlRow(
    ReportCanvas& canvas, const ReportContext& ctx, const TextMeasure& measure, const TradeRow& r)
{
    const FontSpec& font = ctx.fonts.font(RoleName::reportbody);
    const auto cell = [&](const QString& text, double width) {
        printFormatText(canvas, fitHtmlText(measure, kHtmlDpi, pageText(text), width), font);
    };
    // Identifiers and figures stay whole: the cell wraps them.
    cell(blotterDateText(r.date), 0);
    // Only client, company and product type are fitted to a width of 1.0.
    cell(r.client, 1.0);
    cell(r.ssn, 0);
    cell(r.account, 0);
    cell(r.company, 1.0);
    cell(r.productType, 1.0);
    cell(r.units >= 0 ? QStringLiteral("Buy") : QStringLiteral("Sell"), 0);
    cell(formatNumber(kUnits, r.units), 0);
    cell(formatNumber(kPrice, r.price), 0);
    cell(formatNumber(kAmount, r.amount), 0);
    canvas.newLine();
}

void printHtmlSection(ReportCanvas& canvas, const ReportContext& ctx,
    const BrokersBookOptions& options, const BookSection& s)
{
    // Only the Stocks section sets the font here; other sections keep the font already in effect.
    if (s.section == TradeSection::Stocks)
        canvas.setFont(QStringLiteral("Arial"), 10);
    canvas.setBold(true);
    canvas.newLine();
    canvas.newLine();
    canvas.clearTabs();
    canvas.clearAllTabs();
    // A single wide tab gives the section title room before the body tabs are restored.
    canvas.setTab(0, Justify::Left, 12);
    printFormatText(canvas, s.title, ctx.fonts.font(RoleName::productHeader));
    brokersbook::setHTMLBodyTabs(canvas);
    canvas.newLine();
    canvas.newLine();
    brokersbook::printHTMLBodyHeader(canvas, ctx);
    canvas.setBold(false);
    canvas.newLine();
    BrokersBookRows rows(*ctx.database, s.section, options.dateStart, options.dateEnd);
    startSectionProgress(ctx, rows.count(), s.statusMessage);
    const TextMeasure measure(ctx.fonts.font(RoleName::reportbody), kHtmlDpi);
    runSection(ctx, s.title, rows, BrokersBookSelection(options), {},
        [&](const TradeRow& row) { printHtmlRow(canvas, ctx, measure, row); });
    endSectionProgress(ctx);
}

} // namespace

void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx, const BrokersBookOptions& options)
{
    useComplianceFonts(ctx);
    ctx.database->refresh();
    canvas.setMarginTop(0.5);
    printHTMLHeader(canvas, ctx, blotterHeading(*ctx.database, Title, options));
    for (TradeSection section : kTradeSections)
        if (checked(options, section))
            printHtmlSection(canvas, ctx, options, bookSection(section));
    // The footer is written once, after every checked section.
    printHTMLFooter(canvas);
}

} // namespace brokersbook
