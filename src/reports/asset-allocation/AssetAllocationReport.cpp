/*
 * Gathers one person's holdings (or a client's and the chosen dependents') from the stock,
 * annuity, contract sub-account and other-asset tables into the scratch table rTemp, then prints
 * them grouped by investment class with shares of one total, and optionally a pie of those shares.
 * buildTable must run before detailShellBodyAfter: holdingRows fills the contract maps that
 * addExtraInfo reads, and printing reads rTemp, classList and TotalAssets. printIClass appends
 * each class's share to classPercents in classList order, and classChart pairs the two lists by
 * index, so the graph can only follow the categories. printAssetAllocation runs both halves and
 * returns the class names and shares for the Graph Options preview.
 */
#include "reports/asset-allocation/AssetAllocationReport.h"

#include "chart/Chart.h"
#include "chart/ChartTools.h"
#include "chart/SeriesColor.h"
#include "core/Format.h"
#include "core/PageText.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/ScratchTable.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

namespace {

const QString Money = QStringLiteral("\"$\"#,##0.00");
const QString SignedMoney = QStringLiteral("\"$\"#,##0.00;(\"$\"#,##0.00)");
const QString Percent = QStringLiteral("0.00");
const QString AsOfDate = QStringLiteral("m/dd/yyyy");
// Lines per page break for the plain edition; the combined edition uses its own PageBreakRule
// instead.
constexpr int RowBreakLines = 10;
// The column stops used by setIClassTabs and by the width limit on the product type text in
// printIClass.
constexpr double TabProductType = 2.0;
constexpr double TabValue = 4.2;
constexpr double Gutter = 0.05;
constexpr double NumberWidth = 1.25; // from the 7.0 in stop to a quarter inch from the edge
// If the pen is already below this point, printGraph starts a new page for the chart.
constexpr double GraphBreakY = 5.75;

using Kind = AllocationRow::Kind;

// A field the table may lack reads as empty.
QString optionalText(const Query& q, const char* field)
{
    // A negative index means the column is absent, so the optional fields read as empty instead of
    // failing.
    const int i = q.fieldIndex(QString::fromLatin1(field));
    return i < 0 ? QString() : q.text(i);
}

// ":<prefix>1, :<prefix>2, ..." bound to the values, for an IN list.
QString inList(Query& q, const QString& prefix, const QVariantList& values)
{
    // Each value gets its own placeholder and binding: with prefix "D" and values {0, 3, 5} the
    // result is ":D1, :D2, :D3". Every caller passes at least one value: dependentIds is never
    // empty and subAccounts returns early when it found no contract.
    QStringList names;
    for (qsizetype i = 0; i < values.size(); ++i) {
        names << QStringLiteral(":%1%2").arg(prefix).arg(i + 1);
        q.bind(names.last(), values[i]);
    }
    return names.join(QStringLiteral(", "));
}

// Builds a row from a table that holds its own ClientID and DependentID, so hasOwner is set at
// once, unlike sub-account rows.
AllocationRow holdingRow(const Query& q, Kind kind)
{
    AllocationRow r;
    r.kind = kind;
    r.hasOwner = true;
    r.ClientID = int(q.integer("ClientID"));
    r.DependentID = int(q.integer("DependentID"));
    r.Number = q.text("Number");
    r.IClass = optionalText(q, "IClass");
    r.ProductType = q.text("ProductType");
    r.AsOf = q.date("AsOf");
    r.Company = optionalText(q, "Company");
    r.CurrentValue = q.number("CurrentValue");
    // Stock and Annuity keep no owner: the row prints the owner's name.
    r.Owner = optionalText(q, "Owner");
    return r;
}

QList<ScratchTable::Field> tableFields()
{
    using T = ScratchTable::Type;
    return {{"ClientID", T::Integer}, {"DependentID", T::Integer}, {"Number", T::Text},
        {"IClass", T::Text}, {"ProductType", T::Text}, {"AsOf", T::Date}, {"Company", T::Text},
        {"CurrentValue", T::Number}, {"Owner", T::Text}};
}

} // namespace

namespace assetallocation {

QString classDisplayName(const QString& iclass)
{
    if (iclass.isEmpty())
        return QStringLiteral("Unknown");
    if (iclass == OtherAssetsClass)
        return QStringLiteral("Other Assets");
    return pageText(iclass);
}

} // namespace assetallocation

using namespace assetallocation;

// DependentID > 0 leaves out the client itself (DependentID 0); rowid breaks ties between equal
// search names.
QList<int> dependentsInGridOrder(ClientDatabase& db, int clientId)
{
    Query q(db,
        QStringLiteral("SELECT DependentID FROM LClient WHERE ClientID = :P1 AND DependentID > 0 "
                       "ORDER BY SearchName, rowid"));
    q.bind(QStringLiteral("P1"), clientId);
    q.exec();
    QList<int> ids;
    while (q.next())
        ids << int(q.integer(0));
    return ids;
}

void dropAllocationTable(ClientDatabase& db)
{
    ScratchTable::drop(db, ScratchName);
}

AssetAllocationResult printAssetAllocation(
    ReportCanvas& canvas, ReportContext& ctx, const AssetAllocationOptions& options)
{
    requireDatabase(ctx);
    AssetAllocationReport report(canvas, ctx, options);
    report.buildTable();
    report.detailShellBodyAfter();
    AssetAllocationResult result;
    for (const QString& c : report.classList)
        result.classNames << classDisplayName(c);
    result.classPercents = report.classPercents;
    return result;
}

AssetAllocationReport::AssetAllocationReport(
    ReportCanvas& canvas, ReportContext& ctx, const AssetAllocationOptions& options)
    : ClientReportBase(canvas, ctx, options)
    , variant_(
          options.combined ? furniture::CombinedAssetAllocation() : furniture::AssetAllocation())
{
}

// ---- the holdings table -------------------------------------------------------

QList<int> AssetAllocationReport::dependentIds() const
{
    // The plain edition reports only the one person. The combined edition starts with 0, the
    // client, then adds each positive, not yet listed dependent: {3, 0, 3, 5} gives {0, 3, 5}.
    if (!opt_.combined)
        return {opt_.client.DependentID};
    QList<int> ids {0};
    for (int d : opt_.dependents)
        if (d > 0 && !ids.contains(d))
            ids << d;
    return ids;
}

// The person (or the client and the chosen dependents), and for the combined
// edition only active holdings.
QString AssetAllocationReport::personFilter(Query& q, bool active) const
{
    // Binds :C, :D1... and possibly :S on q, so the returned SQL must be used in that same query.
    q.bind(QStringLiteral("C"), opt_.client.ClientID);
    QVariantList deps;
    for (int d : dependentIds())
        deps << d;
    QString sql = QStringLiteral("ClientID = :C AND DependentID IN (%1)").arg(inList(q, "D", deps));
    // Only the combined edition filters on Status = "A"; other assets pass active = false and are
    // never filtered by status.
    if (active && opt_.combined) {
        q.bind(QStringLiteral("S"), QStringLiteral("A"));
        sql += QStringLiteral(" AND Status = :S");
    }
    return sql;
}

QList<AllocationRow> AssetAllocationReport::holdingRows()
{
    // The maps are cleared so that a second run does not keep the previous person's contracts for
    // addExtraInfo.
    vannContracts_.clear();
    vlifeContracts_.clear();
    QList<AllocationRow> funds, fixed, vann, vlife, others;
    // Only holdings with a positive value are kept, in stored order.
    const auto valued = [this](const QString& table, Kind kind, QList<AllocationRow>& out) {
        Query q(db_);
        q.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 AND CurrentValue IS NOT NULL "
                                "AND CurrentValue > 0 ORDER BY rowid")
                     .arg(table, personFilter(q, true)));
        q.exec();
        while (q.next())
            out << holdingRow(q, kind);
    };
    // Contracts, then their sub-accounts; a person without contracts gets none.
    const auto subAccounts = [this](const QString& contracts, const QString& table, Kind kind,
                                 QHash<QString, AllocationRow>& found, QList<AllocationRow>& out) {
        Query c(db_);
        c.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY rowid")
                     .arg(contracts, personFilter(c, true)));
        c.exec();
        QVariantList numbers;
        while (c.next()) {
            AllocationRow contract;
            contract.kind = kind;
            contract.hasOwner = true;
            contract.ClientID = int(c.integer("ClientID"));
            contract.DependentID = int(c.integer("DependentID"));
            contract.Number = c.text("Number");
            contract.Company = optionalText(c, "Company");
            // The first contract with a given number is kept; a repeated number is neither stored
            // again nor added to the IN list twice.
            if (!found.contains(contract.Number)) {
                found.insert(contract.Number, contract);
                numbers << contract.Number;
            }
        }
        if (numbers.isEmpty())
            return;
        Query q(db_);
        // Sub-accounts are found by contract number alone and get no owner here; addExtraInfo
        // supplies ClientID, DependentID and Company from the matching contract.
        q.setSql(QStringLiteral("SELECT * FROM %1 WHERE CurrentValue IS NOT NULL "
                                "AND CurrentValue > 0 AND Number IN (%2) ORDER BY rowid")
                     .arg(table, inList(q, "N", numbers)));
        q.exec();
        while (q.next()) {
            AllocationRow r;
            r.kind = kind;
            r.Number = q.text("Number");
            r.IClass = optionalText(q, "IClass"); // agencies' tables may have it
            r.ProductType = q.text("ProductType");
            r.AsOf = q.date("AsOf");
            r.CurrentValue = q.number("CurrentValue");
            out << r;
        }
    };

    if (opt_.stocks)
        valued(QStringLiteral("Stock"), Kind::Fund, funds);
    if (opt_.vann)
        subAccounts(QStringLiteral("Vann"), QStringLiteral("VannSA"), Kind::VariableAnnuity,
            vannContracts_, vann);
    if (opt_.fann) {
        valued(QStringLiteral("Annuity"), Kind::FixedAnnuity, fixed);
        for (AllocationRow& r : fixed)
            r.IClass = FixedAnnuitiesClass; // the stored class is never used
    }
    if (opt_.vlife)
        subAccounts(QStringLiteral("VLife"), QStringLiteral("VLifeSA"), Kind::VariableLife,
            vlifeContracts_, vlife);
    if (opt_.oassets) {
        Query q(db_);
        // An asset is kept only when its value exceeds what is owed, or nothing is owed and its
        // value is positive: value 100 and owed 120 is left out. CurrentValue itself, not the
        // difference, becomes the row's value.
        q.setSql(QStringLiteral("SELECT * FROM OAssets WHERE %1 AND ((CurrentValue > AmountOwed) "
                                "OR (AmountOwed IS NULL AND CurrentValue > 0)) ORDER BY rowid")
                     .arg(personFilter(q, false)));
        q.exec();
        while (q.next()) {
            AllocationRow r;
            r.kind = Kind::OtherAsset;
            r.hasOwner = true;
            r.ClientID = int(q.integer("ClientID"));
            r.DependentID = int(q.integer("DependentID"));
            r.Number = q.text("Number");
            r.ProductType = q.text("AssetType");
            r.AsOf = q.date("AsOf");
            r.CurrentValue = q.number("CurrentValue");
            r.Owner = q.text("Ownership");
            // All other assets share one class, displayed by classDisplayName as "Other Assets".
            r.IClass = OtherAssetsClass;
            others << r;
        }
    }
    // The table's order: fixed annuities first.
    return fixed + funds + vann + vlife + others;
}

void AssetAllocationReport::addExtraInfo(QList<AllocationRow>& rows)
{
    // Only sub-account rows reach the lookup, since every other row already has hasOwner set; any
    // kind other than VariableLife uses the variable annuity contracts.
    for (AllocationRow& r : rows) {
        if (r.hasOwner)
            continue;
        // By number within the person's own contracts of the row's kind: a
        // number alone may also name another client's contract of the other kind.
        const QHash<QString, AllocationRow>& contracts
            = r.kind == Kind::VariableLife ? vlifeContracts_ : vannContracts_;
        const auto it = contracts.constFind(r.Number);
        // A row whose number matches none of the person's contracts stays without an owner and is
        // stored with a null ClientID.
        if (it == contracts.cend())
            continue;
        r.hasOwner = true;
        r.ClientID = it->ClientID;
        r.DependentID = it->DependentID;
        r.Company = it->Company;
    }
}

void AssetAllocationReport::buildReportTable(const QList<AllocationRow>& rows)
{
    // The table is written under ScratchName, which the queries below and in printIClass read back
    // as rTemp; rows go in the order of the list, so rowid keeps holdingRows' order.
    ScratchTable table(db_, ScratchName, tableFields());
    for (const AllocationRow& r : rows)
        table.append({r.hasOwner ? QVariant(r.ClientID) : QVariant(),
            r.hasOwner ? QVariant(r.DependentID) : QVariant(), r.Number, r.IClass, r.ProductType,
            r.AsOf.isValid() ? QVariant(r.AsOf) : QVariant(), r.Company, r.CurrentValue, r.Owner});
}

void AssetAllocationReport::buildIClassList()
{
    classList.clear();
    // IFNULL merges a null and an empty class into the one empty class, shown as "Unknown". Since
    // rows come sorted by class, keeping each class the first time it appears gives a
    // duplicate-free ascending list.
    Query q(db_,
        QStringLiteral("SELECT IFNULL(IClass, '') FROM rTemp ORDER BY IClass, Company, "
                       "ProductType ASC"));
    q.exec();
    QSet<QString> seen;
    while (q.next()) {
        const QString c = q.text(0);
        if (!seen.contains(c)) {
            seen.insert(c);
            classList << c;
        }
    }
}

double AssetAllocationReport::calcTotalAssets()
{
    // SQLite's TOTAL returns 0.0 on an empty table rather than NULL, so an empty report has a zero
    // total.
    Query q(db_, QStringLiteral("SELECT TOTAL(CurrentValue) FROM rTemp"));
    q.exec();
    return q.next() ? q.number(0) : 0.0;
}

double AssetAllocationReport::calcAllocation(double value) const
{
    // Without a total there are no shares (rather than an infinite one).
    return TotalAssets == 0 ? 0.0 : value / TotalAssets * 100.0;
}

void AssetAllocationReport::buildTable()
{
    // Order matters: holdingRows fills the contract maps addExtraInfo reads, and rTemp must exist
    // before the class list and the total are read from it.
    classList.clear();
    classPercents.clear();
    QList<AllocationRow> rows = holdingRows();
    addExtraInfo(rows);
    buildReportTable(rows);
    buildIClassList();
    TotalAssets = calcTotalAssets();
}

// ---- printing -------------------------------------------------------------------

void AssetAllocationReport::detailShellBodyAfter()
{
    ReportStatus* status = ctx_.status;
    if (status) {
        status->setProgressMin(0);
        // Four progress steps: header, broker information, categories, and graph with disclaimer.
        status->setProgressMax(4);
        status->setStatusInfo(QStringLiteral("Please Wait..."));
    }
    const auto step = [status] {
        if (status)
            status->addProgress(1);
    };
    if (opt_.combined) {
        canvas_.setMarginTop(0.5);
        canvas_.setMarginBottom(0.5);
    }
    // printIClass appends to classPercents, so it is emptied first or a second print would double
    // the list classChart reads.
    classPercents.clear();
    printReportHeader();
    step();
    printBrokerInfo();
    step();
    printCategories();
    step();
    // The graph comes after the categories because classChart reads the shares that printIClass
    // collects.
    if (opt_.showGraph)
        printGraph();
    printDisclaimer(true);
    step();
}

void AssetAllocationReport::printReportHeader()
{
    // The loaders keep TABs and line breaks out of the fields.
    const ClientInfo person
        = loadClient(db_, opt_.client.ClientID, opt_.combined ? 0 : opt_.client.DependentID);
    QStringList dependents;
    if (opt_.combined) {
        // Walks the grid order and keeps only the chosen dependents, so the order of
        // opt_.dependents does not affect the printed order.
        for (int d : dependentsInGridOrder(db_, opt_.client.ClientID))
            if (opt_.dependents.contains(d))
                dependents << clientDisplayName(loadClient(db_, opt_.client.ClientID, d));
    }
    ::printReportHeader(canvas_, ctx_, variant_, person, {}, dependents);
}

void AssetAllocationReport::printBrokerInfo()
{
    const ClientInfo person
        = loadClient(db_, opt_.client.ClientID, opt_.combined ? 0 : opt_.client.DependentID);
    ::printBrokerInfo(canvas_, ctx_, variant_, loadBroker(db_), loadAgent(db_, person.AgentName));
}

void AssetAllocationReport::setIClassTabs()
{
    canvas_.clearTabs();
    canvas_.tabJustify(Justify::None);
    canvas_.setTab(0.5, Justify::Left);
    canvas_.setTab(TabProductType, Justify::Left);
    canvas_.setTab(TabValue, Justify::Right);
    // The stops after TabValue are, in order, As Of (right at 5.0), Allocation (right at 5.8),
    // Owner (left at 6.0) and Account # (left at 7.0); the first tab of each line reaches the
    // company at 0.5.
    canvas_.setTab(5.0, Justify::Right);
    canvas_.setTab(5.8, Justify::Right);
    canvas_.setTab(6.0, Justify::Left);
    canvas_.setTab(7.0, Justify::Left);
}

void AssetAllocationReport::printIClassHeader()
{
    setIClassTabs();
    ctx_.assignFont(canvas_, RoleName::BodyHeader);
    canvas_.print(
        QStringLiteral("\t\tProduct Type\tCurrent Value\tAs Of\tAllocation\tOwner\tAccount #"));
}

bool AssetAllocationReport::checkForNewPage(int extraLines, bool headings)
{
    // The callback runs when a break happens: with headings it reprints the column header and
    // resets the styles that header set, otherwise it only restores the tabs. The return value
    // tells whether a break occurred.
    const PageBreakRule rule
        = opt_.combined ? pagebreak::CombinedAssetAllocation() : PageBreakRule {RowBreakLines};
    return ::checkForNewPage(canvas_, ctx_, variant_, rule, extraLines, [&](ReportCanvas& c) {
        if (!headings) {
            setIClassTabs();
            return;
        }
        printIClassHeader();
        c.newLine();
        c.setBold(false);
        c.setItalic(false);
        c.setUnderline(false);
    });
}

void AssetAllocationReport::printCategories()
{
    canvas_.newLine();
    canvas_.newLine();
    canvas_.newLine();
    printIClassHeader();
    for (const QString& c : classList)
        printIClass(c);
    // In the plain edition the total is printed as "Total:" at the first stop, the amount in the
    // value column and a fixed "100%" in the allocation column, whatever the class shares add up
    // to.
    if (opt_.combined)
        checkForNewPage(4, false);
    else
        checkForNewPage(0, true);
    canvas_.newLine();
    canvas_.newLine();
    canvas_.newLine();
    canvas_.setFont(QStringLiteral("Arial"), 12);
    canvas_.setBold(true);
    canvas_.print(QStringLiteral("\tTotal:\t\t") + formatNumber(Money, TotalAssets)
        + QStringLiteral("\t\t100%"));
}

QString AssetAllocationReport::getOwnerName(int clientId, int dependentId)
{
    // Names are cached per (ClientID, DependentID), including the empty name for a person who is
    // not found, so each person is queried once per report.
    const QPair<int, int> key {clientId, dependentId};
    const auto cached = ownerNames_.constFind(key);
    if (cached != ownerNames_.cend())
        return *cached;
    Query q(db_,
        QStringLiteral("SELECT FirstName, LastName, MI from LClient WHERE ClientID = :P1 "
                       "AND DependentID = :P2"));
    q.bind(QStringLiteral("P1"), clientId);
    q.bind(QStringLiteral("P2"), dependentId);
    q.exec();
    QString name;
    if (q.next()) {
        const QString first = q.text(0), last = q.text(1), mi = q.text(2);
        // First name, middle initial and last name, each present part followed by a space: "Ann",
        // "B", "Lee" gives "Ann B Lee".
        if (!first.isEmpty())
            name += first + u' ';
        if (!mi.isEmpty())
            name += mi + u' ';
        name += last;
    }
    name = pageText(name);
    ownerNames_.insert(key, name);
    return name;
}

void AssetAllocationReport::printIClass(const QString& iclass)
{
    if (opt_.combined)
        checkForNewPage(3, false);
    ctx_.assignFont(canvas_, RoleName::BodyHeader);
    canvas_.newLine();
    canvas_.print(u'\t' + classDisplayName(iclass));
    canvas_.setBold(false);
    canvas_.setItalic(false);
    canvas_.setUnderline(false);
    canvas_.newLine();
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::Body);

    Query q(
        db_, QStringLiteral("SELECT * FROM rTemp WHERE IFNULL(IClass, '') = :P1 ORDER BY rowid"));
    q.bind(QStringLiteral("P1"), iclass);
    q.exec();
    double shareSum = 0, valueSum = 0;
    while (q.next()) {
        // Checked per row, so a cancel takes effect between rows.
        checkCancel();
        const double value = q.number("CurrentValue");
        QString share = QStringLiteral("0%");
        // Rows with a zero or negative value print "0%" and are left out of both the class value
        // and the class share.
        if (value > 0) {
            const double s = calcAllocation(value);
            share = formatNumber(Percent, s) + u'%';
            shareSum += s;
            valueSum += value;
        }
        QString owner = pageText(q.text("Owner"));
        // The stored owner text wins; only rows with a known ClientID fall back to the name looked
        // up from LClient.
        if (owner.isEmpty() && !q.isEmpty("ClientID"))
            owner = getOwnerName(int(q.integer("ClientID")), int(q.integer("DependentID")));
        const QDate asOf = q.date("AsOf");
        const QString amount = formatNumber(SignedMoney, value);
        // The texts keep a small gap to the next column: a long product type
        // gives way to a large amount, which is never cut.
        const double typeWidth
            = std::min(1.5, TabValue - canvas_.textWidth(amount) - TabProductType) - Gutter;
        canvas_.print(u'\t' + canvas_.fitText(pageText(q.text("Company")), 1.5 - Gutter) + u'\t'
            + canvas_.fitText(pageText(q.text("ProductType")), typeWidth) + u'\t' + amount + u'\t'
            + (asOf.isValid() ? formatDate(AsOfDate, asOf) : QStringLiteral("N/A")) + u'\t' + share
            + u'\t' + canvas_.fitText(owner, 0.9));
        canvas_.printTabUncut(pageText(q.text("Number")), NumberWidth);
        canvas_.newLine();
        // The combined edition checks too, so that a long class cannot run
        // past the foot of the page.
        if (opt_.combined)
            checkForNewPage(1, true);
        else
            checkForNewPage(0, true);
    }
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    // Checked before the line rather than inside it, so that the class
    // total and its percentage stay together in their columns.
    if (opt_.combined && checkForNewPage(1, true))
        ctx_.assignFont(canvas_, RoleName::Totals);
    // Three tabs put the class value in the value column; two more put its share under Allocation.
    canvas_.print(QStringLiteral("\t\t\t") + formatNumber(Money, valueSum) + QStringLiteral("\t\t")
        + formatNumber(Percent, calcAllocation(valueSum)) + u'%');
    // Kept unrounded as the sum of the row shares, as the text classChart parses; its index
    // matches the class's index in classList.
    classPercents << formatNumber(Percent, shareSum);
    setIClassTabs();
}

void AssetAllocationReport::printDisclaimer(bool fill)
{
    ::printDisclaimer(canvas_, ctx_, variant_, fill);
    // In the combined edition the class tabs are restored after the disclaimer.
    if (opt_.combined)
        setIClassTabs();
}

std::unique_ptr<Chart> AssetAllocationReport::classChart() const
{
    // Each series gets one point per class with a positive share; the colour is chosen by the
    // class index rather than the point index, so skipping a class leaves the colours of the
    // others unchanged.
    std::unique_ptr<Chart> chart = createClassChart();
    applyGraphOptions(*chart, opt_.graph);
    for (int i = 0; i < classList.size(); ++i) {
        const QString text = classPercents.value(i);
        bool ok = false;
        // Parsed with the C locale, so a text that does not parse as a number is skipped like a
        // zero share.
        const double percent = QLocale::c().toDouble(text, &ok);
        if (!ok || percent <= 0)
            continue; // the later classes keep their colours
        const QString& c = classList[i];
        const QString label = c == OtherAssetsClass
            ? QStringLiteral("Other Assets (%1%)").arg(text)
            : QStringLiteral("%1(%2%)").arg(classDisplayName(c), text);
        for (int s = 0; s < chart->seriesCount(); ++s)
            chart->series(s).addPoint(percent, label, seriesColor(i));
    }
    return chart;
}

void AssetAllocationReport::printGraph()
{
    // Below GraphBreakY there is too little room: the page gets its disclaimer and the chart goes
    // on the next page.
    if (canvas_.yPos() > GraphBreakY) {
        printDisclaimer(true);
        canvas_.newPage();
    }
    canvas_.newLine();
    canvas_.newLine();
    std::unique_ptr<Chart> chart = classChart();
    const double top = canvas_.yPos();
    // The chart spans 1.0 to 7.5 across, and its height is the one the chart needs for 6.5, that
    // span's width.
    printChart(canvas_, *chart, 1.0, top, 7.5, top + chartHeightForWidth(*chart, 6.5));
}
