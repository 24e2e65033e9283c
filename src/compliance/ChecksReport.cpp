/*
 * Builds the Check Receipts and Disbursements report in three editions from one query per product
 * kind over PCRD: a boxed paper grid, HTML, and a typed data export. Each edition walks kKinds in
 * its fixed order and skips kinds not checked in ChecksOptions. For each kind it opens a
 * ChecksRows cursor and feeds it through runSection, with a ChecksSelection filter, to a per-row
 * writer. On paper the order matters: heading stops, then the header lines, then body stops,
 * because each step clears the canvas tabs. checkForNewPage replays the same sequence on a fresh
 * page.
 */
#include "compliance/ChecksReport.h"

#include "core/Format.h"
#include "core/PageText.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/FontResolver.h"
#include "output/FontRole.h"

namespace {

// Per-kind settings: the section title, the table joined as the holding, the progress message, and
// where the paper edition tests for a page break. Kinds differ in whether they test before the
// title, and in whether the row test comes before or after the line feed.
struct KindSpec {
    CheckKind kind;
    QString title;
    QString holdingTable;
    QString statusMessage;
    bool pageTestAtStart;
    bool pageTestBeforeNewLine; // after a row: the page test, then the line feed
};

// The array order, not the CheckKind numbering, sets the order of sections in every edition.
const KindSpec kKinds[] = {
    {CheckKind::Stocks, QStringLiteral("Stocks / Mutual Funds"), QStringLiteral("Stock"),
        QStringLiteral("Processing Stock / Funds..."), false, true},
    {CheckKind::Vann, QStringLiteral("Variable Annuities"), QStringLiteral("Vann"),
        QStringLiteral("Processing Variable Annuities..."), true, true},
    {CheckKind::VLife, QStringLiteral("Variable Life"), QStringLiteral("VLife"),
        QStringLiteral("Processing Variable Life..."), true, false},
    {CheckKind::Annuities, QStringLiteral("Annuities"), QStringLiteral("Annuity"),
        QStringLiteral("Processing Annuities..."), true, false},
    {CheckKind::Policies, QStringLiteral("Policies"), QStringLiteral("Policy"),
        QStringLiteral("Processing Policies..."), true, false},
};

// Linear search; a kind missing from kKinds falls back to the Stocks entry instead of failing.
const KindSpec& kindSpec(CheckKind kind)
{
    for (const KindSpec& k : kKinds)
        if (k.kind == kind)
            return k;
    return kKinds[0];
}

// Policies, and any value outside the listed cases, fall through to chkPolicies.
bool checked(const ChecksOptions& o, CheckKind kind)
{
    switch (kind) {
    case CheckKind::Stocks:
        return o.chkStocks;
    case CheckKind::Vann:
        return o.chkVann;
    case CheckKind::VLife:
        return o.chkVLife;
    case CheckKind::Annuities:
        return o.chkAnnuities;
    case CheckKind::Policies:
        break;
    }
    return o.chkPolicies;
}

// No negative section: a negative amount keeps its minus sign.
const QString kMoney = QStringLiteral("\"$\"0.00");

// Amounts, account and check numbers shrink to this size before they would
// be cut.
constexpr double kUncutMin = 6.0;

// Column named in ORDER BY. SentTo is also the result for any unlisted value, and sql() breaks
// ties by rowid.
QString sortField(CheckSort sort)
{
    switch (sort) {
    case CheckSort::DateReceived:
        return QStringLiteral("DateRecv");
    case CheckSort::DateSent:
        return QStringLiteral("DateSent");
    case CheckSort::SentTo:
        break;
    }
    return QStringLiteral("SentTo");
}

// An invalid date gives an empty cell; only valid dates reach blotterDateText.
QString dateText(const QDate& date)
{
    return date.isValid() ? blotterDateText(date) : QString();
}

} // namespace

// ---- rows ----

struct ChecksRows::Impl {
    Impl(ClientDatabase& db, const QString& sql)
        : query(db, sql)
    {
    }
    Query query;
};

// Both ends of the range are included, as in the other blotters.
QString ChecksRows::sql(CheckKind kind, CheckSort sort)
{
    // The last column is 1 only when both the client row and the holding row were found;
    // ChecksSelection rejects rows where it is 0. The holding table comes from kindSpec, so Vann
    // checks join Vann. :P3 is the CheckKind number, for example 3 for Stocks.
    return QStringLiteral("SELECT p.DateRecv, p.DateSent, c.SearchName, p.Number, p.Amount, "
                          "p.CommissionAmt, p.SentTo, p.CheckNo, p.SendMethod,\n"
                          "  h.Company, h.AgentName, c.rowid IS NOT NULL AND h.rowid IS NOT NULL\n"
                          "FROM PCRD p\n")
        + firstRowJoin(QStringLiteral("LClient"), QStringLiteral("c"),
            QStringLiteral("k.ClientID = p.ClientID AND k.DependentID = p.DependentID"))
        + firstRowJoin(kindSpec(kind).holdingTable, QStringLiteral("h"),
            QStringLiteral("k.ClientID = p.ClientID AND k.DependentID = p.DependentID AND "
                           "k.SequenceNo = p.SequenceNo"))
        + QStringLiteral("WHERE p.DateSent >= :P1 AND p.DateSent <= :P2 AND p.FileType = :P3\n"
                         "ORDER BY p.%1, p.rowid")
              .arg(sortField(sort));
}

ChecksRows::ChecksRows(
    ClientDatabase& db, CheckKind kind, const QDate& from, const QDate& to, CheckSort sort)
{
    // The count uses the same date and file-type filter but no joins or selection, so it sizes the
    // progress bar, not the number of printed rows.
    Query count(db,
        QStringLiteral("SELECT COUNT(*) FROM PCRD WHERE DateSent >= :P1 AND DateSent <= :P2 AND "
                       "FileType = :P3"));
    count.bind(QStringLiteral("P1"), from);
    count.bind(QStringLiteral("P2"), to);
    count.bind(QStringLiteral("P3"), int(kind));
    count.exec();
    count_ = count.next() ? count.integer(0) : 0;

    impl_ = std::make_unique<Impl>(db, sql(kind, sort));
    impl_->query.bind(QStringLiteral("P1"), from);
    impl_->query.bind(QStringLiteral("P2"), to);
    impl_->query.bind(QStringLiteral("P3"), int(kind));
    impl_->query.exec();
}

ChecksRows::~ChecksRows() = default;

bool ChecksRows::next()
{
    Query& q = impl_->query;
    if (!q.next())
        return false;
    // Column indices follow the SELECT order in sql(); a column added there shifts every index
    // after it.
    row_.dateRecv = q.date(0);
    row_.dateSent = q.date(1);
    row_.client = q.text(2);
    row_.account = q.text(3);
    row_.amount = q.number(4);
    row_.commission = q.number(5);
    row_.sentTo = q.text(6);
    row_.checkNo = q.text(7);
    row_.sendMethod = q.text(8);
    row_.company = q.text(9);
    row_.agentName = q.text(10);
    row_.complete = q.integer(11) != 0;
    return true;
}

ChecksSelection::ChecksSelection(const ChecksOptions& options)
    : clients_(options.SelectedClients)
    , companies_(options.SelectedCompanies)
    , agent_(options.agent.Name)
{
}

bool ChecksSelection::accepts(const CheckRow& row) const
{
    // An incomplete row is rejected whatever its names, since its company and agent come from a
    // holding row that was not found.
    return row.complete && clients_.contains(row.client) && companies_.contains(row.company)
        && row.agentName == agent_;
}

// ---- paper ----

namespace checks {

namespace {

struct Cell {
    double x, width;
};
// Nine body cells in page units, each starting where the previous one ends, so the grid runs from
// 0.5 to 10.0. Indices 3 and 8 are the dollar and commission amounts.
const Cell kCells[] = {{0.5, 1.0}, {1.5, 1.5}, {3.0, 1.0}, {4.0, 1.0}, {5.0, 1.0}, {6.0, 1.0},
    {7.0, 1.0}, {8.0, 1.0}, {9.0, 1.0}};
// Room for a text inside its box.
constexpr double kInside = 0.06;

// The heading adds a tenth cell at 10.0 beyond the body grid. lines picks the box edges, so the
// two heading lines, one open at the bottom and one at the top, close into a single box per
// column.
void setHeadingStops(ReportCanvas& canvas, int lines)
{
    canvas.clearTabs();
    for (const Cell& c : kCells)
        canvas.setTab(c.x, Justify::Center, c.width, 0, lines, 25);
    canvas.setTab(10.0, Justify::Center, 1.0, 0, lines, 25);
}

void printRow(ReportCanvas& canvas, const CheckRow& r)
{
    // fitted cuts text to fit its cell, while whole keeps the text intact and lets printTabUncut
    // shrink it down to kUncutMin. Both subtract kInside so the text stays inside the box.
    const auto fitted = [&canvas](const QString& text, double width) {
        canvas.print(u'\t' + canvas.fitText(pageText(text), width - kInside));
    };
    const auto whole = [&canvas](const QString& text, double width) {
        canvas.printTabUncut(text, width - kInside, kUncutMin);
    };
    whole(dateText(r.dateRecv), 1.0);
    fitted(r.client, 1.5);
    whole(pageText(r.account), 1.0);
    whole(formatNumber(kMoney, r.amount) + u' ', 1.0);
    fitted(r.sentTo, 1.0);
    whole(dateText(r.dateSent), 1.0);
    whole(pageText(r.checkNo), 1.0);
    fitted(r.sendMethod, 1.0);
    whole(formatNumber(kMoney, r.commission), 1.0);
}

void printSectionTitle(ReportCanvas& canvas, const ReportContext& ctx, const QString& title)
{
    canvas.clearTabs();
    canvas.setTab(0.5, Justify::Left);
    setReportFont(canvas, ctx, compliance::ProductHeaderFont);
    canvas.print(u'\t' + title);
}

void printSection(
    ReportCanvas& canvas, const ReportContext& ctx, const ChecksOptions& options, const KindSpec& s)
{
    const QString& section = s.title;
    if (s.pageTestAtStart)
        checkForNewPage(canvas, ctx, section, options.shade);
    printSectionTitle(canvas, ctx, s.title);
    setReportFont(canvas, ctx, compliance::BodyHeaderFont);
    printCheckHeader(canvas, ctx, options.shade);
    // Body stops replace the heading stops only after the header is printed, because
    // printCheckHeader sets its own stops.
    setCheckTabs(canvas);
    ChecksRows rows(*ctx.database, s.kind, options.dateStart, options.dateEnd, options.sort);
    setReportFont(canvas, ctx, compliance::ReportBodyFont);
    // Every section measures its own rows.
    startSectionProgress(ctx, rows.count() + 1, s.statusMessage);
    SectionLoop loop {SectionLoop::AbortCanvas, &canvas};
    loop.processEvents = false;
    const qint64 printed
        = runSection(ctx, s.title, rows, ChecksSelection(options), loop, [&](const CheckRow& row) {
              printRow(canvas, row);
              // With pageTestBeforeNewLine, the test runs while the row's line is still open;
              // otherwise the line feed comes first and the test sees the space left after it.
              if (s.pageTestBeforeNewLine) {
                  checkForNewPage(canvas, ctx, section, options.shade);
                  canvas.newLine();
              } else {
                  canvas.newLine();
                  checkForNewPage(canvas, ctx, section, options.shade);
              }
          });
    // When runSection reports no rows, an italic No Items Found line takes the place of the body.
    if (printed == 0) {
        canvas.clearTabs();
        canvas.setTab(0.5, Justify::Left, 4.0);
        canvas.setItalic(true);
        canvas.print(u'\t' + NoItems);
        canvas.setItalic(false);
    }
    canvas.newLine();
    canvas.newLine();
}

// The right edge at 10.0 matches the end of the last cell in kCells.
BlotterHeading heading(ClientDatabase& db, const ChecksOptions& options)
{
    BlotterHeading h = blotterHeading(db, Title, options);
    h.rightEdge = 10.0;
    return h;
}

} // namespace

void printCheckHeader(ReportCanvas& canvas, const ReportContext& ctx, const QColor& shade)
{
    // The shade colours the heading cells. The second setHeadingStops call swaps the top edge for
    // a bottom edge, so the two lines read as one boxed heading.
    setHeadingStops(canvas, BoxLeft | BoxRight | BoxTop);
    setReportFont(canvas, ctx, compliance::BodyHeaderFont);
    canvas.shadeColor(shade);
    canvas.newLine();
    for (const char* text : {"\tDate check", "\tCustomer", "\tAccount #", "\tDollar",
             "\tCheck sent", "\tDate check", "\tCheck #", "\tHow", "\tCommision"})
        canvas.print(QString::fromLatin1(text));
    setHeadingStops(canvas, BoxLeft | BoxRight | BoxBottom);
    canvas.newLine();
    // Extra tabs skip columns whose caption ends on the first line: received goes to cell 0,
    // Amount to cell 3, to to cell 4, sent out to cell 5, sent to cell 7 and Amount to cell 8.
    for (const char* text :
        {"\treceived", "\t\t\tAmount", "\tto", "\tsent out", "\t\tsent", "\tAmount"})
        canvas.print(QString::fromLatin1(text));
    canvas.newLine();
}

void setCheckTabs(ReportCanvas& canvas)
{
    canvas.clearTabs();
    int i = 0;
    for (const Cell& c : kCells) {
        // Indices 3 and 8, the dollar and commission amounts, are right-justified; every other
        // column is centred.
        const bool right = i == 3 || i == 8;
        canvas.setTab(c.x, right ? Justify::Right : Justify::Center, c.width, 0, BoxAll, 0);
        ++i;
    }
}

bool checkForNewPage(
    ReportCanvas& canvas, const ReportContext& ctx, const QString& section, const QColor& shade)
{
    PageBreakRule rule;
    rule.threshold = 6;
    rule.disclaimer = false;
    rule.pushDisclaimer = false;
    rule.nextPageNumber = true;
    // The callback runs on the fresh page and rebuilds the state printSection set up, in order:
    // page number, section name with (continued), headings, body stops, body font. The next row
    // then lands in boxed body cells.
    return ::checkForNewPage(
        canvas, ctx, FurnitureVariant {}, rule, 0, [&ctx, &section, &shade](ReportCanvas& c) {
            printReportPageNum(c);
            c.clearTabs();
            c.setTab(0.5, Justify::Left);
            setReportFont(c, ctx, compliance::ProductHeaderFont);
            c.print(u'\t' + section + QStringLiteral(" (continued)"));
            printCheckHeader(c, ctx, shade);
            setCheckTabs(c);
            setReportFont(c, ctx, compliance::ReportBodyFont);
        });
}

void printTransactions(ReportCanvas& canvas, ReportContext& ctx, const ChecksOptions& options)
{
    useComplianceFonts(ctx);
    ctx.database->refresh();
    canvas.setMarginTop(0.5);
    canvas.setMarginBottom(0.5);
    canvas.setMarginLeft(0.5);
    printReportHeader(canvas, ctx, heading(*ctx.database, options));
    for (const KindSpec& s : kKinds)
        if (checked(options, s.kind))
            printSection(canvas, ctx, options, s);
    if (ctx.status)
        ctx.status->setProgress(0);
}

// ---- data ----

QList<ExportColumn> exportColumns()
{
    using K = ExportColumn;
    // The same nine columns in the same order as the printed grid. The two amounts carry the money
    // format with two decimals, and the dates are typed as dates.
    return {
        {QStringLiteral("Date check received"), K::Date, {}, 0},
        {QStringLiteral("Customer"), K::Text, {}, 0},
        {QStringLiteral("Account #"), K::Text, {}, 0},
        {QStringLiteral("Dollar Amount"), K::Number, kMoney, 2},
        {QStringLiteral("Check sent to"), K::Text, {}, 0},
        {QStringLiteral("Date check sent out"), K::Date, {}, 0},
        {QStringLiteral("Check #"), K::Text, {}, 0},
        {QStringLiteral("How sent"), K::Text, {}, 0},
        {QStringLiteral("Commission Amount"), K::Number, kMoney, 2},
    };
}

// Unlike the paper edition, the selection is built once and reused for every section, and the loop
// uses ThrowAborted in place of AbortCanvas. Each checked kind still opens its own section, and no
// No Items row is written.
void exportTransactions(TableExport& out, ReportContext& ctx, const ChecksOptions& options)
{
    ctx.database->refresh();
    const QList<ExportColumn> columns = exportColumns();
    const ChecksSelection selection(options);
    for (const KindSpec& s : kKinds) {
        if (!checked(options, s.kind))
            continue;
        out.beginSection(s.title, columns);
        ChecksRows rows(*ctx.database, s.kind, options.dateStart, options.dateEnd, options.sort);
        // Progress is sized to the plain count, without the extra step the paper edition adds, and
        // is closed per section by endSectionProgress.
        startSectionProgress(ctx, rows.count(), s.statusMessage);
        runSection(
            ctx, s.title, rows, selection, {SectionLoop::ThrowAborted}, [&out](const CheckRow& r) {
                // Values go in raw, in the column order of exportColumns; formatting is left to
                // the column types.
                out.row({r.dateRecv, r.client, r.account, r.amount, r.sentTo, r.dateSent, r.checkNo,
                    r.sendMethod, r.commission});
            });
        endSectionProgress(ctx);
    }
    if (ctx.status)
        ctx.status->setProgress(0);
}

// ---- HTML ----

namespace {

// The same resolution goes to TextMeasure and to fitHtmlText, so measuring and fitting agree.
constexpr double kHtmlDpi = 600.0;

// The HTML cells start at 0 in place of 0.5 and end at 9.5; the widths match kCells.
const Cell kHtmlCells[] = {{0, 1.0}, {1.0, 1.5}, {2.5, 1.0}, {3.5, 1.0}, {4.5, 1.0}, {5.5, 1.0},
    {6.5, 1.0}, {7.5, 1.0}, {8.5, 1.0}};

void printHTMLCheckHeader(ReportCanvas& canvas, const ReportContext& ctx)
{
    canvas.clearTabs();
    canvas.clearAllTabs();
    for (const Cell& c : kHtmlCells)
        canvas.setTab(c.x, Justify::Center, c.width, 0, BoxLeft | BoxRight | BoxTop, 25);
    canvas.newLine();
    const FontSpec& font = ctx.fonts.font(RoleName::productHeader);
    for (const char* text : {"Date check receiced", "Customer", "Account #", "Dollar Amount",
             "Check sent to", "Date check sent out", "Check #", "How Sent", "Commission Amt."})
        printFormatText(canvas, QString::fromLatin1(text), font);
    canvas.newLine();
}

void setHTMLCheckTabs(ReportCanvas& canvas)
{
    canvas.clearTabs();
    canvas.clearAllTabs();
    // Only the dollar column is right-justified here; the commission column stays centred, unlike
    // in setCheckTabs.
    int i = 0;
    for (const Cell& c : kHtmlCells)
        canvas.setTab(c.x, i++ == 3 ? Justify::Right : Justify::Center, c.width, 0, BoxAll, 0);
}

void printHtmlRow(
    ReportCanvas& canvas, const ReportContext& ctx, const TextMeasure& measure, const CheckRow& r)
{
    // Every cell uses the report body font. The TextMeasure passed in is built once per section by
    // printHtmlSection.
    const FontSpec& font = ctx.fonts.font(RoleName::reportbody);
    const auto cell = [&](const QString& text, double width) {
        printFormatText(canvas, fitHtmlText(measure, kHtmlDpi, pageText(text), width), font);
    };
    // Dates, amounts, account and check numbers stay whole: their cells wrap.
    cell(dateText(r.dateRecv), 0);
    cell(r.client, 1.5);
    cell(r.account, 0);
    cell(formatNumber(kMoney, r.amount) + u' ', 0);
    cell(r.sentTo, 1.0);
    cell(dateText(r.dateSent), 0);
    cell(r.checkNo, 0);
    cell(r.sendMethod, 1.0);
    cell(formatNumber(kMoney, r.commission), 0);
    canvas.newLine();
}

void printHtmlSection(
    ReportCanvas& canvas, const ReportContext& ctx, const ChecksOptions& options, const KindSpec& s)
{
    canvas.clearTabs();
    canvas.clearAllTabs();
    canvas.setTab(0, Justify::Left, 12);
    printFormatText(canvas, s.title, ctx.fonts.font(RoleName::bodyheader));
    canvas.newLine();
    printHTMLCheckHeader(canvas, ctx);
    setHTMLCheckTabs(canvas);
    ChecksRows rows(*ctx.database, s.kind, options.dateStart, options.dateEnd, options.sort);
    startEditionSectionProgress(ctx, rows.count(), s.statusMessage);
    const TextMeasure measure(ctx.fonts.font(RoleName::reportbody), kHtmlDpi);
    SectionLoop loop;
    loop.processEvents = false;
    const qint64 written = runSection(ctx, s.title, rows, ChecksSelection(options), loop,
        [&](const CheckRow& row) { printHtmlRow(canvas, ctx, measure, row); });
    // Unlike on paper, the empty notice is plain body text in a 12-wide left cell, not italic.
    if (written == 0) {
        canvas.clearTabs();
        canvas.clearAllTabs();
        canvas.setTab(0, Justify::Left, 12);
        printFormatText(canvas, NoItems, ctx.fonts.font(RoleName::reportbody));
    }
    canvas.newLine();
    canvas.newLine();
}

} // namespace

void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx, const ChecksOptions& options)
{
    useComplianceFonts(ctx);
    ctx.database->refresh();
    printHTMLHeader(canvas, ctx, heading(*ctx.database, options));
    for (const KindSpec& s : kKinds)
        if (checked(options, s.kind))
            printHtmlSection(canvas, ctx, options, s);
    if (ctx.status) {
        ctx.status->setProgress(0);
        ctx.status->setStatusInfo(StatusText);
    }
    printHTMLFooter(canvas);
}

} // namespace checks
