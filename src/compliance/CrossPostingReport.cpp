/*
 * Produces the cross-posting blotter for one trade section (Stocks, Vann or VLife) over a date
 * range, as paper, as exported rows and as an HTML edition. CrossPostingRows runs the section's
 * SQL and yields each trade with its client's own agent. CrossPostingSelection decides which of
 * those rows are reported. Each of the three editions refreshes the database, opens the rows,
 * starts section progress, drives runSection with the selection, and ends by putting the status
 * panel back at rest. The paper column widths come from the per-section KindSpec, capped by the
 * kLeft and kRight tab stops.
 */
#include "compliance/CrossPostingReport.h"

#include "core/Format.h"
#include "core/PageText.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/FontResolver.h"
#include "output/FontRole.h"

#include <algorithm>

namespace {

// Per-section paper settings: the progress text shown while rows are read, and the widest the
// company and product-type cells may ask for before room() caps them.
struct KindSpec {
    QString statusMessage;
    double companyWidth; // fitText widths on paper
    double productTypeWidth;
};

// Stocks and Vann narrow the company cell to 0.8. VLife, and any kind the switch does not name,
// falls through to 1.0 and 1.15.
KindSpec spec(TradeSection kind)
{
    const QString status = tradeSectionStatus(kind);
    switch (kind) {
    case TradeSection::Stocks:
        return {status, 0.8, 1.15};
    case TradeSection::Vann:
        return {status, 0.8, 1.1};
    case TradeSection::VLife:
        break;
    }
    return {status, 1.0, 1.15};
}

// The trade blotter's patterns.
const QString kUnits = QStringLiteral("0.0000;(0.0000)");
const QString kPrice = QStringLiteral("\"$\"#,##0.00;(\"$\"#,##0.00)");
const QString kAmount = QStringLiteral("\"$\"0.00;(\"$\"0.00)");

constexpr double kUncutMin = 6.0;

// Stock trades come from SDeposit, with one client row and one stock row attached. The thirteenth
// column is true only when both joins found a row. Column order matters to readTradeRow, and
// c.AgentName must stay last.
QString stockSql()
{
    return QStringLiteral("SELECT t.DepositDate, t.Shares, t.InitialSharePrice, "
                          "t.InitialContribution,\n"
                          "  c.SearchName, c.SSN, s.Number, s.Company, s.ProductType, s.AgentName, "
                          "s.CUSIP, s.FundCode,\n"
                          "  c.rowid IS NOT NULL AND s.rowid IS NOT NULL, c.AgentName\n"
                          "FROM SDeposit t\n")
        + firstRowJoin(QStringLiteral("LClient"), QStringLiteral("c"),
            QStringLiteral("k.ClientID = t.ClientID AND k.DependentID = t.DependentID"))
        + firstRowJoin(QStringLiteral("Stock"), QStringLiteral("s"),
            QStringLiteral("k.ClientID = t.ClientID AND k.DependentID = t.DependentID AND "
                           "k.SequenceNo = t.SequenceNo"))
        + QStringLiteral("WHERE t.DepositDate >= :P1 AND t.DepositDate <= :P2\n"
                         "ORDER BY t.DepositDate, t.rowid");
}

// A unary + keeps SQLite on the contract number rather than a fund code
// index that matches thousands of sub-accounts.
QString contractSql(const QString& tx, const QString& subAccounts, const QString& contracts)
{
    // The sub-account joins on number, CUSIP and fund code, and the contract joins on number. The
    // client joins through the contract's ClientID and DependentID, so v must be joined before c.
    // Both queries bound the date inclusively by :P1 and :P2 and order by date then rowid, which
    // keeps same-day trades in insertion order.
    return QStringLiteral(
               "SELECT t.TxDate, t.Units, t.UnitPrice, t.Amount,\n"
               "  c.SearchName, c.SSN, t.Number, v.Company, sa.ProductType, "
               "v.AgentName, t.CUSIP, t.FundCode,\n"
               "  sa.rowid IS NOT NULL AND v.rowid IS NOT NULL AND c.rowid IS NOT NULL,\n"
               "  c.AgentName\n"
               "FROM %1 t\n")
               .arg(tx)
        + firstRowJoin(subAccounts, QStringLiteral("sa"),
            QStringLiteral(
                "k.Number = t.Number AND +k.CUSIP = t.CUSIP AND +k.FundCode = t.FundCode"))
        + firstRowJoin(contracts, QStringLiteral("v"), QStringLiteral("k.Number = t.Number"))
        + firstRowJoin(QStringLiteral("LClient"), QStringLiteral("c"),
            QStringLiteral("k.ClientID = v.ClientID AND k.DependentID = v.DependentID"))
        + QStringLiteral("WHERE t.TxDate >= :P1 AND t.TxDate <= :P2\n"
                         "ORDER BY t.TxDate, t.rowid");
}

} // namespace

// ---- rows ----

QString CrossPostingRows::sql(TradeSection kind)
{
    // VLife, and any kind not named here, reads the VLifeTx, VLifeSA and VLife tables.
    switch (kind) {
    case TradeSection::Stocks:
        return stockSql();
    case TradeSection::Vann:
        return contractSql(
            QStringLiteral("VannTx"), QStringLiteral("VannSA"), QStringLiteral("Vann"));
    case TradeSection::VLife:
        break;
    }
    return contractSql(
        QStringLiteral("VLifeTx"), QStringLiteral("VLifeSA"), QStringLiteral("VLife"));
}

CrossPostingRows::CrossPostingRows(
    ClientDatabase& db, TradeSection kind, const QDate& from, const QDate& to)
{
    // The count comes from sectionRowCount, separately from the query, and feeds the progress
    // total in all three editions.
    count_ = sectionRowCount(db, kind, from, to);
    query_ = openRangeQuery(db, sql(kind), from, to);
}

CrossPostingRows::~CrossPostingRows() = default;

bool CrossPostingRows::next()
{
    Query& q = *query_;
    if (!q.next())
        return false;
    // The index readTradeRow returns is taken as the column after the trade fields, which is
    // c.AgentName in both queries.
    row_.clientAgent = q.text(readTradeRow(q, row_.trade, true));
    return true;
}

CrossPostingSelection::CrossPostingSelection(const CrossPostingOptions& options)
    : clients_(options.SelectedClients)
    , productTypes_(options.SelectedProductTypes)
    , companies_(options.SelectedCompanies)
    , agent_(options.agent.Name)
    , kind_(options.kind)
{
}

bool CrossPostingSelection::accepts(const CrossPostingRow& row) const
{
    const TradeRow& r = row.trade;
    // A row passes only when every join found a row, its agent equals the chosen agent, and its
    // client, product type and company are all in the selected lists.
    if (!r.complete || r.agentName != agent_ || !clients_.contains(r.client)
        || !productTypes_.contains(r.productType) || !companies_.contains(r.company))
        return false;
    // Variable life also asks the client's own agent.
    return kind_ != TradeSection::VLife || row.clientAgent == agent_;
}

// ---- paper ----

namespace crossposting {

namespace {

// The trade blotter's stops: left Date .. FundCode, right Units .. Amount.
const double kLeft[] = {0.5, 1.25, 2.35, 3.2, 3.8, 4.8, 6.2, 6.7, 7.6};
// Nine left stops for Date through FundCode, and three right stops for Units, Price and Amount.
const double kRight[] = {8.8, 9.4, 10.2};
constexpr double kGap = 0.05;

// Caps the requested width at the distance to the next left stop, less the gap. For example,
// room(1, 1.0) = min(1.0, 2.35-1.25-0.05=1.05) = 1.0, while room(3, 0.8) = min(0.8, 0.55) = 0.55.
// The stop must be at most 7, since it reads kLeft[stop + 1].
double room(int stop, double width)
{
    return std::min(width, kLeft[stop + 1] - kLeft[stop] - kGap);
}

void printRow(ReportCanvas& canvas, const TradeRow& r, const KindSpec& s)
{
    // Client, company and product type go through fitText. The other cells are printed with
    // printTabUncut and kUncutMin.
    const auto fitted = [&canvas](const QString& text, double width) {
        canvas.print(u'\t' + canvas.fitText(pageText(text), width));
    };
    canvas.print(u'\t' + blotterDateText(r.date));
    fitted(r.client, room(1, 1.0));
    canvas.printTabUncut(pageText(r.ssn), room(2, 1.0), kUncutMin);
    canvas.printTabUncut(pageText(r.account), room(3, 0.8), kUncutMin);
    fitted(r.company, room(4, s.companyWidth));
    fitted(r.productType, room(5, s.productTypeWidth));
    // A zero unit count prints as Buy.
    canvas.print(r.units >= 0 ? QStringLiteral("\tBuy") : QStringLiteral("\tSell"));
    canvas.printTabUncut(pageText(r.cusip), room(7, 1.0), kUncutMin);
    // The fund code shares its room with the right-justified units.
    constexpr double fundRoom = 0.55;
    canvas.printTabUncut(pageText(r.fundCode), fundRoom, kUncutMin);
    // The fund code sits at the last left stop, which has no next stop, so its room is fixed.
    // Units get 8.8-7.6-0.55-0.05 = 0.6, price gets 9.4-8.8-0.05 = 0.55, and amount gets
    // 10.2-9.4-0.05 = 0.75.
    canvas.printTabUncut(
        formatNumber(kUnits, r.units), kRight[0] - kLeft[8] - fundRoom - kGap, kUncutMin);
    canvas.printTabUncut(formatNumber(kPrice, r.price), kRight[1] - kRight[0] - kGap, kUncutMin);
    canvas.printTabUncut(formatNumber(kAmount, r.amount), kRight[2] - kRight[1] - kGap, kUncutMin);
}

void restStatus(const ReportContext& ctx)
{
    // A context without a status panel is left alone.
    if (!ctx.status)
        return;
    ctx.status->setStatusInfo(StatusText);
    ctx.status->setProgress(0);
}

} // namespace

// The trade blotter's headings, with the Column Header font current before
// the first line and bold off before the rule.
void printBodyHeader(ReportCanvas& canvas, const ReportContext& ctx)
{
    setReportFont(canvas, ctx, compliance::BodyHeaderFont);
    ::printBodyHeader(canvas, ctx);
    canvas.setBold(false);
}

// Bundles the title, the tab setup and this file's header printer, which checkForNewPage receives
// after each row.
BlotterBody body()
{
    BlotterBody b;
    b.title = Title;
    b.setBodyTabs = ::setBodyTabs;
    b.printBodyHeader = printBodyHeader;
    return b;
}

void printTransactions(ReportCanvas& canvas, ReportContext& ctx, const CrossPostingOptions& options)
{
    // The order is fonts, refresh, report header, tabs, column headings, and then the body font
    // for the rows, so every row prints in the Report Body font.
    useComplianceFonts(ctx);
    ctx.database->refresh();
    printReportHeader(canvas, ctx, blotterHeading(*ctx.database, Title, options));
    ::setBodyTabs(canvas);
    canvas.newLine();
    const BlotterBody b = body();
    crossposting::printBodyHeader(canvas, ctx);
    const KindSpec s = spec(options.kind);
    CrossPostingRows rows(*ctx.database, options.kind, options.dateStart, options.dateEnd);
    startSectionProgress(ctx, rows.count(), s.statusMessage);
    setReportFont(canvas, ctx, compliance::ReportBodyFont);
    // Paper aborts through the canvas, the export throws on abort, and the HTML edition passes the
    // default loop settings.
    runSection(ctx, sectionTitle(options.kind), rows, CrossPostingSelection(options),
        {SectionLoop::AbortCanvas, &canvas}, [&](const CrossPostingRow& row) {
            printRow(canvas, row.trade, s);
            canvas.newLine();
            checkForNewPage(canvas, ctx, b);
        });
    endSectionProgress(ctx);
    restStatus(ctx);
}

// ---- data ----

QString sectionTitle(TradeSection kind)
{
    return tradeSectionTitle(kind);
}

void exportTransactions(TableExport& out, ReportContext& ctx, const CrossPostingOptions& options)
{
    // The export sets no fonts and prints no heading; only the section and its columns are
    // written.
    ctx.database->refresh();
    const QString section = sectionTitle(options.kind);
    out.beginSection(section, tradeExportColumns());
    CrossPostingRows rows(*ctx.database, options.kind, options.dateStart, options.dateEnd);
    startSectionProgress(ctx, rows.count(), spec(options.kind).statusMessage);
    runSection(ctx, section, rows, CrossPostingSelection(options), {SectionLoop::ThrowAborted},
        [&out](const CrossPostingRow& row) { out.row(tradeExportCells(row.trade)); });
    endSectionProgress(ctx);
    restStatus(ctx);
}

// ---- HTML ----

namespace {

constexpr double kHtmlDpi = 600.0;

// Figures stay whole here: their cells wrap.
constexpr TradeHtmlCells kHtmlCells {0, true};

} // namespace

void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx, const CrossPostingOptions& options)
{
    useComplianceFonts(ctx);
    ctx.database->refresh();
    printHTMLHeader(canvas, ctx, blotterHeading(*ctx.database, Title, options));
    ::setHTMLBodyTabs(canvas);
    // The HTML column headings use a fixed bold Arial 9. Row widths are measured with the
    // report-body role at kHtmlDpi.
    canvas.setBold(true);
    canvas.setFont(QStringLiteral("Arial"), 9);
    ::printHTMLBodyHeader(canvas, ctx);
    canvas.setBold(false);
    const KindSpec s = spec(options.kind);
    CrossPostingRows rows(*ctx.database, options.kind, options.dateStart, options.dateEnd);
    startEditionSectionProgress(ctx, rows.count(), s.statusMessage);
    const TextMeasure measure(ctx.fonts.font(RoleName::reportbody), kHtmlDpi);
    runSection(ctx, sectionTitle(options.kind), rows, CrossPostingSelection(options), {},
        [&](const CrossPostingRow& row) {
            printTradeHtmlRow(canvas, ctx, measure, row.trade, kHtmlCells);
        });
    restStatus(ctx);
    // The footer closes the HTML edition after the status panel is put back at rest.
    printHTMLFooter(canvas);
}

} // namespace crossposting
