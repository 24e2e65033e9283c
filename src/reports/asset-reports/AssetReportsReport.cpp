/*
 * Builds and prints the asset reports for one client. buildReportData copies each category's
 * holdings for the client, and for any chosen dependents, into a scratch table per category, and
 * sums their values into AssetTotals. printAssetReports then reads those scratch tables back and
 * prints, in one of three styles, the client block, the dependents, a section for each category
 * the options print, and the grand total with a disclaimer. The scratch tables are shared by name
 * between building, printing and dropAssetScratchTables, so printing needs a build first. During
 * printing the canvas's saved tab sets 1 to 4 and the row_ and cellIndex_ members carry layout
 * state from one step to the next.
 */
#include "reports/asset-reports/AssetReportsReport.h"

#include "core/Format.h"
#include "core/IraTypeName.h"
#include "data/ClientDatabase.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "data/ScratchTable.h"
#include "output/DetailShell.h"
#include "output/Furniture.h"

#include <algorithm>
#include <vector>

using Cat = AssetCategory;

namespace {

using Field = ScratchTable::Field;
using FT = ScratchTable::Type;

// Point size; wholeCell shrinks in 0.5-point steps and stops at this floor.
constexpr double kMinFontSize = 6.0; // an identifier shrinks no further

// Database text never acts as a tab or a line break on the page.
QString pageText(QString text)
{
    // Tabs and line breaks would move the cursor to another stop or line, and control characters
    // have no glyph, so each becomes a space and the text keeps its length.
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r' || c.category() == QChar::Other_Control)
            c = u' ';
    return text;
}

QString money(double value)
{
    // Every amount on the page, including subtotals and the grand total, goes through the one
    // shared pattern.
    return formatNumber(assetreports::MoneyPattern, value);
}

QString dateText(const QDate& date)
{
    // An invalid date, which is what a null field gives, prints as an empty cell instead of a
    // placeholder date.
    return date.isValid() ? shortDate(date) : QString();
}

// A field the table may not have reads as empty.
QVariant fieldValue(const Query& q, const QString& name)
{
    // fieldIndex below zero means the row has no such column. Categories differ in their columns,
    // so one reading path can serve every table.
    const int i = q.fieldIndex(name);
    if (i < 0 || q.isEmpty(i))
        return {};
    return q.value(i);
}
QString fieldText(const Query& q, const QString& name)
{
    const int i = q.fieldIndex(name);
    // A missing column reads as empty text. Policies and other assets have no IRAType column, for
    // example, so their iraType stays empty.
    return i < 0 ? QString() : q.text(i);
}
QVariant fieldDate(const Query& q, const QString& name)
{
    // A missing column or an invalid date both give a null QVariant, which the scratch table
    // stores as an empty date.
    const int i = q.fieldIndex(name);
    if (i < 0)
        return {};
    const QDate d = q.date(i);
    return d.isValid() ? QVariant(d) : QVariant();
}
double fieldNumber(const Query& q, const QString& name)
{
    const int i = q.fieldIndex(name);
    // A missing column counts as zero, so it adds nothing to a category sum.
    return i < 0 ? 0.0 : q.number(i);
}

Field text(const char* name)
{
    // The helpers below turn a column name and type into a scratch-table field, which keeps the
    // field lists short.
    return {QString::fromLatin1(name), FT::Text};
}
Field integer(const char* name)
{
    return {QString::fromLatin1(name), FT::Integer};
}
Field number(const char* name)
{
    return {QString::fromLatin1(name), FT::Number};
}
Field date(const char* name)
{
    return {QString::fromLatin1(name), FT::Date};
}

// The scratch tables' fields, by category.
QList<Field> scratchFields(Cat c)
{
    // The order of each list is the order of the values that buildCategory appends for that
    // category, so the two must change together.
    switch (c) {
    case Cat::Stocks:
    case Cat::FixedAnnuities:
        return {integer("ClientId"), integer("DependentID"), integer("SequenceNo"), text("Company"),
            text("Number"), date("TxDate"), text("Owner"), text("ProductType"),
            number("CurrentValue"), date("AsOf"), text("IRAType")};
    case Cat::Policies:
        return {integer("ClientId"), integer("DependentID"), text("Company"), text("Number"),
            date("IssueDate"), text("ProductType"), number("CurrentValue"), date("AsOf"),
            text("Beneficiary"), text("PlanName"), number("AnnualPremium"), text("Owner")};
    case Cat::VariableAnnuities:
        return {integer("ClientId"), integer("DependentID"), text("Company"), text("Number"),
            date("AcctOpen"), text("Owner"), text("ProductType"), number("CurrentValue"),
            date("AsOf"), text("IRAType")};
    case Cat::VariableLife:
        return {integer("ClientId"), integer("DependentID"), text("Company"), text("Number"),
            date("IssueDate"), text("Owner"), text("ProductType"), number("CurrentValue"),
            date("AsOf")};
    case Cat::OtherAssets:
        // Other assets fall through to the list after the switch. That list is also what any value
        // outside the enum gets.
        break;
    }
    return {integer("ClientId"), integer("DependentID"), text("Number"), date("DateAcquired"),
        text("BankName"), text("Ownership"), text("AssetType"), number("CurrentValue"),
        date("AsOf")};
}

QString sourceTable(Cat c)
{
    // Indexed by the category's integer value, so this array must follow the order of
    // AssetCategory.
    static const char* names[] = {"Stock", "Annuity", "Policy", "Vann", "VLife", "OAssets"};
    return QString::fromLatin1(names[int(c)]);
}

// "... WHERE ClientID = :client AND (DependentID = 0 OR DependentID IN (:D1, ...))",
// every value bound.
QString holderCondition(Query& q, const AssetReportsOptions& o, const QString& alias)
{
    // The client is always bound. With no dependents chosen, only the client's own rows match
    // (DependentID 0).
    q.bind(QStringLiteral("client"), o.clientId);
    const QString col = alias.isEmpty() ? QString() : alias + u'.';
    QString sql = QStringLiteral("%1ClientID = :client AND ").arg(col);
    if (!o.withDependents())
        return sql + QStringLiteral("%1DependentID = 0").arg(col);
    QStringList marks;
    // Each dependent gets its own placeholder. With dependents {3, 5} and alias "h" the result is
    // "h.ClientID = :client AND (h.DependentID = 0 OR h.DependentID IN (:D1, :D2))".
    for (qsizetype i = 0; i < o.dependents.size(); ++i) {
        marks << QStringLiteral(":D%1").arg(i + 1);
        q.bind(marks.last(), o.dependents[i]);
    }
    return sql
        + QStringLiteral("(%1DependentID = 0 OR %1DependentID IN (%2))")
              .arg(col, marks.join(QStringLiteral(", ")));
}

// Stop positions, justification and widths of one tab set.
struct Stop {
    // Position and width share the page's units; 'width' is what wholeCell compares text against.
    double position;
    Justify justify;
    double width;
};
using StopSet = std::vector<Stop>;

constexpr Justify L = Justify::Left;
constexpr Justify R = Justify::Right;
constexpr Justify C = Justify::Center;

// Each style has two sets. The set ending in 1 begins with a narrow DID stop at 0.5 and is used
// when dependents print. The set ending in 4 leaves that stop out. setCategoryTabs saves them as
// tab sets 1 and 4.
const StopSet& categoryStops(AssetReportStyle style, bool withDependents)
{
    // The Combined style has six stops with dependents: DID, company, product type, owner, value
    // and as-of.
    static const StopSet combined1 = {
        {0.5, L, 0.3}, {0.9, L, 1.7}, {2.7, L, 1.7}, {4.5, L, 1.7}, {6.3, R, 1.0}, {7.3, R, 0.7}};
    static const StopSet combined4
        = {{0.9, L, 1.7}, {2.7, L, 1.7}, {4.5, L, 1.7}, {6.3, R, 1.0}, {7.3, R, 0.7}};
    static const StopSet detailed1 = {{0.5, L, 0.3}, {0.9, L, 1.7}, {2.7, L, 1.2}, {4.0, L, 1.7},
        {5.8, L, 1.7}, {7.6, R, 0.8}, {8.5, R, 1.0}, {9.6, R, 0.8}};
    static const StopSet detailed4 = {{0.5, L, 1.7}, {2.7, L, 1.2}, {4.0, L, 1.7}, {5.8, L, 1.7},
        {7.6, R, 0.8}, {8.5, R, 1.0}, {9.6, R, 0.8}};
    static const StopSet performance1 = {{0.5, L, 0.3}, {0.9, L, 1.7}, {2.7, L, 1.2}, {4.0, L, 1.2},
        {5.3, R, 0.8}, {6.2, R, 1.2}, {7.5, R, 0.8}, {8.4, R, 1.2}};
    static const StopSet performance4 = {{0.9, L, 1.7}, {2.7, L, 1.2}, {4.0, L, 1.2}, {5.3, R, 0.8},
        {6.2, R, 1.2}, {7.5, R, 0.8}, {8.4, R, 1.2}};
    // The order of each set matters: printCategoryRow advances cellIndex_ once per cell, and
    // wholeCell reads the width of the stop at that index.
    switch (style) {
    case AssetReportStyle::CombinedAsset:
        return withDependents ? combined1 : combined4;
    case AssetReportStyle::DetailedInvestment:
        return withDependents ? detailed1 : detailed4;
    case AssetReportStyle::InvestmentPerformance:
        break;
    }
    return withDependents ? performance1 : performance4;
}

void setStops(ReportCanvas& canvas, const StopSet& stops)
{
    // Stops are added in list order, so the tab number of each cell follows its position in the
    // list.
    for (const Stop& s : stops)
        canvas.setTab(s.position, s.justify, s.width);
}

// The subtotal's rule under the value column and its two right stops.
struct SubtotalLayout {
    // The rule runs under the value column of the style. 'amount' shares the value stop's position
    // and width, so the subtotal lines up under the values.
    double ruleFrom, ruleTo;
    Stop title, amount;
};

SubtotalLayout subtotalLayout(AssetReportStyle style)
{
    switch (style) {
    case AssetReportStyle::CombinedAsset:
        // The Combined rule runs from 6.3 to 7.3, matching the value stop {6.3, R, 1.0} of
        // combined1 and combined4.
        return {6.3, 7.3, {4.7, R, 1.5}, {6.3, R, 1.0}};
    case AssetReportStyle::DetailedInvestment:
        return {8.5, 9.5, {7.0, R, 1.5}, {8.5, R, 1.0}};
    case AssetReportStyle::InvestmentPerformance:
        break;
    }
    return {6.2, 7.4, {4.7, R, 1.5}, {6.2, R, 1.2}};
}

bool registrationCategory(Cat c)
{
    // Only these three categories have an IRAType column, so only they can show a registration in
    // place of the owner.
    return c == Cat::Stocks || c == Cat::FixedAnnuities || c == Cat::VariableAnnuities;
}

// What the Investment Performance style sums as the invested amount of a row
// of the scratch table t; empty where the category has none.
QString investedSql(Cat c)
{
    // Each subquery is correlated with the scratch row aliased t. Stocks and fixed annuities match
    // on client, dependent and sequence number, while the contract categories match on Number
    // alone.
    switch (c) {
    case Cat::Stocks:
        return QStringLiteral("(SELECT SUM(InitialContribution) FROM SDeposit d WHERE "
                              "d.ClientID = t.ClientId AND d.DependentID = t.DependentID AND "
                              "d.SequenceNo = t.SequenceNo)");
    case Cat::FixedAnnuities:
        return QStringLiteral("(SELECT SUM(Amount) FROM ADeposit d WHERE "
                              "d.ClientID = t.ClientId AND d.DependentID = t.DependentID AND "
                              "d.SequenceNo = t.SequenceNo)");
    case Cat::VariableAnnuities:
        return QStringLiteral("(SELECT SUM(Amount) FROM VannTx d WHERE d.Number = t.Number)");
    case Cat::VariableLife:
        return QStringLiteral("(SELECT SUM(Amount) FROM VLifeTx d WHERE d.Number = t.Number)");
    // Policies and other assets have no invested amount. The empty result tells the caller to add
    // no column and to print a blank cell.
    case Cat::Policies:
    case Cat::OtherAssets:
        break;
    }
    return {};
}

} // namespace

// ---- names --------------------------------------------------------------------

QString assetStyleName(AssetReportStyle style)
{
    // Any value outside the first two styles gets the Investment Performance name.
    switch (style) {
    case AssetReportStyle::CombinedAsset:
        return QStringLiteral("Combined Asset");
    case AssetReportStyle::DetailedInvestment:
        return QStringLiteral("Detailed Investment");
    case AssetReportStyle::InvestmentPerformance:
        break;
    }
    return QStringLiteral("Investment Performance");
}

Orientation assetStyleOrientation(AssetReportStyle style)
{
    // The Detailed and Performance stop sets reach past 10 units (for example 9.6 + 0.8), so those
    // styles print landscape.
    return style == AssetReportStyle::CombinedAsset ? Orientation::Portrait
                                                    : Orientation::Landscape;
}

namespace assetreports {

QString categoryTitle(AssetCategory c)
{
    // Indexed like sourceTable, so the order must follow the enum.
    static const char* titles[] = {"MUTUAL FUNDS:", "FIXED ANNUITIES:", "POLICIES:",
        "VARIABLE ANNUITIES:", "VARIABLE LIFE:", "OTHER ASSETS:"};
    return QString::fromLatin1(titles[int(c)]);
}

QString subtotalTitle(AssetCategory c)
{
    static const char* titles[]
        = {"Mutual Fund Subtotal:", "Fixed Annuities Subtotal:", "Policies Subtotal:",
            "Variable Annuities Subtotal:", "Variable Life Subtotal:", "Other Assets Subtotal:"};
    return QString::fromLatin1(titles[int(c)]);
}

QString scratchTableName(AssetCategory c)
{
    // The same names serve buildCategory, readRows (under the scratch schema) and
    // dropAssetScratchTables.
    static const char* names[] = {"sTemp", "annTemp", "pTemp", "vTemp", "vlTemp", "OTemp"};
    return QString::fromLatin1(names[int(c)]);
}

} // namespace assetreports

// ---- preparing the data ---------------------------------------------------------

namespace {

// Copies one category's holdings into its scratch table; answers the sum of
// the values copied.
double buildCategory(ClientDatabase& db, const AssetReportsOptions& o, Cat c)
{
    // The table is created with the category's fields. Each append below must give values in that
    // field order.
    ScratchTable table(db, assetreports::scratchTableName(c), scratchFields(c));
    Query q(db);
    // Variable annuities and variable life keep their values on separate sub-account rows, so
    // their value and as-of date are read through subqueries.
    const bool contracts = c == Cat::VariableAnnuities || c == Cat::VariableLife;
    QString columns = QStringLiteral("h.*");
    if (contracts) {
        // A contract's value is the sum of its sub-accounts; its as-of date
        // that of the last sub-account row. One statement, not one per contract.
        const QString sa
            = c == Cat::VariableAnnuities ? QStringLiteral("VannSA") : QStringLiteral("VLifeSA");
        // The as-of subquery takes the sub-account row with the highest rowid. A contract with no
        // sub-accounts gets NULL for both columns.
        columns += QStringLiteral(", (SELECT SUM(sa.CurrentValue) FROM %1 sa "
                                  "WHERE sa.Number = h.Number) AS merivaneSubValue"
                                  ", (SELECT sa.AsOf FROM %1 sa WHERE sa.Number = h.Number "
                                  "ORDER BY sa.rowid DESC LIMIT 1) AS merivaneSubAsOf")
                       .arg(sa);
    }
    // Binds :client and any :Dn on q before setSql is called; the SQL text here holds only
    // placeholders.
    const QString where = holderCondition(q, o, QStringLiteral("h"));
    q.setSql(QStringLiteral("SELECT %1 FROM %2 h WHERE %3 ORDER BY h.rowid")
                 .arg(columns, sourceTable(c), where));
    q.exec();
    double sum = 0;
    // Rows are appended in source rowid order, and readRows later reads them back in that order.
    while (q.next()) {
        const QVariant client = fieldValue(q, QStringLiteral("ClientID"));
        const QVariant dependent = fieldValue(q, QStringLiteral("DependentID"));
        const QVariant company = fieldText(q, QStringLiteral("Company"));
        const QVariant num = fieldText(q, QStringLiteral("Number"));
        const QVariant owner = fieldText(q, QStringLiteral("Owner"));
        const QVariant productType = fieldText(q, QStringLiteral("ProductType"));
        const QVariant asOf = fieldDate(q, QStringLiteral("AsOf"));
        // The stored code is trimmed and mapped to its display name before storing, so readRows
        // and printing see only the name.
        const QVariant ira = iraTypeName(fieldText(q, QStringLiteral("IRAType")).trimmed());
        // This is the value that gets summed. The contract cases replace it with the sub-account
        // sum, so the category total matches the values stored.
        double value = fieldNumber(q, QStringLiteral("CurrentValue"));
        switch (c) {
        case Cat::Stocks:
        case Cat::FixedAnnuities:
            table.append({client, dependent, fieldValue(q, QStringLiteral("SequenceNo")), company,
                num, fieldDate(q, QStringLiteral("TxDate")), owner, productType, value, asOf, ira});
            break;
        case Cat::Policies:
            table.append(
                {client, dependent, company, num, fieldDate(q, QStringLiteral("IssueDate")),
                    productType, value, asOf, fieldText(q, QStringLiteral("Beneficiary")),
                    fieldText(q, QStringLiteral("PlanName")),
                    fieldNumber(q, QStringLiteral("AnnualPremium")), owner});
            break;
        case Cat::VariableAnnuities:
            // fieldNumber gives 0 when the sub-account sum is NULL, so a contract with no
            // sub-accounts adds nothing.
            value = fieldNumber(q, QStringLiteral("merivaneSubValue"));
            // No sub-account: no as-of date (not the date system's day zero).
            table.append({client, dependent, company, num, fieldDate(q, QStringLiteral("AcctOpen")),
                owner, productType, value, fieldDate(q, QStringLiteral("merivaneSubAsOf")), ira});
            break;
        case Cat::VariableLife:
            value = fieldNumber(q, QStringLiteral("merivaneSubValue"));
            table.append(
                {client, dependent, company, num, fieldDate(q, QStringLiteral("IssueDate")), owner,
                    productType, value, fieldDate(q, QStringLiteral("merivaneSubAsOf"))});
            break;
        case Cat::OtherAssets:
            table.append({client, dependent, num, fieldDate(q, QStringLiteral("DateAcquired")),
                fieldText(q, QStringLiteral("BankName")), fieldText(q, QStringLiteral("Ownership")),
                fieldText(q, QStringLiteral("AssetType")), value, asOf});
            break;
        }
        // Every row counts, including rows of dependents. With values 100, 250.5 and 0 the
        // category sum is 350.5.
        sum += value;
    }
    return sum;
}

} // namespace

AssetTotals buildReportData(ClientDatabase& db, const AssetReportsOptions& options)
{
    // Refreshed first so that the copies reflect the database's current rows.
    db.refresh();
    // Every query of the holdings names the client.
    const ClientDatabase::ClientScope scope(db, qint64(options.clientId));
    AssetTotals totals;
    // Every category is built and counted, whatever the boxes say.
    for (int i = 0; i < AssetCategoryCount; ++i) {
        // The grand total is a running sum of every subtotal, including categories the print
        // options leave out of the report.
        totals.CategorySubtotal[size_t(i)] = buildCategory(db, options, Cat(i));
        totals.AssetGrandTotal += totals.CategorySubtotal[size_t(i)];
    }
    return totals;
}

void dropAssetScratchTables(ClientDatabase& db)
{
    // A failed drop is swallowed per table, so the other tables are still tried.
    for (int i = 0; i < AssetCategoryCount; ++i) {
        try {
            ScratchTable::drop(db, assetreports::scratchTableName(Cat(i)));
        } catch (const DatabaseError&) {
            // in use: it goes next time
        }
    }
}

// ---- page events ------------------------------------------------------------------

void applyAssetJobMargins(ReportCanvas& canvas)
{
    // Units match the stop positions. The left and right margins of 0.5 are also where the
    // header's date and rule begin and end.
    canvas.setMarginTop(1.0);
    canvas.setMarginBottom(0.75);
    canvas.setMarginLeft(0.5);
    canvas.setMarginRight(0.5);
}

void reportSystemPrintHeader(
    ReportCanvas& canvas, const ReportContext& ctx, const AssetReportsOptions& options)
{
    // The header is the first thing on every page, so the margins hold from
    // the first line of the first page on.
    applyAssetJobMargins(canvas);
    // The date, title and page number sit on one line: the date starts at 0.5, the title is
    // centred on the page, and the number ends at width - 0.5.
    const double width = canvas.pageWidth();
    canvas.setFont(QStringLiteral("Arial"), 10);
    canvas.setBold(false);
    canvas.printLeft(formatDate(QStringLiteral("mmmm d, yyyy"), ctx.today), 0.5);
    canvas.setFont(QStringLiteral("Arial"), 14);
    canvas.setBold(true);
    canvas.printCenter(assetStyleName(options.style), width / 2);
    canvas.setFont(QStringLiteral("Arial"), 10);
    canvas.setBold(false);
    canvas.printRight(QStringLiteral("Page %1").arg(canvas.currentPage()), width - 0.5);
    // The rule is drawn just below the current line, between the same two x positions, and two new
    // lines leave a gap before the body.
    const double y = canvas.yPos() + 0.02;
    canvas.moveTo(0.5, y);
    canvas.lineTo(width - 0.5, y);
    canvas.newLine();
    canvas.newLine();
}

void reportSystemPrintFooter(ReportCanvas& canvas)
{
    // Tabs are cleared so that no stop of the body carries into the next page's header.
    canvas.clearTabs();
    canvas.newLine();
}

// ---- the job ----------------------------------------------------------------------

struct AssetReportsReport::Row {
    // Empty for the blank row that categoryShell adds to an empty category.
    QString dependentId; // as printed; empty on the empty row of an empty table
    QString company, number, productType, owner, iraType;
    QDate purchased, asOf;
    // The stored CurrentValue, which for contracts is the sub-account sum.
    double value = 0;
    // Filled only in the Investment Performance style, and only for categories that investedSql
    // covers; 0 otherwise.
    double invested = 0;
};

// totals_ supplies the printed subtotals and grand total; the rows come from the scratch tables.
AssetReportsReport::AssetReportsReport(ReportCanvas& canvas, ReportContext& ctx,
    const AssetReportsOptions& options, const AssetTotals& totals)
    : ClientReportBase(canvas, ctx, options)
    , totals_(totals)
{
}

void printAssetReports(ReportCanvas& canvas, ReportContext& ctx, const AssetReportsOptions& options,
    const AssetTotals& totals)
{
    // requireDatabase runs before *ctx.database is used.
    requireDatabase(ctx);
    // The deposits summed for the holdings are read by client.
    const ClientDatabase::ClientScope scope(*ctx.database, qint64(options.clientId));
    AssetReportsReport report(canvas, ctx, options, totals);
    report.reportSystemPrint();
}

void AssetReportsReport::reportSystemPrint()
{
    // Sections print in this fixed order, and categories follow the enum's order. The total always
    // prints, from totals_, even when no category does.
    clientShell();
    if (opt_.withDependents())
        dependShell();
    for (int i = 0; i < AssetCategoryCount; ++i)
        if (opt_.printed(Cat(i)))
            categoryShell(Cat(i));
    totalShell();
}

bool AssetReportsReport::newPageIfNeeded(int lines)
{
    // It breaks only when fewer than 'lines' remain. With 2 lines left and a request for 4, it
    // starts a new page and returns true so the caller can reprint headings.
    if (canvas_.linesLeft() >= lines)
        return false;
    canvas_.newPage();
    return true;
}

// ---- client block -----------------------------------------------------------------

void AssetReportsReport::clientShell()
{
    // Dependent 0 is the client's own record.
    const ClientInfo client = loadClient(db_, opt_.clientId, 0);
    const BrokerInfo broker = loadBroker(db_);
    const AgentInfo agent = loadAgent(db_, client.AgentName);
    ReportCanvas& c = canvas_;
    c.clearTabs();
    c.setFont(QStringLiteral("Arial"), 10);
    c.setBold(true);
    const double centre = c.pageWidth() / 2;
    // The name and address lines are centred, and Address2 appears only when present. The city
    // line is built as "City, ST 12345".
    QStringList lines = {QStringLiteral("Client ID: %1").arg(client.ClientID),
        clientDisplayName(client), client.Address1};
    if (!client.Address2.isEmpty())
        lines << client.Address2;
    lines << client.City + QStringLiteral(", ") + client.State + u' ' + client.ZipCode;
    for (const QString& line : lines) {
        c.printCenter(pageText(line), centre);
        c.newLine();
    }

    c.clearTabs();
    // Two columns, broker on the left and agent on the right, each 3.75 wide; the values print at
    // stops set 0.2 to the right of the headings.
    c.setTab(0.5, Justify::Left, 3.75, 5);
    c.setTab(6.0, Justify::Left, 3.75, 5);
    c.setFont(QStringLiteral("Arial"), 10);
    c.setBold(true);
    c.print(QStringLiteral("\tBroker:\tAgent Name:"));
    c.newLine();
    c.setBold(false);
    c.clearTabs();
    c.setTab(0.7, Justify::Left, 3.75, 5);
    c.setTab(6.2, Justify::Left, 3.75, 5);
    const auto tab = [](const QString& text) { return u'\t' + pageText(text); };
    c.print(tab(broker.Name));
    c.printLine(tab(agent.Name));
    // Without a contact, the broker's first address line sits beside the agent's phone. With a
    // contact, the contact takes that place and Address1 follows on its own line when present.
    if (broker.Contact.isEmpty()) {
        c.print(tab(broker.Address1));
        c.printLine(tab(agent.Phone1));
    } else {
        c.print(tab(broker.Contact));
        c.printLine(tab(agent.Phone1));
        if (!broker.Address1.isEmpty()) {
            c.print(tab(broker.Address1));
            c.newLine();
        }
    }
    if (!broker.Address2.isEmpty())
        c.printLine(tab(broker.Address2));
    // City, state and zip always print, even when all three are empty.
    c.printLine(tab(broker.City + u' ' + broker.State + u' ' + broker.ZipCode));
    c.print(tab(broker.Phone1));
    c.newLine();
    c.newLine();
}

// ---- dependents -------------------------------------------------------------------

void AssetReportsReport::dependShell()
{
    struct Dependent {
        QString id, name, relationship, ssn, phone, phoneName;
        QDate dob;
    };
    QList<Dependent> rows;
    {
        Query q(db_);
        QStringList marks;
        // Only the selected dependents are read. This runs only when withDependents() holds, and
        // if no placeholders were bound the IN list would be empty.
        q.bind(QStringLiteral("client"), opt_.clientId);
        for (qsizetype i = 0; i < opt_.dependents.size(); ++i) {
            marks << QStringLiteral(":D%1").arg(i + 1);
            q.bind(marks.last(), opt_.dependents[i]);
        }
        q.setSql(QStringLiteral("SELECT * FROM LClient WHERE ClientID = :client "
                                "AND DependentID IN (%1) ORDER BY rowid")
                     .arg(marks.join(QStringLiteral(", "))));
        q.exec();
        while (q.next())
            rows.append({fieldText(q, QStringLiteral("DependentID")),
                fieldText(q, QStringLiteral("SearchName")),
                fieldText(q, QStringLiteral("Relationship")), fieldText(q, QStringLiteral("SSN")),
                fieldText(q, QStringLiteral("PreferredPhone")),
                fieldText(q, QStringLiteral("PreferredPhoneName")),
                fieldDate(q, QStringLiteral("DOB")).toDate()});
    }
    // With no matching record, one blank row still prints under the headings.
    if (rows.isEmpty())
        rows.append(Dependent {}); // the shell prints its first row in any case

    ReportCanvas& c = canvas_;
    qsizetype i = 0;
    DetailShell shell;
    // Two tab sets are built once: set 2 for the headings and set 3 for the rows. Set 3 adds a
    // narrow stop at 5.5 for the phone label before the number at 5.7.
    shell.BodyBefore = [&c](DetailShell&) {
        c.clearTabs();
        setStops(c,
            {{0.5, L, 0.3}, {0.8, L, 2.0}, {2.7, L, 1.9}, {4.2, L, 1.0}, {5.5, L, 1.0},
                {7.0, R, 1.0}});
        c.saveTabs(2);
        c.clearTabs();
        setStops(c,
            {{0.5, C, 0.3}, {0.8, L, 1.8}, {2.7, L, 1.4}, {4.2, L, 1.0}, {5.5, L, 0.3},
                {5.7, L, 1.0}, {7.0, R, 1.0}});
        c.saveTabs(3);
        c.setFont(QStringLiteral("Arial"), 10);
    };
    shell.BodyHeader = [&c](DetailShell&) {
        c.clearTabs();
        c.restoreTabs(2);
        c.setBold(true);
        c.print(QStringLiteral("\tDID\tDependent Name\tRelationship\tSSN\tPhone\tBIRTHDATE"));
        c.newLine();
        c.setBold(false);
    };
    shell.RowPrint = [&](DetailShell&) {
        // Checked before each row so that a cancel stops the report between rows.
        checkCancel();
        // Dependent rows get no new headings after a break.
        newPageIfNeeded(1);
        const Dependent& d = rows[i];
        c.clearTabs();
        c.restoreTabs(3);
        // Each field is preceded by a tab, so each lands on the next stop of set 3, and the DID
        // cell is centred.
        QString line = u'\t' + d.id + u'\t' + pageText(d.name) + u'\t' + pageText(d.relationship)
            + u'\t' + pageText(d.ssn);
        // A phone gets its name's first letter in parentheses, so "Home" gives "(H)". With no
        // phone, an empty tab keeps the later cells on their stops.
        if (!d.phone.isEmpty())
            line += QStringLiteral("\t(") + pageText(d.phoneName.left(1)) + u')';
        else
            line += u'\t';
        line += u'\t' + pageText(d.phone);
        if (d.dob.isValid())
            line += u'\t' + shortDate(d.dob);
        c.print(line);
        c.newLine();
    };
    // The flag is set while rows remain. With 3 rows it is true after rows 0 and 1 and false after
    // row 2.
    shell.RowAfter = [&](DetailShell& s) { s.setRowFlag(++i < rows.size()); };
    shell.BodyFooter = [&c](DetailShell&) { c.newLine(); };
    shell.execute();
}

// ---- categories -------------------------------------------------------------------

void AssetReportsReport::setCategoryTabs()
{
    // Both variants are saved, as sets 1 and 4. printCategoryHeader chooses between them and
    // wholeCell looks widths up in the same stop lists.
    canvas_.clearTabs();
    setStops(canvas_, categoryStops(opt_.style, true));
    canvas_.saveTabs(1);
    canvas_.clearTabs();
    setStops(canvas_, categoryStops(opt_.style, false));
    canvas_.saveTabs(4);
}

QList<AssetReportsReport::Row> AssetReportsReport::readRows(Cat c)
{
    // Invested amounts are read only in the Performance style, and only for categories with a
    // deposit subquery.
    const bool performance = opt_.style == AssetReportStyle::InvestmentPerformance;
    const QString invested = performance ? investedSql(c) : QString();
    // Rows come back in the order buildCategory stored them. The subquery column is added only
    // when there is SQL for it.
    Query q(db_,
        QStringLiteral("SELECT t.*%1 FROM scratch.%2 t ORDER BY t.rowid")
            .arg(invested.isEmpty()
                    ? QString()
                    : QStringLiteral(", ") + invested + QStringLiteral(" AS merivaneInvested"),
                sqlIdent(assetreports::scratchTableName(c))));
    q.exec();
    const bool other = c == Cat::OtherAssets;
    QList<Row> rows;
    while (q.next()) {
        Row r;
        r.dependentId = fieldText(q, QStringLiteral("DependentID"));
        r.number = fieldText(q, QStringLiteral("Number"));
        // Other assets store bank name, asset type and ownership under their own column names.
        // Here they fill the same Row fields as company, product type and owner.
        r.company = fieldText(q, other ? QStringLiteral("BankName") : QStringLiteral("Company"));
        r.productType
            = fieldText(q, other ? QStringLiteral("AssetType") : QStringLiteral("ProductType"));
        r.owner = fieldText(q, other ? QStringLiteral("Ownership") : QStringLiteral("Owner"));
        r.iraType = fieldText(q, QStringLiteral("IRAType"));
        // Indexed by category like the name arrays, giving each category's purchase or acquisition
        // date column.
        static const char* purchase[]
            = {"TxDate", "TxDate", "IssueDate", "AcctOpen", "IssueDate", "DateAcquired"};
        r.purchased = fieldDate(q, QString::fromLatin1(purchase[int(c)])).toDate();
        r.asOf = fieldDate(q, QStringLiteral("AsOf")).toDate();
        r.value = fieldNumber(q, QStringLiteral("CurrentValue"));
        if (!invested.isEmpty())
            r.invested = fieldNumber(q, QStringLiteral("merivaneInvested"));
        rows.append(r);
    }
    return rows;
}

void AssetReportsReport::categoryShell(Cat category)
{
    QList<Row> rows = readRows(category);
    // An empty category still prints its title, headings, one blank row and a 0 subtotal.
    if (rows.isEmpty())
        rows.append(Row {}); // an empty category still prints one empty row
    qsizetype i = 0;
    DetailShell shell;
    shell.BodyBefore = [this](DetailShell&) { setCategoryTabs(); };
    shell.BodyHeader = [this, category](DetailShell&) { printCategoryHeader(category); };
    // Unlike the dependents' rows, a page break inside a category reprints that category's title
    // and headings.
    shell.RowBefore = [this](DetailShell& s) {
        checkCancel();
        if (newPageIfNeeded(1))
            s.reprintBodyHeader();
    };
    shell.RowPrint = [&](DetailShell&) {
        // row_ points into the local list only during this call; printCategoryRow prints the
        // static blank row whenever row_ is null.
        row_ = &rows[i];
        printCategoryRow(category);
        row_ = nullptr;
    };
    shell.RowAfter = [&](DetailShell& s) { s.setRowFlag(++i < rows.size()); };
    shell.BodyFooter = [this, category](DetailShell&) { printCategorySubtotal(category); };
    shell.execute();
}

void AssetReportsReport::printCategoryHeader(Cat category)
{
    ReportCanvas& c = canvas_;
    // Four lines are asked for first, so a page break happens before the title rather than between
    // the title and its headings.
    newPageIfNeeded(4);
    c.setFont(QStringLiteral("Arial"), 12);
    c.setBold(true);
    c.clearTabs();
    c.setTab(0.5, Justify::Left, 2.1);
    c.printLine(u'\t' + assetreports::categoryTitle(category));
    c.setFont(QStringLiteral("Arial"), 10);
    c.clearTabs();
    // With dependents, the DID heading takes the first stop of set 1 and the other headings follow
    // it.
    if (opt_.withDependents()) {
        c.restoreTabs(1);
        c.print(QStringLiteral("\tDID"));
    } else {
        c.restoreTabs(4);
    }
    const bool other = category == Cat::OtherAssets;
    QString headings;
    switch (opt_.style) {
    case AssetReportStyle::CombinedAsset:
        // Combined Other Assets has no company column. The empty tab added below keeps Value and
        // As Of on the same stops as in the other categories, matching the blank cell in
        // printCategoryRow.
        if (!other)
            headings += QStringLiteral("\tCompany");
        headings += other ? QStringLiteral("\tAsset Type") : QStringLiteral("\tProduct Type");
        headings += opt_.registration && registrationCategory(category)
            ? QStringLiteral("\tRegistration")
            : QStringLiteral("\tOwner");
        if (other)
            headings += u'\t';
        headings += QStringLiteral("\tValue\tAs Of");
        break;
    case AssetReportStyle::DetailedInvestment:
        headings += other ? QStringLiteral("\tBank Name") : QStringLiteral("\tCompany");
        headings += QStringLiteral("\tAccount #");
        headings += other ? QStringLiteral("\tAsset Type") : QStringLiteral("\tProduct Type");
        headings += QStringLiteral("\tOwner\tPurchased\tValue\tAs Of");
        break;
    case AssetReportStyle::InvestmentPerformance:
        headings += other ? QStringLiteral("\tAsset Type") : QStringLiteral("\tCompany");
        headings += QStringLiteral("\tAccount #");
        // Other assets get a blank Invested heading. Policies keep the heading although their
        // cells print empty and their gain shows as 0.
        headings += other ? QStringLiteral("\t") : QStringLiteral("\tInvested Amount");
        headings += QStringLiteral("\tPurchased\tValue\tAs Of\tGain/Loss");
        break;
    }
    c.print(headings);
    // The rule under the headings spans the margins, and bold is turned off only after the blank
    // line below it.
    const double y = c.yPos() + 0.05;
    c.moveTo(0.5, y);
    c.lineTo(c.pageWidth() - 0.5, y);
    c.newLine();
    c.newLine();
    c.setBold(false);
}

void AssetReportsReport::fittedCell(const QString& text)
{
    // The text is cleaned of tabs and breaks before printTab places it at the next stop.
    canvas_.printTab(pageText(text));
}

// A cell whose text must never be cut (an account number, an amount): when
// it is wider than its stop it prints in a smaller font, whole.
void AssetReportsReport::wholeCell(const QString& raw)
{
    const QString text = pageText(raw);
    const StopSet& stops = categoryStops(opt_.style, opt_.withDependents());
    // Widths come from the same stop list as the current layout. An index past the list gives 0,
    // and then the text prints as it is.
    const double inner = cellIndex_ < stops.size() ? stops[cellIndex_].width : 0;
    const FontSpec font = canvas_.font();
    if (inner <= 0 || canvas_.textWidth(text) <= inner) {
        canvas_.printTab(text);
        return;
    }
    // The size steps down by 0.5 until the text fits. At 10 points with a 0.8-wide stop, the loop
    // tries 9.5, 9.0 and so on, down to 6.0 at least.
    for (double size = font.size - 0.5; size >= kMinFontSize; size -= 0.5) {
        canvas_.setFontSize(size);
        if (canvas_.textWidth(text) <= inner)
            break;
    }
    // Still too wide at the floor size, the text prints after a plain tab and is not cut.
    if (canvas_.textWidth(text) <= inner)
        canvas_.printTab(text);
    else
        canvas_.print(u'\t' + text); // whole, even where it runs on
    // The saved font is restored so that later cells print at the row's normal size.
    canvas_.assignFont(font);
}

void AssetReportsReport::printCategoryRow(Cat category)
{
    static const Row empty;
    const Row& r = row_ ? *row_ : empty;
    ReportCanvas& c = canvas_;
    const bool other = category == Cat::OtherAssets;
    // Reset for each row, because every cell helper advances it to find its stop width.
    cellIndex_ = 0;
    const auto fitted = [this](const QString& text) {
        fittedCell(text);
        ++cellIndex_;
    };
    const auto whole = [this](const QString& text) {
        wholeCell(text);
        ++cellIndex_;
    };
    const auto plain = [this, &c](const QString& text) {
        c.print(u'\t' + text);
        ++cellIndex_;
    };
    if (opt_.withDependents())
        plain(pageText(r.dependentId));
    switch (opt_.style) {
    case AssetReportStyle::CombinedAsset:
        if (!other) {
            fitted(r.company);
            fitted(r.productType);
            // When registration is on, stocks and both annuity kinds show the IRA type name; every
            // other category shows the owner.
            fitted(opt_.registration && registrationCategory(category) ? r.iraType : r.owner);
        } else {
            fitted(r.productType);
            fitted(r.owner);
            plain(QString());
        }
        plain(money(r.value));
        // A missing as-of date prints nothing at all, not even a tab, because it is the last cell.
        if (r.asOf.isValid())
            plain(dateText(r.asOf));
        break;
    case AssetReportStyle::DetailedInvestment:
        fitted(r.company);
        whole(r.number);
        fitted(r.productType);
        fitted(r.owner);
        fitted(dateText(r.purchased));
        plain(money(r.value));
        if (r.asOf.isValid())
            plain(dateText(r.asOf));
        break;
    case AssetReportStyle::InvestmentPerformance: {
        // sums is false for policies and other assets: their invested cell is blank and their gain
        // prints as 0.
        const bool sums = !investedSql(category).isEmpty();
        fitted(other ? r.productType : r.company);
        whole(r.number);
        if (sums)
            whole(money(r.invested));
        else
            fitted(QString());
        fitted(dateText(r.purchased));
        whole(money(r.value));
        fitted(dateText(r.asOf));
        // The gain is value minus invested: a value of 12,500 and an invested amount of 10,000
        // print as 2,500.
        whole(money(sums ? r.value - r.invested : 0.0));
        break;
    }
    }
    c.newLine();
}

void AssetReportsReport::printCategorySubtotal(Cat category)
{
    ReportCanvas& c = canvas_;
    const SubtotalLayout s = subtotalLayout(opt_.style);
    // Three lines are asked for so that the rule and the subtotal stay together on one page.
    newPageIfNeeded(3);
    const double y = c.yPos() + 0.05;
    c.moveTo(s.ruleFrom, y);
    c.lineTo(s.ruleTo, y);
    c.newLine();
    c.newLine();
    c.clearTabs();
    c.setTab(s.title.position, s.title.justify, s.title.width);
    c.setTab(s.amount.position, s.amount.justify, s.amount.width);
    c.print(u'\t' + assetreports::subtotalTitle(category));
    // The figure comes from buildReportData's totals, which summed the same rows that were stored
    // in the scratch table.
    c.print(u'\t' + money(totals_.CategorySubtotal[size_t(category)]));
    c.newLine();
    c.newLine();
}

// ---- total and disclaimer -------------------------------------------------------------

void AssetReportsReport::totalShell()
{
    ReportCanvas& c = canvas_;
    // Four lines are asked for so that the two blank lines and the total line fit together on one
    // page.
    newPageIfNeeded(4);
    c.clearTabs();
    c.setTab(0.5, Justify::Left);
    c.setBold(true);
    c.newLine();
    c.newLine();
    c.print(QStringLiteral("\tTOTAL ASSETS:     ") + money(totals_.AssetGrandTotal));
    // The y position of the total is recorded before the new line; printDisclaimer uses it to
    // decide whether the disclaimer can move up the same page.
    totalLineY_ = c.yPos();
    c.newLine();
    // The cursor jumps to the last line above the bottom margin, where the disclaimer block
    // begins.
    c.moveToLastLine();
    printDisclaimer();
}

void AssetReportsReport::printDisclaimer()
{
    ReportCanvas& c = canvas_;
    // The block starts on the last line above the bottom margin and runs down
    // into it; it must still end on the paper. Where it would not, it starts
    // higher, and on a new page when the total leaves no room above.
    const int n = int(ctx_.DisclaimerLines.size());
    // The height of one 8-point line at 1.2 spacing, in inches (points / 72).
    const double line8 = 1.2 * 8 / 72.0;
    const double paperEnd = c.pageHeight() - 0.25; // what printers can reach
    const double lastBaseline = c.yPos() + n * line8;
    // With 10 lines (about 1.33) starting at y 10.0 on an 11-inch page, the block would end at
    // 11.33, past 10.75, so it moves up to about 9.42 if that is more than one line below the
    // total; otherwise it goes to a new page.
    if (lastBaseline > paperEnd) {
        const double top = paperEnd - n * line8;
        if (top > totalLineY_ + line8)
            c.setYPos(top);
        else
            c.newPage();
    }
    ::printDisclaimer(c, ctx_, furniture::AssetReportsReport());
}
