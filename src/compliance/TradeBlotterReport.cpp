/*
 * Builds the trade blotter from three kinds of trades: stock deposits, variable annuity
 * transactions and variable life transactions. For each checked section it composes one SQL query
 * that walks the chosen agent's holdings or contracts, joins their transactions in the date range,
 * and counts those for progress. Each result row is read into a TradeRow and filtered by
 * TradeSelection. The same rows then go to paper through tabbed columns, to HTML through cells
 * fitted with one measure per section, or to a table export with typed cells. Every edition
 * refreshes the database first and walks kTradeSections in order, so sections come Stocks, Vann,
 * VLife.
 */
#include "compliance/TradeBlotterReport.h"

#include "core/Format.h"
#include "core/PageText.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/FontResolver.h"
#include "output/FontRole.h"

#include <QStringBuilder>

#include <algorithm>
#include <iterator>

namespace {

// Where each section differs.
struct SectionSpec {
    TradeSection section;
    QString title;
    QString statusMessage;
    double companyWidth; // fitText width of the company on paper
    bool fontFirst; // the title font is chosen before the blank lines
};

// companyWidth is later capped by columnWidth: variable life's 1.05 in becomes 0.95 in, the 1.0 in
// between the Company and Product Type stops less the 0.05 gap, while the others keep 0.8. Only
// variable annuities choose the title font first.
SectionSpec spec(TradeSection s)
{
    return {s, tradeSectionTitle(s), tradeSectionStatus(s), s == TradeSection::VLife ? 1.05 : 0.8,
        s == TradeSection::Vann};
}

// Each pattern has a positive part and, after the semicolon, a negative part in parentheses; units
// keep four decimals, and only the price has thousands separators.
const QString kUnits = QStringLiteral("0.0000;(0.0000)");
const QString kPrice = QStringLiteral("\"$\"#,##0.00;(\"$\"#,##0.00)");
const QString kAmount = QStringLiteral("\"$\"0.00;(\"$\"0.00)");

// Each section's query reads only the chosen agent's rows: it starts from
// the agent's holdings or contracts (an index on AgentName, the same exact
// comparison as the record selection) and takes their transactions in the
// date range from the key and date index. A holding or contract counts when
// it is the first row of its key, as a keyed look-up finds it.
struct SectionQuery {
    QString from; // the agent's rows and their transactions in the range
    QString where;
    QString lookups; // the rows each transaction looks up
    QString columns;
    QString order;
};

// With an empty agent, a NULL AgentName compares as '' as well, so those rows pass the SQL just as
// they later pass TradeSelection, where both read as empty text.
QString agentTest(const QString& alias, bool emptyAgent)
{
    // Query::text gives "" for an empty field, so an empty name matches it.
    return emptyAgent ? QStringLiteral("IFNULL(%1.AgentName, '') = :P3").arg(alias)
                      : QStringLiteral("%1.AgentName = :P3").arg(alias);
}

// In SQLite a CROSS JOIN keeps its left table as the outer loop, so the agent's Stock rows lead
// and their deposits follow by key and date. The rowid subquery drops every Stock row but the
// first of its ClientID, DependentID and SequenceNo, so each deposit appears once even when its
// key is held twice. The client is matched on ClientID and DependentID only. The 13 columns follow
// readTradeRow's order, including the CUSIP and fund code.
SectionQuery stockQuery(bool emptyAgent)
{
    const QString key = QStringLiteral("k.ClientID = s.ClientID AND k.DependentID = s.DependentID "
                                       "AND k.SequenceNo = s.SequenceNo");
    return {QStringLiteral("FROM Stock s\n"
                           "CROSS JOIN SDeposit t ON t.ClientID = s.ClientID AND "
                           "t.DependentID = s.DependentID AND t.SequenceNo = s.SequenceNo\n"
                           "  AND t.DepositDate >= :P1 AND t.DepositDate <= :P2\n"),
        QStringLiteral("WHERE %1\n"
                       "  AND s.rowid = (SELECT k.rowid FROM Stock k WHERE %2 "
                       "ORDER BY k.rowid LIMIT 1)\n")
            .arg(agentTest(QStringLiteral("s"), emptyAgent), key),
        firstRowJoin(QStringLiteral("LClient"), QStringLiteral("c"),
            QStringLiteral("k.ClientID = t.ClientID AND k.DependentID = t.DependentID")),
        QStringLiteral("SELECT t.DepositDate, t.Shares, t.InitialSharePrice, "
                       "t.InitialContribution,\n"
                       "  c.SearchName, c.SSN, s.Number, s.Company, s.ProductType, s.AgentName, "
                       "s.CUSIP, s.FundCode,\n"
                       "  c.rowid IS NOT NULL AND s.rowid IS NOT NULL\n"),
        QStringLiteral("ORDER BY t.DepositDate, t.rowid")};
}

// The same shape serves variable annuities and variable life. The contract (v) leads, and its
// transactions join on the contract number. The sub-account is found by number, CUSIP and fund
// code, and the client by the contract's IDs. Company and agent come from the contract, but the
// product type comes from the sub-account. The last column is true only when the sub-account,
// contract and client were all found.
SectionQuery contractQuery(
    const QString& tx, const QString& subAccounts, const QString& contracts, bool emptyAgent)
{
    return {QStringLiteral("FROM %1 v\n"
                           "CROSS JOIN %2 t ON t.Number = v.Number\n"
                           "  AND t.TxDate >= :P1 AND t.TxDate <= :P2\n")
                .arg(contracts, tx),
        QStringLiteral("WHERE %2\n"
                       "  AND v.rowid = (SELECT k.rowid FROM %1 k WHERE k.Number = v.Number "
                       "ORDER BY k.rowid LIMIT 1)\n")
            .arg(contracts, agentTest(QStringLiteral("v"), emptyAgent)),
        // Without statistics SQLite may pick a fund code index that matches
        // thousands of sub-accounts; a unary + keeps it on the contract number.
        firstRowJoin(subAccounts, QStringLiteral("sa"),
            QStringLiteral(
                "k.Number = t.Number AND +k.CUSIP = t.CUSIP AND +k.FundCode = t.FundCode"))
            + firstRowJoin(QStringLiteral("LClient"), QStringLiteral("c"),
                QStringLiteral("k.ClientID = v.ClientID AND k.DependentID = v.DependentID")),
        QStringLiteral("SELECT t.TxDate, t.Units, t.UnitPrice, t.Amount,\n"
                       "  c.SearchName, c.SSN, t.Number, v.Company, sa.ProductType, "
                       "v.AgentName, t.CUSIP, t.FundCode,\n"
                       "  sa.rowid IS NOT NULL AND v.rowid IS NOT NULL AND c.rowid IS NOT NULL\n"),
        QStringLiteral("ORDER BY t.TxDate, t.rowid")};
}

// VLife, and any value that is neither Stocks nor Vann, leaves the switch and gets the variable
// life tables; every switch below ends the same way.
SectionQuery sectionQuery(TradeSection section, bool emptyAgent)
{
    switch (section) {
    case TradeSection::Stocks:
        return stockQuery(emptyAgent);
    case TradeSection::Vann:
        return contractQuery(
            QStringLiteral("VannTx"), QStringLiteral("VannSA"), QStringLiteral("Vann"), emptyAgent);
    case TradeSection::VLife:
        break;
    }
    return contractQuery(
        QStringLiteral("VLifeTx"), QStringLiteral("VLifeSA"), QStringLiteral("VLife"), emptyAgent);
}

} // namespace

QString tradeSectionTitle(TradeSection section)
{
    switch (section) {
    case TradeSection::Stocks:
        return QStringLiteral("Stocks / Mutual Funds");
    case TradeSection::Vann:
        return QStringLiteral("Variable Annuities");
    case TradeSection::VLife:
        break;
    }
    return QStringLiteral("Variable Life");
}

QString tradeSectionStatus(TradeSection section)
{
    switch (section) {
    case TradeSection::Stocks:
        return QStringLiteral("Processing Stock / Fund Information...");
    case TradeSection::Vann:
        return QStringLiteral("Processing Variable Annuity Information...");
    case TradeSection::VLife:
        break;
    }
    return QStringLiteral("Processing Variable Life Information...");
}

// ---- rows ----

struct TradeRows::Impl {
    Impl(ClientDatabase& db, const QString& sql)
        : query(db, sql)
    {
    }
    Query query;
};

QString TradeRows::sql(TradeSection section, bool emptyAgent)
{
    const SectionQuery q = sectionQuery(section, emptyAgent);
    // The lookups are joins that reference t and the leading table, so they must sit between the
    // FROM part and WHERE. Keeping the parts separate lets the count reuse from and where alone.
    return q.columns + q.from + q.lookups + q.where + q.order;
}

TradeRows::TradeRows(ClientDatabase& db, TradeSection section, const QDate& from, const QDate& to,
    const QString& agent)
{
    const bool emptyAgent = agent.isEmpty();
    const auto bindAll = [&](Query& q) {
        q.bind(QStringLiteral("P1"), from);
        q.bind(QStringLiteral("P2"), to);
        q.bind(QStringLiteral("P3"), agent);
    };
    // No date index: the agent's holdings lead, their rows come by key.
    const SectionQuery q = sectionQuery(section, emptyAgent);
    // The count has neither the lookups nor TradeSelection, so rows the selection later drops are
    // still counted; the figure only sizes the progress.
    Query count(db, QStringLiteral("SELECT COUNT(*) ") + q.from + q.where);
    bindAll(count);
    count.exec();
    // A count query with no result row gives 0.
    count_ = count.next() ? count.integer(0) : 0;

    // The main query is rebuilt through sql() with the same emptyAgent test as the count, and both
    // get the same three bindings.
    impl_ = std::make_unique<Impl>(db, sql(section, emptyAgent));
    bindAll(impl_->query);
    impl_->query.exec();
}

TradeRows::~TradeRows() = default;

bool TradeRows::next()
{
    // Each call overwrites row_ in place, so a reference from row() shows the next trade once
    // next() is called again. Every section's query carries the CUSIP and fund code.
    if (!impl_->query.next())
        return false;
    readTradeRow(impl_->query, row_, true);
    return true;
}

int readTradeRow(const Query& q, TradeRow& row, bool withSecurity)
{
    row.date = q.date(0);
    row.units = q.number(1);
    row.price = q.number(2);
    row.amount = q.number(3);
    row.client = q.text(4);
    row.ssn = q.text(5);
    row.account = q.text(6);
    row.company = q.text(7);
    row.productType = q.text(8);
    row.agentName = q.text(9);
    // Example: with the security, CUSIP is column 10, the fund code 11 and the found flag 12, so
    // 13 is returned; without it the flag is column 10 and 11 is returned.
    int column = 10;
    if (withSecurity) {
        row.cusip = q.text(column++);
        row.fundCode = q.text(column++);
    }
    row.complete = q.integer(column++) != 0;
    return column;
}

std::unique_ptr<Query> openRangeQuery(
    ClientDatabase& db, const QString& sql, const QDate& from, const QDate& to)
{
    // Only the two dates are bound; the caller owns the executed query and steps it.
    auto query = std::make_unique<Query>(db, sql);
    query->bind(QStringLiteral("P1"), from);
    query->bind(QStringLiteral("P2"), to);
    query->exec();
    return query;
}

qint64 sectionRowCount(ClientDatabase& db, TradeSection section, const QDate& from, const QDate& to)
{
    // The date index is made before counting, so the range count can use it. This counts every
    // agent's transactions, unlike TradeRows.
    ensureDateIndex(db, section);
    Query count(db, sectionCountSql(section));
    count.bind(QStringLiteral("P1"), from);
    count.bind(QStringLiteral("P2"), to);
    count.exec();
    return count.next() ? count.integer(0) : 0;
}

TradeSelection::TradeSelection(const TradeBlotterOptions& options)
    : clients_(options.SelectedClients)
    , productTypes_(options.SelectedProductTypes)
    , agent_(options.agent.Name)
{
}

bool TradeSelection::accepts(const TradeRow& row) const
{
    // Incomplete rows are rejected first, so a trade whose client, holding or contract is missing
    // never prints even when the lists would match. The agent is compared with ==, so letter case
    // counts there.
    return row.complete && row.agentName == agent_ && clients_.contains(row.client)
        && productTypes_.contains(row.productType);
}

// ---- paper ----

namespace {

// The left-justified stops: Date .. FundCode.
const double kLeftStops[] = {0.5, 1.25, 2.35, 3.2, 3.8, 4.8, 6.2, 6.7, 7.6};

// A text fitted to its width would run into the next column where the
// width is wider than the column (account 0.8 in a 0.6 in column): keep a
// small gap before the next stop instead.
double columnWidth(int column, double width, double gap = 0.05)
{
    // The last left column (FundCode, index 8) and the right-justified figures have no next left
    // stop, so they keep their width. Otherwise the width is capped at the gap between stops: the
    // account in column 3 gets min(0.8, 3.8 − 3.2 − 0.05) = 0.55 in.
    if (column + 1 >= int(std::size(kLeftStops)))
        return width;
    return std::min(width, kLeftStops[column + 1] - kLeftStops[column] - gap);
}

// An identifier may come closer to the next column: a twelve-character
// account fits the 0.6 in column at 6 pt.
constexpr double kIdentifierGap = 0.015;
constexpr double kSmallestIdentifierSize = 6.0;

} // namespace

void setBodyTabs(ReportCanvas& canvas)
{
    canvas.clearTabs();
    // Twelve stops, one per heading: nine left-justified, then Units, Share Price and Trade Amount
    // right-justified.
    for (double x : kLeftStops)
        canvas.setTab(x, Justify::Left);
    for (double x : {8.8, 9.4, 10.2})
        canvas.setTab(x, Justify::Right);
}

void printBodyHeader(ReportCanvas& canvas, const ReportContext& ctx)
{
    setBodyTabs(canvas);
    canvas.newLine();
    setReportFont(canvas, ctx, compliance::BodyHeaderFont);
    for (const char* heading : {"Date", "Client/Owner", "SSN", "Account", "Company", "Product Type",
             "Buy", "CUSIP", "FundCode", "Units", "Share", "Trade"})
        canvas.print(u'\t' + QString::fromLatin1(heading));
    canvas.newLine();
    // The tab counts continue from the stops already used, placing Number under Account, /Sell
    // under Buy, Price under Share and Amount under Trade.
    for (const char* text : {"\t\t\t\tNumber", "\t\t\t/Sell", "\t\t\t\tPrice", "\tAmount"})
        canvas.print(QString::fromLatin1(text));
    canvas.newLine();
    // The rule is drawn 0.15 in above the current line, across the 11 in landscape width.
    canvas.moveTo(0, canvas.yPos() - 0.15);
    canvas.lineTo(11.0, canvas.yPos() - 0.15);
    canvas.newLine();
}

BlotterBody tradeBlotterBody()
{
    // The title, tab setter, header printer and empty-section text that checkForNewPage and
    // printEmptySection are given.
    return {tradeblotter::Title, setBodyTabs, printBodyHeader, tradeblotter::EmptySection};
}

namespace {

void printRow(ReportCanvas& canvas, const TradeRow& r, const SectionSpec& s)
{
    // column counts the left stop each cell sits on; Date is column 0 and is printed without
    // fitting.
    int column = 0;
    const auto cell = [&canvas, &column](const QString& text, double width) {
        canvas.print(QLatin1Char('\t') % canvas.fitText(text, columnWidth(++column, width)));
    };
    // Identifiers are never cut: a smaller size where they do not fit.
    const auto identifier = [&canvas, &column](const QString& text, double width) {
        canvas.printTabUncut(
            text, columnWidth(++column, width, kIdentifierGap), kSmallestIdentifierSize);
    };
    canvas.print(QLatin1Char('\t') % blotterDateText(r.date));
    cell(r.client, 1.0);
    identifier(r.ssn, 1.0);
    // The account's width is min(0.8, 3.8 − 3.2 − 0.015) = 0.585 in, the looser identifier gap.
    identifier(r.account, 0.8);
    cell(r.company, s.companyWidth);
    cell(r.productType, 1.15);
    // Skips the Buy/Sell stop (column 6), which is printed directly, so CUSIP lands on column 7
    // with min(1.0, 7.6 − 6.7 − 0.015) = 0.885 in.
    ++column;
    // Zero units count as a buy.
    canvas.print(r.units >= 0 ? QStringLiteral("\tBuy") : QStringLiteral("\tSell"));
    identifier(r.cusip, 1.0);
    identifier(r.fundCode, 1.0);
    // Columns 9 and later have no left stop after them, so the figures keep their full 1.0 in.
    cell(formatNumber(kUnits, r.units), 1.0);
    cell(formatNumber(kPrice, r.price), 1.0);
    cell(formatNumber(kAmount, r.amount), 1.0);
}

void printSection(ReportCanvas& canvas, const ReportContext& ctx,
    const TradeBlotterOptions& options, const SectionSpec& s)
{
    const BlotterBody body = tradeBlotterBody();
    printSectionTitle(canvas, ctx, body, s.title, s.fontFirst);
    TradeRows rows(
        *ctx.database, s.section, options.dateStart, options.dateEnd, options.agent.Name);
    // The progress is sized by the agent's rows in range, before the selection drops any.
    startSectionProgress(ctx, rows.count(), s.statusMessage);
    setReportFont(canvas, ctx, compliance::ReportBodyFont);
    const qint64 printed = runSection(ctx, s.title, rows, TradeSelection(options),
        {SectionLoop::AbortCanvas, &canvas}, [&](const TradeRow& row) {
            // The break comes before a row, so no page ends on bare headings.
            checkForNewPage(canvas, ctx, body);
            printRow(canvas, row, s);
            canvas.newLine();
        });
    // A section where the selection accepted no row prints the empty-section text instead of
    // headings alone.
    if (printed == 0)
        printEmptySection(canvas, ctx, body);
    endSectionProgress(ctx);
}

bool checked(const TradeBlotterOptions& o, TradeSection s)
{
    return tradeSectionChecked(s, o.chkStocks, o.chkvann, o.chkVLife);
}

} // namespace

void printStockTransactions(
    ReportCanvas& canvas, const ReportContext& ctx, const TradeBlotterOptions& options)
{
    // These print one section alone, without the fonts, margins, report header and tabs that
    // printTransactions sets up first.
    printSection(canvas, ctx, options, spec(TradeSection::Stocks));
}

void printVannTransactions(
    ReportCanvas& canvas, const ReportContext& ctx, const TradeBlotterOptions& options)
{
    printSection(canvas, ctx, options, spec(TradeSection::Vann));
}

void printVLifeTransactions(
    ReportCanvas& canvas, const ReportContext& ctx, const TradeBlotterOptions& options)
{
    printSection(canvas, ctx, options, spec(TradeSection::VLife));
}

void printTransactions(ReportCanvas& canvas, ReportContext& ctx, const TradeBlotterOptions& options)
{
    // Fonts and a refreshed database come before the margins and header, and the tabs are set
    // before the first section title.
    useComplianceFonts(ctx);
    ctx.database->refresh();
    canvas.setMarginTop(0.5);
    canvas.setMarginLeft(0.5);
    canvas.setMarginBottom(0.5);
    printReportHeader(canvas, ctx, blotterHeading(*ctx.database, tradeblotter::Title, options));
    setBodyTabs(canvas);
    canvas.newLine();
    // Sections print in kTradeSections order (Stocks, Vann, VLife), and only those whose flag is
    // set.
    for (TradeSection section : kTradeSections)
        if (checked(options, section))
            printSection(canvas, ctx, options, spec(section));
}

// ---- HTML ----

void setHTMLBodyTabs(ReportCanvas& canvas)
{
    // Both clear calls run, so no stop from the paper layout or an earlier section stays.
    canvas.clearTabs();
    canvas.clearAllTabs();
    const double widths[] = {0.75, 0.75, 0.75, 0.5, 0.75, 1.0, 0.35, 0.5, 0.5, 0.5, 0.5, 0.75};
    // One cell per width, twelve in all: the first at 0 and the rest given -1. Cells up to
    // FundCode (i < 9) are left-justified, and the three figures right-justified.
    for (int i = 0; i < 12; ++i)
        canvas.setTab(i == 0 ? 0.0 : -1.0, i < 9 ? Justify::Left : Justify::Right, widths[i]);
}

void printHTMLBodyHeader(ReportCanvas& canvas, const ReportContext& ctx)
{
    const FontSpec& font = ctx.fonts.font(RoleName::bodyheader);
    canvas.newLine();
    for (const char* heading : {"Date", "Client/Owner", "SSN", "Account", "Company", "Product Type",
             "Buy", "CUSIP", "FundCode", "Units", "Share", "Trade"})
        printFormatText(canvas, QString::fromLatin1(heading), font);
    canvas.newLine();
    // The second header line's tabs and cells put Number, /Sell, Price and Amount under the
    // columns they complete.
    canvas.print(QStringLiteral("\t\t\t"));
    printFormatText(canvas, QStringLiteral("Number"), font);
    canvas.print(QStringLiteral("\t\t"));
    printFormatText(canvas, QStringLiteral("/Sell"), font);
    canvas.print(QStringLiteral("\t\t\t"));
    printFormatText(canvas, QStringLiteral("Price"), font);
    printFormatText(canvas, QStringLiteral("Amount"), font);
    canvas.newLine();
    // The rule is written raw into the HTML, then two line ends separate it from the first row.
    canvas.printRaw(QStringLiteral("<HR>"));
    canvas.newLine();
    canvas.newLine();
}

namespace {

// The HTML canvas measures at 600 dpi with a fresh measure per call; one
// measure per section fits the same texts without that cost.
constexpr double kHtmlDpi = 600.0;

void printHtmlSection(ReportCanvas& canvas, const ReportContext& ctx,
    const TradeBlotterOptions& options, const SectionSpec& s)
{
    printHTMLSectionTitle(canvas, ctx, s.title);
    setHTMLBodyTabs(canvas);
    printHTMLBodyHeader(canvas, ctx);
    TradeRows rows(
        *ctx.database, s.section, options.dateStart, options.dateEnd, options.agent.Name);
    startEditionSectionProgress(ctx, rows.count(), s.statusMessage);
    const TextMeasure measure(ctx.fonts.font(RoleName::reportbody), kHtmlDpi);
    // Unlike paper, no loop options are given and no empty-section text follows when nothing is
    // accepted.
    runSection(ctx, s.title, rows, TradeSelection(options), {},
        [&](const TradeRow& row) { printTradeHtmlRow(canvas, ctx, measure, row); });
}

} // namespace

void printTradeHtmlRow(ReportCanvas& canvas, const ReportContext& ctx, const TextMeasure& measure,
    const TradeRow& r, const TradeHtmlCells& cells)
{
    const FontSpec& font = ctx.fonts.font(RoleName::reportbody);
    const auto cell = [&](const QString& text, double width) {
        // Texts are made printable before fitting, so the fit measures what is shown; a width of 0
        // is passed for the texts kept whole.
        const QString shown = cells.printableTexts ? pageText(text) : text;
        printFormatText(canvas, fitHtmlText(measure, kHtmlDpi, shown, width), font);
    };
    cell(blotterDateText(r.date), 0);
    cell(r.client, 0.75);
    // Identifiers are never cut; their cells wrap.
    cell(r.ssn, 0);
    cell(r.account, 0);
    cell(r.company, 0.75);
    cell(r.productType, 0.85);
    cell(r.units >= 0 ? QStringLiteral("Buy") : QStringLiteral("Sell"), 0);
    cell(r.cusip, 0);
    cell(r.fundCode, 0);
    // The figures use figureWidth, 0.75 by default, while the date, SSN, account, Buy/Sell, CUSIP
    // and fund code get 0.
    cell(formatNumber(kUnits, r.units), cells.figureWidth);
    cell(formatNumber(kPrice, r.price), cells.figureWidth);
    cell(formatNumber(kAmount, r.amount), cells.figureWidth);
    canvas.newLine();
}

void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx, const TradeBlotterOptions& options)
{
    useComplianceFonts(ctx);
    ctx.database->refresh();
    // The HTML edition sets no margins; each section sets its own tabs, and the header and footer
    // wrap all the sections.
    printHTMLHeader(canvas, ctx, blotterHeading(*ctx.database, tradeblotter::Title, options));
    for (TradeSection section : kTradeSections)
        if (checked(options, section))
            printHtmlSection(canvas, ctx, options, spec(section));
    printHTMLFooter(canvas);
}

bool tradeSectionChecked(TradeSection section, bool stocks, bool vann, bool vlife)
{
    switch (section) {
    case TradeSection::Stocks:
        return stocks;
    case TradeSection::Vann:
        return vann;
    case TradeSection::VLife:
        break;
    }
    return vlife;
}

QString sectionCountSql(TradeSection s)
{
    switch (s) {
    case TradeSection::Stocks:
        // Both ends of the range are included, and every agent's rows count.
        return QStringLiteral(
            "SELECT COUNT(*) FROM SDeposit WHERE DepositDate >= :P1 AND DepositDate <= :P2");
    case TradeSection::Vann:
        return QStringLiteral("SELECT COUNT(*) FROM VannTx WHERE TxDate >= :P1 AND TxDate <= :P2");
    case TradeSection::VLife:
        break;
    }
    return QStringLiteral("SELECT COUNT(*) FROM VLifeTx WHERE TxDate >= :P1 AND TxDate <= :P2");
}

void ensureDateIndex(ClientDatabase& db, TradeSection section)
{
    if (section == TradeSection::Stocks)
        db.ensureIndex(QStringLiteral("SDeposit"), {QStringLiteral("DepositDate")});
    else
        db.ensureIndex(
            section == TradeSection::Vann ? QStringLiteral("VannTx") : QStringLiteral("VLifeTx"),
            {QStringLiteral("TxDate")});
}

// ---- data ----

QList<ExportColumn> tradeExportColumns()
{
    // The blotter's own export: with the CUSIP and fund code, and the dollar price pattern, 12
    // columns.
    return tradeExportColumns(true, kPrice);
}

QList<ExportColumn> tradeExportColumns(bool withSecurity, const QString& pricePattern)
{
    using K = ExportColumn;
    QList<ExportColumn> columns {
        {QStringLiteral("Date"), K::Date, {}, 0},
        {QStringLiteral("Client/Owner"), K::Text, {}, 0},
        {QStringLiteral("SSN"), K::Text, {}, 0},
        {QStringLiteral("Account Number"), K::Text, {}, 0},
        {QStringLiteral("Company"), K::Text, {}, 0},
        {QStringLiteral("Product Type"), K::Text, {}, 0},
        {QStringLiteral("Buy/Sell"), K::Text, {}, 0},
    };
    if (withSecurity)
        columns += {{QStringLiteral("CUSIP"), K::Text, {}, 0},
            {QStringLiteral("FundCode"), K::Text, {}, 0}};
    // The figures come last: 7 + 2 + 3 = 12 columns with the security, 10 without. Their trailing
    // numbers match the decimals of each pattern.
    columns += {{QStringLiteral("Units"), K::Number, kUnits, 4},
        {QStringLiteral("Share Price"), K::Number, pricePattern, 2},
        {QStringLiteral("Trade Amount"), K::Number, kAmount, 2}};
    return columns;
}

void exportTransactions(TableExport& out, ReportContext& ctx, const TradeBlotterOptions& options)
{
    ctx.database->refresh();
    const QList<ExportColumn> columns = tradeExportColumns();
    // One selection serves every section, since it depends only on the options.
    const TradeSelection selection(options);
    for (TradeSection section : kTradeSections) {
        if (!checked(options, section))
            continue;
        const SectionSpec s = spec(section);
        // Each checked section opens its own block with the same columns before its rows are read.
        out.beginSection(s.title, columns);
        TradeRows rows(
            *ctx.database, s.section, options.dateStart, options.dateEnd, options.agent.Name);
        startSectionProgress(ctx, rows.count(), s.statusMessage);
        runSection(ctx, s.title, rows, selection, {SectionLoop::ThrowAborted},
            [&out](const TradeRow& r) { out.row(tradeExportCells(r)); });
        endSectionProgress(ctx);
    }
}

QVariantList tradeExportCells(const TradeRow& r)
{
    // Twelve values in tradeExportColumns() order. The date and figures stay typed, the units keep
    // their sign, and that sign picks Buy or Sell.
    return {r.date, r.client, r.ssn, r.account, r.company, r.productType,
        r.units >= 0 ? QStringLiteral("Buy") : QStringLiteral("Sell"), r.cusip, r.fundCode, r.units,
        r.price, r.amount};
}
