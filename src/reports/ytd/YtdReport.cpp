/*
 * Builds the year-to-date report for one client and one product family, and also the twelve month
 * figures that can be asked for without printing. printYtd opens a ClientScope on the client and
 * runs detailShellRowBefore, which prints the header, the broker block, the family's section and
 * the disclaimer. The three families with units go through printSection with a SectionStyle saying
 * where units and values come from, while fixed annuities get a simpler table. After a section's
 * totals, the change lines compare against prior balances that were gathered row by row from
 * PrBalHst. The options then choose the month table, the year table and two graphs, all read from
 * PrBalHst by file type. SectionValueTotal and monthGraphInSection carry state from the totals to
 * the graphs.
 */
#include "reports/ytd/YtdReport.h"

#include "chart/Chart.h"
#include "chart/ChartTools.h"
#include "chart/GraphOptions.h"
#include "chart/LineGraphSettings.h"
#include "core/Format.h"
#include "core/MonthName.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/PageCanvas.h"

#include <algorithm>

namespace {

// Units print with four decimals, or with two for variable life rows.
const QString Units4 = QStringLiteral("#,##0.0000");
const QString Units2 = QStringLiteral("#,##0.00");
const QString Money = QStringLiteral("\"$\"#,##0.00");
// The second section prints negative changes in parentheses, so -300 prints as ($300.00).
const QString Change = QStringLiteral("\"$\"#,##0.00;(\"$\"#,##0.00)");
const QString YearMoney = QStringLiteral("\"$\"#,###0.00");
const QString AsOfDate = QStringLiteral("mm/dd/yyyy");

// Room kept before breaking: 10 lines after each holding row, 15 before section totals and 25
// before the month table. A chart whose top would fall below 6.0 inches starts a new page. Charts
// are 3.5 inches tall, and a year graph after a month graph in the same section starts 4.0 inches
// lower.
constexpr int RowBreakLines = 10;
constexpr int TotalsBreakLines = 15;
constexpr int MonthTableLines = 25;
constexpr double GraphBreakY = 6.0; // inches from the top
constexpr double GraphHeight = 3.5;
constexpr double YearGraphDrop = 4.0;

// Invalid dates, such as those of a holding whose table has no AsOf column, print as N/A.
QString asOfText(const QDate& date)
{
    return date.isValid() ? formatDate(AsOfDate, date) : QStringLiteral("N/A");
}

// Binds the values in order to P1, P2 and so on, so values[0] fills :P1 in the SQL.
void bindAll(Query& q, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("P%1").arg(i + 1), values[i]);
}

// ":K1, :K2, ..." bound to the keys, for an IN list.
QString keyList(Query& q, const QVariantList& keys)
{
    // For example, two keys give ":K1, :K2" with K1 and K2 bound on q, while no keys give an empty
    // string.
    QStringList names;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        names << QStringLiteral(":K%1").arg(i + 1);
        q.bind(names.last(), keys[i]);
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

// ---- families -------------------------------------------------------------

QString productFamilyName(ProductFamily family)
{
    // The subtitle for the report header; a value outside the four cases gives an empty string.
    switch (family) {
    case ProductFamily::MutualFunds:
        return QStringLiteral("Mutual Funds");
    case ProductFamily::VariableAnnuities:
        return QStringLiteral("Variable Annuities");
    case ProductFamily::FixedAnnuities:
        return QStringLiteral("Fixed Annuities");
    case ProductFamily::VariableLife:
        return QStringLiteral("Variable Life");
    }
    return {};
}

// The FileType used in PrBalHst for the family's history. 0 means none, as for fixed annuities,
// and ytdMonthFigures then returns twelve zeros.
int historyFileType(ProductFamily family)
{
    switch (family) {
    case ProductFamily::MutualFunds:
        return 3;
    case ProductFamily::VariableAnnuities:
        return 4;
    case ProductFamily::VariableLife:
        return 5;
    case ProductFamily::FixedAnnuities:
        break;
    }
    return 0;
}

// Splits the year range into rows of at most five years: c is the row width, the full rows come
// first and a last row takes the rest. From Y to Y+12 gives a span of 12 and c of 5, so the rows
// are Y..Y+4, Y+5..Y+9 and Y+10..Y+12. From Y to Y+3 gives c of 3, with rows Y..Y+2 and Y+3. A
// reversed range is swapped, and a single year gives one row.
QList<QList<int>> yearTableRows(int from, int to)
{
    if (to < from)
        std::swap(from, to);
    const int span = to - from;
    if (span == 0)
        return {{from}};
    const int c = std::min(5, span);
    const int full = span / c;
    QList<QList<int>> rows;
    int year = from;
    for (int r = 0; r < full; ++r) {
        rows.append(QList<int>());
        for (int i = 0; i < c; ++i)
            rows.last() << year++;
    }
    rows.append(QList<int>());
    while (year <= to)
        rows.last() << year++;
    return rows;
}

QStringList ytdClientProducts(ClientDatabase& db, const ClientKey& client, ProductFamily family)
{
    // The table is picked by the family's integer value from these four names. Fixed annuities
    // list trimmed Numbers, and the other families list SequenceNo as text. Rows come in rowid
    // order, and duplicates are dropped keeping the first.
    static const char* tables[] = {"Stock", "Vann", "Annuity", "VLife"};
    const bool byNumber = family == ProductFamily::FixedAnnuities;
    const ClientDatabase::ClientScope scope(db, client.ClientID);
    Query q(db,
        QStringLiteral(
            "SELECT %1 FROM %2 WHERE ClientID = :P1 AND DependentID = :P2 ORDER BY rowid")
            .arg(byNumber ? QStringLiteral("Number") : QStringLiteral("SequenceNo"),
                QString::fromLatin1(tables[int(family)])));
    bindAll(q, {client.ClientID, client.DependentID});
    q.exec();
    QStringList keys;
    while (q.next())
        keys << (byNumber ? q.text(0).trimmed() : QString::number(q.integer(0)));
    keys.removeDuplicates();
    return keys;
}

// ---- the report -----------------------------------------------------------

struct YtdReport::Holding {
    QString company, productType;
    double units = 0, value = 0;
    QDate asOf;
};

// What sets the three sections with units apart.
struct YtdReport::SectionStyle {
    QString table; // holding table
    QString subAccounts; // empty: units from SDeposit, value and as-of on the row
    int fileType = 3;
    double companyWidth = 2.0;
    QString unitsPattern = Units4;
    int leadingLines = 0;
    bool boldChanges = false;
    bool totalsRoleFirst = false; // Totals role before the double rules
};

// variant_ is the YearToDate furniture used by the header, the broker block, page breaks and the
// disclaimer.
YtdReport::YtdReport(ReportCanvas& canvas, ReportContext& ctx, const YtdOptions& options)
    : ClientReportBase(canvas, ctx, options)
    , variant_(furniture::YearToDate())
{
}

YtdResult printYtd(ReportCanvas& canvas, ReportContext& ctx, const YtdOptions& options)
{
    // Answers whether printHistoryGraph ran.
    requireDatabase(ctx);
    // Every query of the client's holdings and histories names the client.
    const ClientDatabase::ClientScope scope(*ctx.database, options.client.ClientID);
    YtdReport report(canvas, ctx, options);
    report.detailShellRowBefore();
    return {report.monthGraphPrinted};
}

QStringList ytdMonthFigures(ReportContext& ctx, const YtdOptions& options)
{
    // Always twelve texts with two decimals, month m at index m-1. They are all zero when the
    // family has no history file type or no database is open. The report is built on a PageCanvas
    // only to reuse monthFigures, which prints nothing.
    QList<double> figures(12, 0.0);
    const int fileType = historyFileType(options.family);
    if (fileType != 0 && ctx.database) {
        const ClientDatabase::ClientScope scope(*ctx.database, options.client.ClientID);
        PageCanvas unused; // the figures print nothing
        YtdReport report(unused, ctx, options);
        figures = report.monthFigures(fileType);
    }
    QStringList texts;
    for (double f : figures)
        texts << QString::number(f, 'f', 2);
    return texts;
}

void YtdReport::detailShellRowBefore()
{
    // Prints the header, the broker block, the family's one section and then the disclaimer, in
    // that order.
    const ClientInfo client = loadClient(db_, opt_.client.ClientID, opt_.client.DependentID);
    printReportHeader(canvas_, ctx_, variant_, client, productFamilyName(opt_.family));
    printBrokerInfo(canvas_, ctx_, variant_, loadBroker(db_), loadAgent(db_, client.AgentName));
    switch (opt_.family) {
    case ProductFamily::MutualFunds:
        printStocks();
        break;
    case ProductFamily::VariableAnnuities:
        printVann();
        break;
    case ProductFamily::FixedAnnuities:
        printAnnuities();
        break;
    case ProductFamily::VariableLife:
        printVLife();
        break;
    }
    printDisclaimer(canvas_, ctx_, variant_);
}

// ---- helpers ----------------------------------------------------------------

QList<int> YtdReport::integerKeys() const
{
    // Parses selectedProducts as integers, dropping texts that are not numbers and repeats while
    // keeping the order. For example, " 7", "x", "7", "3" give 7 and 3. These are the SequenceNo
    // keys of every unit section and every history.
    QList<int> keys;
    for (const QString& text : opt_.selectedProducts) {
        bool ok = false;
        const int key = text.trimmed().toInt(&ok);
        if (ok && !keys.contains(key))
            keys << key;
    }
    return keys;
}

// January's previous month is December of the year before: month 1 of year Y gives 12 and Y-1,
// while month 5 gives 4 and Y.
int YtdReport::previousMonth() const
{
    return opt_.month == 1 ? 12 : opt_.month - 1;
}

int YtdReport::previousMonthYear() const
{
    return opt_.month == 1 ? opt_.year - 1 : opt_.year;
}

double YtdReport::lastBalance(const QString& sql, const QVariantList& values)
{
    // Returns the first column of the last row, so with ORDER BY DayNo, rowid the latest day's
    // balance wins; the result is 0 when no row matches.
    Query q(db_, sql);
    bindAll(q, values);
    q.exec();
    double balance = 0;
    while (q.next())
        balance = q.number(0);
    return balance;
}

void YtdReport::doubleRule(double left, double right)
{
    const double y = canvas_.yPos();
    canvas_.moveTo(left, y);
    canvas_.lineTo(right, y);
    canvas_.moveTo(left, y - 0.05);
    canvas_.lineTo(right, y - 0.05);
}

void YtdReport::rowPageBreak(
    const std::function<void()>& tabs, const std::function<void()>& header, const QString& rowRole)
{
    // Checked after a row is printed. When fewer than 10 lines are left, the new page gets two
    // blank lines, the section's tabs, its column headings in Arial 10 and then the row font, so
    // the next row continues as before.
    checkForNewPage(
        canvas_, ctx_, variant_, PageBreakRule {RowBreakLines}, 0, [&](ReportCanvas& c) {
            c.newLine();
            c.newLine();
            tabs();
            c.setFont(QStringLiteral("Arial"), 10);
            header();
            ctx_.assignFont(c, rowRole);
        });
}

void YtdReport::totalsPageBreak(const std::function<void()>& tabs)
{
    // Keeps 15 lines for the rules, the totals and the change lines; on a new page it restores the
    // tabs and Arial 10 and leaves two blank lines.
    checkForNewPage(
        canvas_, ctx_, variant_, PageBreakRule {TotalsBreakLines}, 0, [&](ReportCanvas& c) {
            tabs();
            c.setFont(QStringLiteral("Arial"), 10);
            c.newLine();
            c.newLine();
        });
}

// ---- tab stops and headings -------------------------------------------------

void YtdReport::setFiveTabs()
{
    // Company and product type are left-aligned at 0.5 and 2.5; units, value and as-of are
    // right-aligned at 5.5, 6.5 and 7.5.
    canvas_.clearTabs();
    canvas_.setTab(0.5, Justify::Left);
    canvas_.setTab(2.5, Justify::Left);
    canvas_.setTab(5.5, Justify::Right);
    canvas_.setTab(6.5, Justify::Right);
    canvas_.setTab(7.5, Justify::Right);
}

void YtdReport::setAnnuityTabs()
{
    canvas_.clearTabs();
    for (double p : {0.5, 2.5, 6.5, 7.5})
        canvas_.setTab(p, Justify::Left);
}

namespace {
void printHeadings(ReportCanvas& canvas, const ReportContext& ctx, const QString& headings)
{
    // Three blank lines, then the headings in BodyHeader with a full-width rule 0.05 below, then
    // two blank lines; the caller picks the row font.
    canvas.newLine();
    canvas.newLine();
    canvas.newLine();
    ctx.assignFont(canvas, RoleName::BodyHeader);
    canvas.print(headings);
    const double y = canvas.yPos() + 0.05;
    canvas.moveTo(0, y);
    canvas.lineTo(8.5, y);
    canvas.newLine();
    canvas.newLine();
}
} // namespace

void YtdReport::printFiveHeader()
{
    printHeadings(canvas_, ctx_, QStringLiteral("\tCompany\tProduct Type\tUnits\tValue\tAs Of"));
}

void YtdReport::printAnnuityHeader()
{
    printHeadings(canvas_, ctx_, QStringLiteral("\tCompany\tProduct Type\tValue\tAs Of"));
}

// ---- product sections -------------------------------------------------------

void YtdReport::printStocks()
{
    SectionStyle s;
    s.table = QStringLiteral("Stock");
    s.fileType = 3;
    // Mutual funds leave subAccounts empty, so units are summed from SDeposit while value and
    // as-of come from the Stock row; the change lines print bold.
    s.boldChanges = true;
    s.totalsRoleFirst = true;
    printSection(s);
}

void YtdReport::printVann()
{
    SectionStyle s;
    s.table = QStringLiteral("Vann");
    // Two extra blank lines before the first row, and a narrower company column.
    s.subAccounts = QStringLiteral("VannSA");
    s.fileType = 4;
    s.companyWidth = 1.75;
    s.leadingLines = 2;
    printSection(s);
}

void YtdReport::printVLife()
{
    SectionStyle s;
    s.table = QStringLiteral("VLife");
    s.subAccounts = QStringLiteral("VLifeSA");
    s.fileType = 5;
    s.companyWidth = 1.75;
    // Variable life units print with two decimals.
    s.unitsPattern = Units2;
    printSection(s);
}

namespace {

struct HoldingRow {
    int sequenceNo = 0;
    QString number, company, productType;
    double value = 0;
    QDate asOf;
};

QList<HoldingRow> readHoldings(Query& q)
{
    QList<HoldingRow> rows;
    while (q.next()) {
        HoldingRow r;
        // SELECT * returns different columns per table, so SequenceNo, CurrentValue and AsOf are
        // read only when the result has that column; otherwise they stay 0 or an invalid date.
        if (q.fieldIndex(QStringLiteral("SequenceNo")) >= 0)
            r.sequenceNo = int(q.integer("SequenceNo"));
        r.number = q.text("Number").trimmed();
        r.company = q.text("Company");
        r.productType = q.text("ProductType");
        if (q.fieldIndex(QStringLiteral("CurrentValue")) >= 0)
            r.value = q.number("CurrentValue");
        if (q.fieldIndex(QStringLiteral("AsOf")) >= 0)
            r.asOf = q.date("AsOf");
        rows << r;
    }
    return rows;
}

} // namespace

void YtdReport::printSection(const SectionStyle& style)
{
    // Only integer keys take part, bound as :K1, :K2 and so on in the IN list; rows come in rowid
    // order.
    QVariantList keys;
    for (int k : integerKeys())
        keys << k;
    Query q(db_);
    bindAll(q, {opt_.client.ClientID, opt_.client.DependentID});
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE ClientID = :P1 AND DependentID = :P2 "
                            "AND SequenceNo IN (%2) ORDER BY rowid")
                 .arg(style.table, keyList(q, keys)));
    q.exec();
    const QList<HoldingRow> rows = readHoldings(q);

    setFiveTabs();
    printFiveHeader();
    ctx_.assignFont(canvas_, RoleName::Body);
    // Totals are reset per section. SectionValueTotal is set later by the totals and read by the
    // month graph.
    MonthAgoTotal = YearAgoTotal = SectionValueTotal = 0;
    monthGraphInSection = false;
    for (int i = 0; i < style.leadingLines; ++i)
        canvas_.newLine();
    double units = 0, value = 0;
    for (const HoldingRow& row : rows) {
        checkCancel();
        Holding h {row.company, row.productType, 0, row.value, row.asOf};
        // Stock rows take their units from the SDeposit share sum. The sub-account families
        // replace value and as-of with sums over the sub-account rows of the same Number, keeping
        // the last row's as-of, which is invalid when there are none.
        if (style.subAccounts.isEmpty()) {
            h.units
                = lastBalance(QStringLiteral("SELECT SUM(Shares) FROM SDeposit WHERE ClientID = "
                                             ":P1 AND DependentID = :P2 AND SequenceNo = :P3"),
                    {opt_.client.ClientID, opt_.client.DependentID, row.sequenceNo});
        } else {
            Query sa(db_,
                QStringLiteral("SELECT CurrentValue, UnitBalance, AsOf FROM %1 "
                               "WHERE Number = :P1 ORDER BY rowid")
                    .arg(style.subAccounts));
            sa.bind("P1", row.number);
            sa.exec();
            h.value = 0;
            h.asOf = {};
            while (sa.next()) {
                h.value += sa.number(0);
                h.units += sa.number(1);
                h.asOf = sa.date(2);
            }
        }
        // Variable annuity prior balances sum the latest balance per CUSIP of the contract; the
        // other families match both Number and SequenceNo.
        if (style.fileType == 4) {
            MonthAgoTotal += getVannPriorMonthBalance(row.number);
            YearAgoTotal += getVannPriorYearBalance(row.number);
        } else {
            MonthAgoTotal += getPriorMonthBalance(style.fileType, row.number, row.sequenceNo);
            YearAgoTotal += getPriorYearBalance(style.fileType, row.number, row.sequenceNo);
        }
        // The row is printed before the page check, so a break comes after it and the next row
        // starts under repeated headings.
        printHoldingRow(style, h);
        rowPageBreak([this] { setFiveTabs(); }, [this] { printFiveHeader(); }, RoleName::Body);
        units += h.units;
        value += h.value;
    }
    printSectionTotals(style, units, value);
}

void YtdReport::printHoldingRow(const SectionStyle& style, const Holding& h)
{
    // The units column uses the section's pattern, while the totals line always uses four
    // decimals.
    canvas_.print(QLatin1Char('\t') + canvas_.fitText(h.company, style.companyWidth)
        + QLatin1Char('\t') + canvas_.fitText(h.productType, 2.0) + QLatin1Char('\t')
        + formatNumber(style.unitsPattern, h.units) + QLatin1Char('\t')
        + formatNumber(Money, h.value) + QLatin1Char('\t') + asOfText(h.asOf));
    canvas_.newLine();
}

void YtdReport::printSectionTotals(const SectionStyle& style, double units, double value)
{
    totalsPageBreak([this] { setFiveTabs(); });
    canvas_.newLine();
    if (style.totalsRoleFirst)
        ctx_.assignFont(canvas_, RoleName::Totals);
    // Three tabs reach units at 5.5 and one more reaches value at 6.5; each gets a 0.65 inch
    // double rule that ends at the current x.
    canvas_.print(QStringLiteral("\t\t\t"));
    doubleRule(canvas_.xPos() - 0.65, canvas_.xPos());
    canvas_.print(QStringLiteral("\t"));
    doubleRule(canvas_.xPos() - 0.65, canvas_.xPos());
    canvas_.newLine();
    if (!style.totalsRoleFirst)
        ctx_.assignFont(canvas_, RoleName::Totals);
    canvas_.print(QStringLiteral("\tTotals:\t\t") + formatNumber(Units4, units) + QLatin1Char('\t')
        + formatNumber(Money, value));
    // Kept for the month graph, which plots it for the current month.
    SectionValueTotal = value;
    canvas_.newLine();
    canvas_.newLine();
    if (style.boldChanges)
        canvas_.setBold(true);
    printChanges(value);
    printHistories(style.fileType);
}

void YtdReport::printChanges(double value)
{
    // For example, a value of 1,200 against a month-ago total of 1,500 prints ($300.00).
    canvas_.print(QStringLiteral("\t\t\tChange from last month:\t")
        + formatNumber(Change, value - MonthAgoTotal));
    canvas_.newLine();
    canvas_.print(QStringLiteral("\t\t\tChange from last year:\t")
        + formatNumber(Change, value - YearAgoTotal));
}

// The four histories print in a fixed order: month table, year table, month graph, year graph.
void YtdReport::printHistories(int fileType)
{
    if (opt_.monthTable)
        printBalanceHistory(fileType);
    if (opt_.yearTable)
        printYearHistory(fileType);
    if (opt_.monthGraph)
        printHistoryGraph(fileType);
    if (opt_.yearGraph)
        printYearHistoryGraph(fileType);
}

void YtdReport::printAnnuities()
{
    // Fixed annuities are keyed by trimmed Number text rather than integers, and duplicates are
    // dropped.
    QVariantList keys;
    for (const QString& k : opt_.selectedProducts)
        if (!keys.contains(k.trimmed()))
            keys << k.trimmed();
    Query q(db_);
    bindAll(q, {opt_.client.ClientID, opt_.client.DependentID});
    q.setSql(QStringLiteral("SELECT * FROM Annuity WHERE ClientID = :P1 AND DependentID = :P2 "
                            "AND Number IN (%1) ORDER BY rowid")
                 .arg(keyList(q, keys)));
    q.exec();
    const QList<HoldingRow> rows = readHoldings(q);

    setAnnuityTabs();
    printAnnuityHeader();
    // Rows print in the BodyHeader font, and rowPageBreak restores that font after a break.
    ctx_.assignFont(canvas_, RoleName::BodyHeader);
    double total = 0;
    for (const HoldingRow& row : rows) {
        checkCancel();
        canvas_.print(QLatin1Char('\t') + canvas_.fitText(row.company, 1.75) + QLatin1Char('\t')
            + canvas_.fitText(row.productType, 2.0) + QLatin1Char('\t')
            + formatNumber(Money, row.value) + QLatin1Char('\t') + asOfText(row.asOf));
        canvas_.newLine();
        rowPageBreak(
            [this] { setAnnuityTabs(); }, [this] { printAnnuityHeader(); }, RoleName::BodyHeader);
        total += row.value;
    }
    totalsPageBreak([this] { setAnnuityTabs(); });
    canvas_.newLine();
    // Three tabs reach the value column at 6.5, a left-aligned stop, so the double rule runs 0.65
    // inch to the right of x. The label sits at 2.5 and the sum at 6.5, and no change lines or
    // histories follow.
    canvas_.print(QStringLiteral("\t\t\t"));
    doubleRule(canvas_.xPos(), canvas_.xPos() + 0.65);
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    canvas_.print(QStringLiteral("\t\tTotal:\t") + formatNumber(Money, total));
}

// ---- previous balances --------------------------------------------------------

double YtdReport::getPriorMonthBalance(int fileType, const QString& number, int sequenceNo)
{
    // The previous month's latest balance for this holding; for month 1 of year Y that is the
    // December row of Y-1.
    return lastBalance(QStringLiteral("SELECT Balance FROM PrBalHst WHERE Number = :P1 "
                                      "AND ClientID = :P2 AND DependentID = :P3 AND MonthNo = :P4 "
                                      "AND YearNo = :P5 AND FileType = :P6 AND SequenceNo = :P7 "
                                      "ORDER BY DayNo, rowid"),
        {number, opt_.client.ClientID, opt_.client.DependentID, previousMonth(),
            previousMonthYear(), fileType, sequenceNo});
}

// December of the year before the report year serves as the year-ago balance.
double YtdReport::getPriorYearBalance(int fileType, const QString& number, int sequenceNo)
{
    // The client is restricted too: a Number is not unique across clients.
    return lastBalance(QStringLiteral("SELECT Balance FROM PrBalHst WHERE Number = :P1 "
                                      "AND ClientID = :P2 AND DependentID = :P3 AND MonthNo = 12 "
                                      "AND YearNo = :P4 AND FileType = :P5 AND SequenceNo = :P6 "
                                      "ORDER BY DayNo, rowid"),
        {number, opt_.client.ClientID, opt_.client.DependentID, opt_.year - 1, fileType,
            sequenceNo});
}

double YtdReport::vannBalance(const QString& number, int month, int year)
{
    // The latest row of each CUSIP of the contract, summed.
    Query q(db_,
        QStringLiteral("SELECT CUSIP, Balance FROM PrBalHst WHERE Number = :P1 AND MonthNo = :P2 "
                       "AND YearNo = :P3 AND FileType = 4 AND ClientID = :P4 AND DependentID = :P5 "
                       "ORDER BY DayNo, rowid"));
    // For example, rows A 100, B 50 and then A 120 on a later day give 120 + 50 = 170; CUSIPs are
    // summed in first-seen order.
    bindAll(q, {number, month, year, opt_.client.ClientID, opt_.client.DependentID});
    q.exec();
    QStringList cusips;
    QHash<QString, double> last;
    while (q.next()) {
        const QString cusip = q.text(0).trimmed();
        if (!last.contains(cusip))
            cusips << cusip;
        last[cusip] = q.number(1);
    }
    double sum = 0;
    for (const QString& c : cusips)
        sum += last.value(c);
    return sum;
}

double YtdReport::getVannPriorMonthBalance(const QString& number)
{
    return vannBalance(number, previousMonth(), previousMonthYear());
}

double YtdReport::getVannPriorYearBalance(const QString& number)
{
    return vannBalance(number, 12, opt_.year - 1);
}

// ---- balance histories ------------------------------------------------------

double YtdReport::getMonthBalance(int fileType, int month, int key)
{
    // Months from the current one on have not ended yet.
    if (month >= opt_.month && opt_.year == ctx_.today.year())
        return 0;
    // For report month 6 of today's year, months 6 to 12 give 0, while for any other year every
    // month is queried. For variable annuities the key is mapped to its Number first.
    if (fileType == 4)
        return getVannMonthBalance(key, month);
    return lastBalance(
        QStringLiteral("SELECT Balance FROM PrBalHst WHERE ClientID = :P1 "
                       "AND DependentID = :P2 AND SequenceNo = :P3 AND MonthNo = :P4 "
                       "AND YearNo = :P5 AND FileType = :P6 ORDER BY DayNo, rowid"),
        {opt_.client.ClientID, opt_.client.DependentID, key, month, opt_.year, fileType});
}

double YtdReport::getVannMonthBalance(int key, int month)
{
    Query q(db_,
        QStringLiteral("SELECT Number FROM Vann WHERE ClientID = :P1 AND DependentID = :P2 "
                       "AND SequenceNo = :P3 ORDER BY rowid"));
    bindAll(q, {opt_.client.ClientID, opt_.client.DependentID, key});
    q.exec();
    // No Vann row with this SequenceNo gives 0; when there are several, the first in rowid order
    // is used.
    if (!q.next())
        return 0;
    return vannBalance(q.text(0).trimmed(), month, opt_.year);
}

double YtdReport::getYearBalance(int fileType, int year)
{
    // For each key this takes the last row of the year by month, day and rowid, which is the
    // latest balance recorded that year, and sums over the keys. Variable annuities use SequenceNo
    // here rather than CUSIPs.
    double sum = 0;
    for (int key : integerKeys())
        sum += lastBalance(
            QStringLiteral("SELECT Balance FROM PrBalHst WHERE FileType = :P1 "
                           "AND YearNo = :P2 AND ClientID = :P3 AND DependentID = :P4 "
                           "AND SequenceNo = :P5 ORDER BY MonthNo, DayNo, rowid"),
            {fileType, year, opt_.client.ClientID, opt_.client.DependentID, key});
    return sum;
}

QList<double> YtdReport::monthFigures(int fileType)
{
    // Twelve sums over the integer keys, with month m at index m-1.
    QList<double> figures;
    const QList<int> keys = integerKeys();
    for (int month = 1; month <= 12; ++month) {
        double sum = 0;
        for (int key : keys)
            sum += getMonthBalance(fileType, month, key);
        figures << sum;
    }
    return figures;
}

void YtdReport::setHistoryTabs()
{
    // Seven left-aligned stops; each month line uses the first six, one month per stop.
    canvas_.clearTabs();
    for (double p : {0.5, 1.75, 3.25, 4.5, 5.5, 6.75, 7.5})
        canvas_.setTab(p, Justify::Left);
}

void YtdReport::setYearHistoryTabs(int n)
{
    canvas_.clearAllTabs();
    // One year is centred at 4.0; three years go left, centre and right.
    if (n == 1) {
        canvas_.setTab(4.0, Justify::Center);
        return;
    }
    if (n == 3) {
        canvas_.setTab(0.5, Justify::Left);
        canvas_.setTab(4.0, Justify::Center);
        canvas_.setTab(7.5, Justify::Right);
        return;
    }
    // Other counts share 8 inches: stops left of 4.0 are left-aligned and the rest right-aligned
    // with width w-1. For n of 5, w is 1.6, with left stops at 0.5, 2.1 and 3.7 and right stops at
    // 5.3 and 6.9. For n of 2 there is a left stop at 0.5 and a right stop at 4.5.
    const double w = 8.0 / n;
    for (int i = 0; i < n; ++i) {
        const double p = 0.5 + i * w;
        if (p < 4.0)
            canvas_.setTab(p, Justify::Left, w);
        else
            canvas_.setTab(p, Justify::Right, w - 1);
    }
}

namespace {
// Three line feeds in the font before the title, then the title's font: a
// larger title font must not push the title down.
void printCentredTitle(
    ReportCanvas& canvas, const QString& title, const std::function<void()>& titleFont)
{
    canvas.clearTabs();
    canvas.setTab(4.0, Justify::Center);
    canvas.newLine();
    canvas.newLine();
    canvas.newLine();
    titleFont();
    canvas.print(QLatin1Char('\t') + title);
    // The rule runs across the page 0.1 inch below the title line.
    const double y = canvas.yPos() + 0.1;
    canvas.moveTo(0, y);
    canvas.lineTo(8.5, y);
}
} // namespace

void YtdReport::printBalanceHistory(int fileType)
{
    // Keeps 25 lines so the title and both halves of the table stay together.
    checkForNewPage(canvas_, ctx_, variant_, PageBreakRule {MonthTableLines});
    printCentredTitle(
        canvas_, ytd::MonthTableTitle, [this] { ctx_.assignFont(canvas_, RoleName::BodyHeader); });
    setHistoryTabs();
    ctx_.assignFont(canvas_, RoleName::Body);
    const QList<double> figures = monthFigures(fileType);
    // Two halves: January to June after three blank lines, and July to December after two, each a
    // line of month names over a line of values.
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < (half == 0 ? 3 : 2); ++i)
            canvas_.newLine();
        QString names, values;
        for (int m = half * 6 + 1; m <= half * 6 + 6; ++m) {
            names += QLatin1Char('\t') + monthName(m);
            values += QLatin1Char('\t') + formatNumber(Money, figures[m - 1]);
        }
        canvas_.print(names);
        canvas_.newLine();
        canvas_.print(values);
    }
}

void YtdReport::printYearHistory(int fileType)
{
    printCentredTitle(canvas_, ytd::YearTableTitle, [this] {
        canvas_.setFont(QStringLiteral("Arial"), 12);
        canvas_.setBold(true);
    });
    canvas_.newLine();
    canvas_.newLine();
    canvas_.setFont(QStringLiteral("Arial"), 10);
    const QList<QList<int>> rows = yearTableRows(opt_.yearFrom, opt_.yearTo);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // A long range must not run into the disclaimer at the foot: a row
        // (after its two blank lines) and one free line must fit above the
        // disclaimer's place, or the page breaks where the blank lines would
        // be; the table goes on in its own font on the new page.
        const int rowLines = r > 0 ? 5 : 3;
        // For example, with a disclaimer reserve of 4 the first row needs 7 lines and each later
        // row 9.
        const PageBreakRule rule {rowLines + variant_.disclaimerReserve, true};
        const bool broke = checkForNewPage(canvas_, ctx_, variant_, rule, 0,
            [](ReportCanvas& c) { c.setFont(QStringLiteral("Arial"), 10); });
        // After a break the two blank lines are skipped, so the new page does not open with them.
        if (r > 0 && !broke) {
            canvas_.newLine();
            canvas_.newLine();
        }
        setYearHistoryTabs(int(rows[r].size()));
        QString years, values;
        for (int year : rows[r]) {
            years += QLatin1Char('\t') + QString::number(year);
            const double figure = getYearBalance(fileType, year);
            // Zero or negative year balances print as ytd::NotAvailable.
            values += QLatin1Char('\t')
                + (figure > 0 ? formatNumber(YearMoney, figure) : ytd::NotAvailable);
        }
        canvas_.setBold(true);
        canvas_.print(years);
        canvas_.setBold(false);
        canvas_.newLine();
        canvas_.print(values);
    }
}

// ---- graphs -----------------------------------------------------------------

std::unique_ptr<Chart> YtdReport::monthHistoryChart(int fileType)
{
    const QList<double> figures = monthFigures(fileType);
    std::unique_ptr<Chart> chart = createLineChart();
    // The axis maximum is grown by hand from every figure and from SectionValueTotal.
    chart->valueAxisAutoMax = false;
    ChartSeries& line = chart->series(0);
    const QColor color = lineGraphSettings().color;
    line.setColor(color);
    const bool thisYear = opt_.year == ctx_.today.year();
    for (int m = 1; m <= 12; ++m) {
        const double figure = figures[m - 1];
        chart->valueAxisMax = std::max(chart->valueAxisMax, figure);
        // getMonthBalance gives 0 for the current month of today's year, so that point plots the
        // section's total instead. Other months plot only when above 0, so empty months get no
        // point.
        if (m == opt_.month && thisYear) {
            line.addPoint(SectionValueTotal, monthName(m), color);
            chart->valueAxisMax = std::max(chart->valueAxisMax, SectionValueTotal);
        } else if (figure > 0) {
            line.addPoint(figure, monthName(m), color);
        }
    }
    applyLineGraphDepth(*chart);
    chart->titleLines = {QStringLiteral("Month End Balance History for %1").arg(opt_.year)};
    return chart;
}

std::unique_ptr<Chart> YtdReport::yearHistoryChart(int fileType)
{
    std::unique_ptr<Chart> chart = createLineChart();
    // Every year of the range plots, zero included; a reversed range is swapped, as in
    // yearTableRows.
    chart->valueAxisAutoMax = true;
    ChartSeries& line = chart->series(0);
    const QColor color = lineGraphSettings().color;
    line.setColor(color);
    const int from = std::min(opt_.yearFrom, opt_.yearTo);
    const int to = std::max(opt_.yearFrom, opt_.yearTo);
    for (int year = from; year <= to; ++year)
        line.addPoint(getYearBalance(fileType, year), QString::number(year), color);
    applyLineGraphDepth(*chart);
    chart->titleLines = {QStringLiteral("Year End Balances for: %1 - %2").arg(from).arg(to)};
    return chart;
}

void YtdReport::breakBelow(double maxY)
{
    // Acts only when the cursor is below maxY: the page closes with the disclaimer before the new
    // one starts.
    if (canvas_.yPos() <= maxY)
        return;
    printDisclaimer(canvas_, ctx_, variant_);
    canvas_.newPage();
}

void YtdReport::placeChart(Chart& chart)
{
    // Two blank lines, then a new page when the chart's top would fall below 6.0 inches; the chart
    // spans 0.5 to 7.5 across and 3.5 down from the top.
    canvas_.newLine();
    canvas_.newLine();
    breakBelow(GraphBreakY);
    const double top = canvas_.yPos();
    printChart(canvas_, chart, 0.5, top, 7.5, top + GraphHeight);
}

void YtdReport::printHistoryGraph(int fileType)
{
    std::unique_ptr<Chart> chart = monthHistoryChart(fileType);
    placeChart(*chart);
    // monthGraphPrinted is what printYtd returns, and monthGraphInSection tells the year graph to
    // start lower.
    monthGraphPrinted = true;
    monthGraphInSection = true;
}

void YtdReport::printYearHistoryGraph(int fileType)
{
    // When a month graph was placed in this section, moves the cursor 4.0 inches down, more than
    // the 3.5 inch chart height; placeChart may then start a new page.
    if (monthGraphInSection)
        canvas_.setYPos(canvas_.yPos() + YearGraphDrop);
    std::unique_ptr<Chart> chart = yearHistoryChart(fileType);
    placeChart(*chart);
}
