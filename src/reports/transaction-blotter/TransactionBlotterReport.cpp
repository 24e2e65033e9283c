/*
 * Lists, prints and exports the transactions of one family (Stocks, Vann or VLife) made by chosen
 * clients within a date range. uniqueClientList finds which clients have transactions in the
 * range, either by looking up their keys or by scanning every client and filtering;
 * clientTransactions then reads one client's rows, optionally limited to type codes prepared by
 * restrictedTypes. TransactionBlotterReport prints a header and then one block per client,
 * reserving blank lines for each block's heading and filling them in afterwards with
 * printHeadingAt. Page breaks are held back in pending_ until a row needs the new page, so no page
 * carries only a heading. exportTransactionBlotter walks the same clients and rows into a
 * TableExport.
 */
#include "reports/transaction-blotter/TransactionBlotterReport.h"

#include "core/Format.h"
#include "core/PageText.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"

namespace {

// The right end of the rule drawn under each column heading, in the same units as the tab stops.
constexpr double PageRight = 11.0;
constexpr double CellWidth = 1.0;
// Company text is cut to this width with fitText so that it stays clear of the next column.
constexpr double CompanyWidth = 1.95; // up to the Product Type column
constexpr double StockProductTypeWidth = 1.35;

// What sets the families apart.
struct FamilySpec {
    QString transactions; // table of transactions
    QString contracts; // contract table (annuities and life)
    QString statusText;
    int pageRuleLines; // the page breaks when fewer lines are left
};

FamilySpec familySpec(TransactionFamily family)
{
    // VLife, and any value outside the enum, falls through to the return after the switch.
    switch (family) {
    case TransactionFamily::Stocks:
        // Stocks has no contract table, so its queries read SDeposit directly and the empty
        // contracts name is never used.
        return {QStringLiteral("SDeposit"), QString(),
            QStringLiteral("Printing stock transactions..."), 7};
    case TransactionFamily::Vann:
        return {QStringLiteral("VannTx"), QStringLiteral("Vann"),
            QStringLiteral("Printing Variable Annuities..."), 4};
    case TransactionFamily::VLife:
        break;
    }
    return {QStringLiteral("VLifeTx"), QStringLiteral("VLife"),
        QStringLiteral("Printing Variable Life"), 4};
}

// A name as compared: letter case and runs of white space (a line break
// shown as spaces) do not count.
QString foldName(const QString& name)
{
    // For example "A  B\nC" and "a b c" both fold to "a b c" and so count as the same name.
    return name.simplified().toCaseFolded();
}

// " AND UPPER(col) IN (:T1, :T2 ...)" with the codes bound; empty for no restriction.
QString typeRestriction(Query& q, const QString& column, const QStringList& types)
{
    // With no codes, nothing is bound and the query keeps every type.
    if (types.isEmpty())
        return {};
    QStringList names;
    // Placeholders are numbered from :T1, and each code is bound trimmed and upper-cased; for
    // {"buy", " Sell"} the clause reads IN (:T1, :T2) with BUY and SELL bound, compared against
    // the trimmed, upper-cased column.
    for (qsizetype i = 0; i < types.size(); ++i) {
        names << QStringLiteral(":T%1").arg(i + 1);
        q.bind(names.last(), types[i].trimmed().toUpper());
    }
    return QStringLiteral("\nAND UPPER(TRIM(%1)) IN (%2)")
        .arg(column, names.join(QStringLiteral(", ")));
}

void bindRange(Query& q, const QDate& from, const QDate& to)
{
    // Both ends of the range are inclusive, since every query tests >= :P1 and <= :P2.
    q.bind(QStringLiteral("P1"), from);
    q.bind(QStringLiteral("P2"), to);
}

} // namespace

QString transactionFamilyName(TransactionFamily family)
{
    // VLife, and any value outside the enum, reaches the return after the switch.
    switch (family) {
    case TransactionFamily::Stocks:
        return QStringLiteral("Stocks / Funds");
    case TransactionFamily::Vann:
        return QStringLiteral("Variable Annuities");
    case TransactionFamily::VLife:
        break;
    }
    return QStringLiteral("Variable Life");
}

// Blanks are dropped and repeats are dropped ignoring case, and the first spelling of each code is
// kept trimmed. If the choice covers every known code, the result is empty, meaning no
// restriction: with known codes {BUY, SELL}, {"buy", "SELL ", "buy"} gives an empty list, while
// {"buy"} gives {"buy"}.
QStringList restrictedTypes(const QStringList& chosen, const QStringList& allCodes)
{
    QStringList codes;
    QSet<QString> seen;
    for (const QString& c : chosen) {
        const QString key = c.trimmed().toUpper();
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        codes << c.trimmed();
    }
    // An empty list of known codes never counts as covered, so the chosen codes are then returned
    // as they are.
    bool everyCode = !allCodes.isEmpty();
    for (const QString& c : allCodes)
        everyCode = everyCode && seen.contains(c.trimmed().toUpper());
    return everyCode ? QStringList() : codes;
}

QStringList allTransactionTypes(ClientDatabase& db)
{
    // The known codes are read in table order, trimmed.
    Query q(db, QStringLiteral("SELECT RecordCode FROM dbShared.RECCODE ORDER BY rowid"));
    q.exec();
    QStringList codes;
    while (q.next())
        codes << q.text(0).trimmed();
    return codes;
}

namespace {

// Up to this many chosen clients are looked up by key; more are read with
// every client in the range and filtered here.
constexpr qsizetype KeysLookedUp = 500;

// Whether the family has a transaction of the client in the range: the
// condition of the look-up by key.
QString hasTransactions(TransactionFamily family)
{
    // Stocks deposits carry the client key themselves, while the other families reach the client
    // through the contract table joined on Number. The condition refers to the outer alias L and
    // to :P1 and :P2, so it only works inside the key look-up query, which names LClient L and has
    // the range bound.
    if (family == TransactionFamily::Stocks)
        return QStringLiteral("EXISTS (SELECT 1 FROM SDeposit s WHERE s.ClientID = L.ClientID "
                              "AND s.DependentID = L.DependentID\n"
                              "  AND s.DepositDate >= :P1 AND s.DepositDate <= :P2)");
    const FamilySpec spec = familySpec(family);
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 c JOIN %2 t ON t.Number = c.Number\n"
                          "  WHERE c.ClientID = L.ClientID AND c.DependentID = L.DependentID\n"
                          "  AND t.TxDate >= :P1 AND t.TxDate <= :P2)")
        .arg(spec.contracts, spec.transactions);
}

// Every client with a transaction in the range, from the transactions' side.
QString everyClientSql(TransactionFamily family)
{
    // GROUP BY gives one row per client however many transactions it has, and the ORDER BY matches
    // the key look-up's order.
    if (family == TransactionFamily::Stocks)
        return QStringLiteral("SELECT s.ClientID, s.DependentID, L.SearchName\n"
                              "FROM SDeposit s INNER JOIN LClient L\n"
                              "ON (s.ClientID = L.ClientID AND s.DependentID = L.DependentID)\n"
                              "WHERE (s.DepositDate >= :P1 AND s.DepositDate <= :P2)\n"
                              "GROUP BY s.ClientID, s.DependentID\n"
                              "ORDER BY L.SearchName, s.ClientID, s.DependentID");
    const FamilySpec spec = familySpec(family);
    return QStringLiteral("SELECT c.ClientID, c.DependentID, L.SearchName\n"
                          "FROM %1 t JOIN %2 c ON (t.Number = c.Number)\n"
                          "JOIN LClient L\n"
                          "ON (L.ClientID = c.ClientID AND L.DependentID = c.DependentID)\n"
                          "WHERE t.TxDate >= :P1 AND t.TxDate <= :P2\n"
                          "GROUP BY c.ClientID, c.DependentID\n"
                          "ORDER BY L.SearchName, c.ClientID, c.DependentID")
        .arg(spec.transactions, spec.contracts);
}

// The clients whose SearchName, as shown, matches one of the names.
QList<ClientKey> clientsNamed(ClientDatabase& db, const QStringList& names)
{
    // Both sides are folded, so duplicate names collapse, and a name shared by several clients
    // selects every one of them; the whole of LClient is scanned.
    QSet<QString> folded;
    for (const QString& n : names)
        folded.insert(foldName(n));
    Query q(db, QStringLiteral("SELECT ClientID, DependentID, SearchName FROM LClient"));
    q.exec();
    QList<ClientKey> keys;
    while (q.next())
        if (folded.contains(foldName(q.text(2))))
            keys.append({int(q.integer(0)), int(q.integer(1))});
    return keys;
}

} // namespace

QList<TransactionClient> uniqueClientList(ClientDatabase& db, TransactionFamily family,
    const QDate& from, const QDate& to, const QList<ClientKey>* keys)
{
    Query q(db);
    bindRange(q, from, to);
    QSet<ClientKey> chosen;
    // filter only takes effect on the scanning path, where rows are matched against chosen.
    bool filter = keys != nullptr;
    // An empty key list selects nobody, unlike a null pointer, which selects every client with
    // transactions.
    if (keys && keys->isEmpty())
        return {};
    // Up to KeysLookedUp keys are passed as a VALUES list of :C1/:D1, :C2/:D2 and so on, so the
    // query returns only chosen clients and no filtering is needed afterwards.
    if (keys && keys->size() <= KeysLookedUp) {
        QStringList rows;
        for (qsizetype i = 0; i < keys->size(); ++i) {
            rows << QStringLiteral("(:C%1, :D%1)").arg(i + 1);
            q.bind(QStringLiteral("C%1").arg(i + 1), keys->at(i).ClientID);
            q.bind(QStringLiteral("D%1").arg(i + 1), keys->at(i).DependentID);
        }
        q.setSql(QStringLiteral("SELECT L.ClientID, L.DependentID, L.SearchName\n"
                                "FROM LClient L\n"
                                "WHERE (L.ClientID, L.DependentID) IN (VALUES %1)\nAND ")
                     .arg(rows.join(QStringLiteral(", ")))
            + hasTransactions(family)
            + QStringLiteral("\nORDER BY L.SearchName, L.ClientID, L.DependentID"));
        filter = false;
    } else {
        // With more keys, or with none given, every client in the range is read; without keys
        // chosen stays empty and filter stays false, so all of them are kept.
        if (keys)
            chosen = QSet<ClientKey>(keys->begin(), keys->end());
        const FamilySpec spec = familySpec(family);
        // The scan filters the transactions on their date column, so an index on that column is
        // requested first.
        db.ensureIndex(spec.transactions,
            {family == TransactionFamily::Stocks ? QStringLiteral("DepositDate")
                                                 : QStringLiteral("TxDate")});
        q.setSql(everyClientSql(family));
    }
    q.exec();
    QList<TransactionClient> clients;
    while (q.next()) {
        TransactionClient c {{int(q.integer(0)), int(q.integer(1))}, q.text(2)};
        if (!filter || chosen.contains(c.key))
            clients.append(c);
    }
    return clients;
}

QList<TransactionClient> uniqueClientList(ClientDatabase& db, TransactionFamily family,
    const QDate& from, const QDate& to, const QStringList* names)
{
    // A null pointer means every client; the cast picks the key overload, because a bare nullptr
    // would fit both pointer overloads.
    if (!names)
        return uniqueClientList(
            db, family, from, to, static_cast<const QList<ClientKey>*>(nullptr));
    const QList<ClientKey> keys = clientsNamed(db, *names);
    // Names that match no client give an empty key list and therefore no clients, not every
    // client.
    return uniqueClientList(db, family, from, to, &keys);
}

QList<ClientKey> chosenClients(ClientDatabase& db, const TransactionBlotterOptions& options)
{
    // Both branches return a list, so the callers always pass a pointer, and an empty selection
    // prints or exports nothing.
    if (options.selectedClients)
        return *options.selectedClients;
    return clientsNamed(db, options.selectedNames);
}

QList<TransactionRow> clientTransactions(ClientDatabase& db, TransactionFamily family,
    const ClientKey& client, const QDate& from, const QDate& to, const QStringList& types)
{
    Query q(db);
    bindRange(q, from, to);
    q.bind(QStringLiteral("P3"), client.ClientID);
    q.bind(QStringLiteral("P4"), client.DependentID);
    // The LEFT JOIN keeps deposits without a matching holding, whose Number, Company, ProductType
    // and AgentName then come back empty; when several holdings match, the lowest rowid is used.
    if (family == TransactionFamily::Stocks) {
        // The first holding row of the deposit's key, as a keyed look-up finds it.
        q.setSql(QStringLiteral("SELECT s.DepositDate AS TxDate, s.Shares AS Units, "
                                "s.InitialSharePrice AS UnitPrice,\n"
                                "  h.Number, h.Company, h.ProductType, h.AgentName\n"
                                "FROM SDeposit s\n"
                                "LEFT JOIN Stock h ON h.rowid = (SELECT k.rowid FROM Stock k WHERE "
                                "k.ClientID = s.ClientID AND k.DependentID = s.DependentID AND "
                                "k.SequenceNo = s.SequenceNo ORDER BY k.rowid LIMIT 1)\n"
                                "WHERE s.DepositDate >= :P1 AND s.DepositDate <= :P2 "
                                "AND s.ClientID = :P3 AND s.DependentID = :P4")
            + typeRestriction(q, QStringLiteral("s.TxType"), types)
            + QStringLiteral("\nORDER BY s.DepositDate, s.rowid"));
    } else {
        // Contract rows are ordered by contract, then by transaction date.
        const FamilySpec spec = familySpec(family);
        q.setSql(QStringLiteral("SELECT c.Number, c.Company, c.ProductType, c.AgentName,\n"
                                "  t.Units, t.UnitPrice, t.TxDate\n"
                                "FROM %1 c JOIN %2 t ON t.Number = c.Number\n"
                                "WHERE c.ClientID = :P3 AND c.DependentID = :P4 "
                                "AND t.TxDate >= :P1 AND t.TxDate <= :P2")
                     .arg(spec.contracts, spec.transactions)
            + typeRestriction(q, QStringLiteral("t.TxType"), types)
            + QStringLiteral("\nORDER BY c.rowid, t.TxDate, t.rowid"));
    }
    q.exec();
    QList<TransactionRow> rows;
    while (q.next()) {
        TransactionRow r;
        // Columns are read by name, so the two SELECTs may order them differently; the aliases in
        // the Stocks query supply the same names.
        r.number = q.text(QStringLiteral("Number"));
        r.company = q.text(QStringLiteral("Company"));
        r.productType = q.text(QStringLiteral("ProductType"));
        r.agentName = q.text(QStringLiteral("AgentName"));
        r.units = q.number(QStringLiteral("Units"));
        r.unitPrice = q.number(QStringLiteral("UnitPrice"));
        r.date = q.date(QStringLiteral("TxDate"));
        rows << r;
    }
    return rows;
}

// ---- the report -----------------------------------------------------------

TransactionBlotterReport::TransactionBlotterReport(
    ReportCanvas& canvas, ReportContext& ctx, const TransactionBlotterOptions& options)
    : ClientReportBase(canvas, ctx, options)
{
    // types_ stays empty, meaning no restriction, unless codes were chosen; restrictedTypes can
    // still return empty when every code was chosen.
    if (!opt_.txTypes.isEmpty())
        types_ = restrictedTypes(opt_.txTypes, allTransactionTypes(db_));
}

void printTransactionBlotter(
    ReportCanvas& canvas, ReportContext& ctx, const TransactionBlotterOptions& options)
{
    requireDatabase(ctx);
    // The database is refreshed before any query reads it.
    ctx.database->refresh();
    TransactionBlotterReport report(canvas, ctx, options);
    report.detailShellBodyAfter();
}

void TransactionBlotterReport::detailShellBodyAfter()
{
    // Rows near the paper's edge would be lost on a printer.
    canvas_.setMarginTop(0.5);
    canvas_.setMarginBottom(0.5);
    printReportHeader();
    printSection();
}

int TransactionBlotterReport::pageRuleLines() const
{
    // The threshold comes from the family: 7 for Stocks and 4 for the other two.
    return familySpec(opt_.family).pageRuleLines;
}

void TransactionBlotterReport::printReportHeader()
{
    canvas_.clearTabs();
    // A single centered stop serves the title, date range and agent lines.
    canvas_.setTab(5.0, Justify::Center, 1.0);
    canvas_.setFont(QStringLiteral("Arial"), 14);
    canvas_.newLine();
    canvas_.newLine();
    canvas_.setBold(true);
    canvas_.print(u'\t' + transactionblotter::Title);
    canvas_.newLine();
    canvas_.print(
        u'\t' + shortDate(opt_.StartDate) + QStringLiteral(" - ") + shortDate(opt_.EndDate));
    // The agent line appears only when rows are filtered by agent.
    if (opt_.chkUseAgent) {
        canvas_.newLine();
        canvas_.print(QStringLiteral("\tAgent / Representative: ") + pageText(opt_.agentName));
    }
    canvas_.setBold(false);
    canvas_.newLine();
}

void TransactionBlotterReport::setTabs()
{
    canvas_.clearTabs();
    // There is one stop per heading column: eight for Stocks, whose Buy/Sell column sits at 5.75,
    // and seven for the others, with the last four right-justified for numbers.
    for (double p : {0.5, 2.0, 4.0})
        canvas_.setTab(p, Justify::Left, CellWidth);
    if (opt_.family == TransactionFamily::Stocks)
        canvas_.setTab(5.75, Justify::Left, CellWidth);
    for (double p : {6.0, 7.0, 8.0, 9.0})
        canvas_.setTab(p, Justify::Right, CellWidth);
}

void TransactionBlotterReport::printSection()
{
    const QList<ClientKey> chosen = chosenClients(db_, opt_);
    const QList<TransactionClient> clients
        = uniqueClientList(db_, opt_.family, opt_.StartDate, opt_.EndDate, &chosen);
    if (ReportStatus* status = ctx_.status) {
        status->setStatusInfo(familySpec(opt_.family).statusText);
        status->setProgressMin(0);
        // Progress starts at zero and advances once per client, including clients that print
        // nothing.
        status->setProgressMax(clients.size() - 1);
        status->setProgress(0);
    }
    for (qsizetype i = 0; i < clients.size(); ++i) {
        checkCancel();
        // The tabs are reset for every client because the report header and printHeadingAt change
        // them.
        setTabs();
        // Each client's page starts when its first row is printed, so no
        // page is left empty, not even after the last chosen client.
        if (printClientBlock(clients[i], i == 0) && opt_.chkSeperate)
            pending_ = Pending::SeparatePage;
        if (ctx_.status)
            ctx_.status->addProgress(1);
    }
}

void TransactionBlotterReport::reserveHeading(bool firstOfList, bool afterPageBreak)
{
    // These blank lines are the space printHeadingAt later fills. After a page break there are 4;
    // otherwise there are 2, plus one without chkSeperate, plus one with chkSeperate on page 1,
    // plus one for any client after the first. For example, without chkSeperate the second client
    // gets 4 lines.
    int lines = 4;
    if (!afterPageBreak) {
        lines = 2;
        if (!opt_.chkSeperate)
            ++lines;
        if (opt_.chkSeperate && canvas_.currentPage() == 1)
            ++lines;
        if (!firstOfList)
            ++lines;
    }
    for (int i = 0; i < lines; ++i)
        canvas_.newLine();
}

void TransactionBlotterReport::startPendingPage()
{
    // The status learns the new page number before the canvas moves to the page.
    if (ctx_.status)
        ctx_.status->nextPageNumber();
    canvas_.newPage();
    // A separate page repeats the report header, and because that clears the tabs, they are set
    // again; a plain break only leaves one blank line.
    if (pending_ == Pending::SeparatePage) {
        printReportHeader();
        setTabs();
    } else {
        canvas_.newLine();
    }
    pending_ = Pending::None;
}

void TransactionBlotterReport::printHeadingAt(double top, const QString& searchName)
{
    // The position and font are saved so that the heading can be drawn in the reserved space above
    // the rows while printing continues below them.
    const double y = canvas_.yPos();
    const FontSpec font = canvas_.font();
    canvas_.setYPos(top);
    printClientHeader(searchName);
    canvas_.setYPos(y);
    canvas_.assignFont(font);
    setTabs(); // the next row starts at the first stop again
}

void TransactionBlotterReport::printClientHeader(const QString& searchName)
{
    canvas_.newLine();
    canvas_.setFont(QStringLiteral("Arial"), 12);
    canvas_.setBold(true);
    canvas_.print(u'\t' + pageText(searchName));
    canvas_.newLine();
    canvas_.setFont(QStringLiteral("Arial"), 10);
    canvas_.print(opt_.family == TransactionFamily::Stocks
            ? QStringLiteral(
                "\tNumber\tCompany\tProduct Type\tBuy/Sell\tUnits\tUnit Price\tAmount\tDate")
            : QStringLiteral("\tNumber\tCompany\tProduct Type\tUnits\tUnit Price\tAmount\tDate"));
    // The rule runs 0.03 below the column headings, across to PageRight.
    const double y = canvas_.yPos() + 0.03;
    canvas_.moveTo(0, y);
    canvas_.lineTo(PageRight, y);
}

bool TransactionBlotterReport::printClientBlock(const TransactionClient& client, bool firstOfList)
{
    const QList<TransactionRow> rows
        = clientTransactions(db_, opt_.family, client.key, opt_.StartDate, opt_.EndDate, types_);
    if (rows.isEmpty())
        return false; // nothing at all is printed
    // A page break still owed by the client before waits for a row to print,
    // so that no page is left with a heading and no rows.
    bool reserved = pending_ == Pending::None;
    // top marks where this block's heading will be drawn.
    double top = canvas_.yPos();
    if (reserved)
        reserveHeading(firstOfList, false);
    canvas_.setBold(false);
    canvas_.setFont(QStringLiteral("Arial"), 10);
    int onPage = 0; // rows under the current block top
    int printed = 0;
    // continued: the block runs over, its heading goes above this page's rows.
    const auto beginOnNewPage = [&](bool continued) {
        if (continued)
            printHeadingAt(top, client.searchName);
        if (pending_ == Pending::None)
            pending_ = Pending::PageBreak;
        startPendingPage();
        top = canvas_.yPos();
        reserveHeading(firstOfList, continued);
        canvas_.setFont(QStringLiteral("Arial"), 10);
        onPage = 0;
        reserved = true;
    };
    for (const TransactionRow& row : rows) {
        checkCancel();
        // Rows of another agent are skipped and do not count as printed; the names must match
        // exactly.
        if (opt_.chkUseAgent && row.agentName != opt_.agentName)
            continue;
        // A new page starts in three cases. The first printed row takes a break still owed. A
        // block that already has rows here breaks when fewer than pageRuleLines lines remain, for
        // example with 6 left for Stocks, and then prints the heading above those rows. Reserved
        // lines that reached the foot before any row start over without a heading.
        if (!reserved)
            beginOnNewPage(false);
        else if (onPage > 0 && canvas_.linesLeft() < pageRuleLines())
            beginOnNewPage(true);
        else if (onPage == 0 && canvas_.linesLeft() < 1)
            beginOnNewPage(false); // the reserved lines reached the foot
        printRow(row);
        canvas_.newLine();
        ++onPage;
        ++printed;
    }
    // The rows on the last page get their heading. If fewer than pageRuleLines lines are left, a
    // break is owed, and the next client takes it only when it prints a row.
    if (onPage > 0) {
        printHeadingAt(top, client.searchName);
        if (canvas_.linesLeft() < pageRuleLines())
            pending_ = Pending::PageBreak;
    }
    // Printed rows are counted under the family's name.
    ctx_.countRows(transactionFamilyName(opt_.family), printed);
    return printed > 0;
}

void TransactionBlotterReport::printRow(const TransactionRow& row)
{
    using namespace transactionblotter;
    // Amount is price times units, for example 10 units at 2.5 give 25; negative units print as
    // Sell with a negative amount.
    const double amount = row.unitPrice * row.units;
    QString text = u'\t' + pageText(row.number) + u'\t'
        + canvas_.fitText(pageText(row.company), CompanyWidth) + u'\t';
    if (opt_.family == TransactionFamily::Stocks) {
        text += canvas_.fitText(pageText(row.productType), StockProductTypeWidth) + u'\t'
            + (row.units >= 0 ? QStringLiteral("Buy") : QStringLiteral("Sell")) + u'\t'
            + formatNumber(StockUnits, row.units);
    } else {
        // The other families print the full product type and have no Buy/Sell column.
        text += pageText(row.productType) + u'\t' + formatNumber(ContractUnits, row.units);
    }
    text += u'\t' + formatNumber(Money, row.unitPrice) + u'\t' + formatNumber(Money, amount) + u'\t'
        + shortDate(row.date);
    canvas_.print(text);
}

// ---- data -------------------------------------------------------------------

QList<ExportColumn> transactionBlotterExportColumns(TransactionFamily family)
{
    using namespace transactionblotter;
    using K = ExportColumn;
    // The columns follow the printed ones with Client in front, and Buy/Sell appears only for
    // Stocks.
    QList<ExportColumn> columns = {{QStringLiteral("Client"), K::Text, {}, 0},
        {QStringLiteral("Number"), K::Text, {}, 0}, {QStringLiteral("Company"), K::Text, {}, 0},
        {QStringLiteral("Product Type"), K::Text, {}, 0}};
    if (family == TransactionFamily::Stocks)
        columns.append({QStringLiteral("Buy/Sell"), K::Text, {}, 0});
    columns.append({QStringLiteral("Units"), K::Number,
        family == TransactionFamily::Stocks ? StockUnits : ContractUnits, 4});
    columns.append({QStringLiteral("Unit Price"), K::Number, Money, 2});
    columns.append({QStringLiteral("Amount"), K::Number, Money, 2});
    columns.append({QStringLiteral("Date"), K::Date, {}, 0});
    return columns;
}

void exportTransactionBlotter(
    TableExport& out, ReportContext& ctx, const TransactionBlotterOptions& options)
{
    requireDatabase(ctx);
    ClientDatabase& db = *ctx.database;
    db.refresh();
    // The type codes are prepared the same way as in the report's constructor.
    const QStringList types = options.txTypes.isEmpty()
        ? QStringList()
        : restrictedTypes(options.txTypes, allTransactionTypes(db));
    const QString section = transactionFamilyName(options.family);
    out.beginSection(section, transactionBlotterExportColumns(options.family));
    const QList<ClientKey> chosen = chosenClients(db, options);
    const QList<TransactionClient> clients
        = uniqueClientList(db, options.family, options.StartDate, options.EndDate, &chosen);
    qint64 written = 0;
    for (const TransactionClient& client : clients) {
        // Cancelling is checked once per client, not per row, and ends the export with
        // ReportAborted.
        if (ctx.cancelRequested())
            throw ReportAborted();
        const QList<TransactionRow> rows = clientTransactions(
            db, options.family, client.key, options.StartDate, options.EndDate, types);
        for (const TransactionRow& row : rows) {
            // The agent filter matches the printed report's, so the export holds the same rows.
            if (options.chkUseAgent && row.agentName != options.agentName)
                continue;
            QVariantList cells = {client.searchName, row.number, row.company, row.productType};
            if (options.family == TransactionFamily::Stocks)
                cells << (row.units >= 0 ? QStringLiteral("Buy") : QStringLiteral("Sell"));
            // Amount is computed as in printRow, unit price times units.
            cells << row.units << row.unitPrice << row.unitPrice * row.units << row.date;
            out.row(cells);
            ++written;
        }
    }
    // The number of rows written is counted under the family's name.
    ctx.countRows(section, written);
}
