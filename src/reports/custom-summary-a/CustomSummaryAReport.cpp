/*
 * Prints the Custom Client Summary A report: for each chosen client, landscape pages with a
 * heading, the client's details, the dependents, a stock and fund table with totals, and a
 * variable annuity table with totals. printCustomSummaryA checks for a database, keeps a
 * ClientScope over the chosen clients for the whole job, and drives reportSystemPrint, which runs
 * the bands in a fixed order per client. Each band clears and sets its own tab stops before
 * printing, since the canvas keeps tabs, bold state and position from band to band. The loaders
 * read one client's rows by ClientID and DependentID, and checkForNewPage starts a new page when
 * few lines remain.
 */
#include "reports/custom-summary-a/CustomSummaryAReport.h"

#include "core/Format.h"
#include "core/IraTypeName.h"
#include "core/PageText.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"

#include <QHash>

using namespace customsummarya;

namespace {

// A number format of a dollar sign, grouped thousands and two decimals, passed to formatNumber for
// every amount on the page.
const QString Money = QStringLiteral("\"$\"#,##0.00");
// Appended to purchase and dividend amounts so the right-justified figures line up under their
// headings, which end in the same two spaces.
const QString Blanks = QStringLiteral("  ");
const QString font = QStringLiteral("Arial");
// Reapplied by checkForNewPage after each page break.
constexpr double FontSize = 8;

QString money(double v)
{
    return formatNumber(Money, v);
}

// A date field as text: the user's short date, empty when the field is.
QString dateText(const QDate& d)
{
    return d.isValid() ? shortDate(d) : QString();
}

// Column headings print whole, even where a caption is wider than its cell.
void printHeadingIn(ReportCanvas& canvas, const char* text)
{
    // The leading tab moves to the next tab stop, and the caption is not passed through fitText.
    canvas.print(u'\t' + QString::fromLatin1(text));
}

// P1 and P2 are the parameter names in the queries below; the dependents query binds only P1.
void bindKey(Query& q, const ClientKey& key)
{
    q.bind(QStringLiteral("P1"), key.ClientID);
    q.bind(QStringLiteral("P2"), key.DependentID);
}

} // namespace

CustomSummaryAReport::CustomSummaryAReport(
    ReportCanvas& canvas, ReportContext& ctx, const CustomSummaryAOptions& options)
    : ClientReportBase(canvas, ctx, options)
{
}

void printCustomSummaryA(
    ReportCanvas& canvas, ReportContext& ctx, const CustomSummaryAOptions& options)
{
    requireDatabase(ctx);
    // Every query of a client's holdings and deposits names the client.
    const ClientDatabase::ClientScope scope(*ctx.database, options.clients);
    CustomSummaryAReport report(canvas, ctx, options);
    report.reportSystemPrint();
}

void CustomSummaryAReport::reportSystemPrint()
{
    canvas_.setOrientation(Orientation::Landscape);
    canvas_.setFont(font, FontSize);
    const qsizetype n = opt_.clients.size();
    if (ctx_.status) {
        ctx_.status->setProgressMin(0);
        // The bar runs from 0 to n − 1 because setProgress gets each client's index after that
        // client prints; with three clients the maximum is 2 and the last step reports 2. An empty
        // list would give −1, so the maximum is held at 0.
        ctx_.status->setProgressMax(std::max<qsizetype>(0, n - 1));
        ctx_.status->setStatusInfo(PleaseWait);
    }
    for (qsizetype i = 0; i < n; ++i) {
        // Each client after the first starts on a new page.
        if (i > 0)
            canvas_.newPage();
        const Client client = loadClient(opt_.clients[i]);
        printHeading(client);
        printClientBlock(client);
        printDependents(client);
        printStocks(client);
        printVann(client);
        if (ctx_.status)
            ctx_.status->setProgress(int(i));
        checkCancel();
    }
}

// ---- data ------------------------------------------------------------------

CustomSummaryAReport::Client CustomSummaryAReport::loadClient(const ClientKey& key)
{
    Query q(db_,
        QStringLiteral("SELECT SearchName, Home, Address1, SSN, City, State, ZipCode, DOB, "
                       "AgentName\nFROM LClient\nWHERE ClientID = :P1 AND DependentID = :P2"));
    bindKey(q, key);
    q.exec();
    Client c;
    c.key = key;
    // When no row matches, the Client comes back with only its key set: empty texts and an invalid
    // DOB, which prints as an empty date.
    if (!q.next())
        return c;
    c.SearchName = pageText(q.text(0));
    c.Home = pageText(q.text(1));
    c.Address1 = pageText(q.text(2));
    c.SSN = pageText(q.text(3));
    c.City = pageText(q.text(4));
    c.State = pageText(q.text(5));
    c.ZipCode = pageText(q.text(6));
    c.DOB = q.date(7);
    c.AgentName = pageText(q.text(8));
    return c;
}

// The holdings with their purchases and dividends, two queries per client
// rather than two per holding.
QList<CustomSummaryAReport::Holding> CustomSummaryAReport::loadHoldings(const ClientKey& key)
{
    // Maps each holding's SequenceNo to its summed purchases and dividends. A holding with no
    // deposit rows has no entry, and value() then gives a default pair of zeros.
    QHash<int, std::pair<double, double>> sums;
    {
        // Purchases are the amounts bought, not the share prices paid.
        Query q(db_,
            QStringLiteral("SELECT SequenceNo,\n"
                           "SUM(CASE WHEN Shares > 0 THEN InitialContribution END),\n"
                           "SUM(CASE WHEN DividendAmt > 0 THEN DividendAmt END)\n"
                           "FROM SDeposit\nWHERE ClientID = :P1 AND DependentID = :P2\n"
                           "GROUP BY SequenceNo"));
        bindKey(q, key);
        q.exec();
        while (q.next())
            sums.insert(int(q.integer(0)), {q.number(1), q.number(2)});
    }
    // ORDER BY rowid lists the holdings in rowid order.
    Query q(db_,
        QStringLiteral("SELECT Number, Company, ProductType, IRAType, TxDate, AsOf, CostBasis, "
                       "CurrentValue, SequenceNo\nFROM Stock\n"
                       "WHERE ClientID = :P1 AND DependentID = :P2\nORDER BY rowid"));
    bindKey(q, key);
    q.exec();
    QList<Holding> out;
    while (q.next()) {
        Holding h;
        h.Number = pageText(q.text(0));
        h.Company = pageText(q.text(1));
        h.ProductType = pageText(q.text(2));
        // Kept as stored, not passed through pageText, because printStocks turns it into a name
        // with iraTypeName.
        h.IRAType = q.text(3);
        h.TxDate = q.date(4);
        h.AsOf = q.date(5);
        // Records a missing cost basis apart from the number, so the row prints an empty cell
        // rather than 0.
        h.costBasisEmpty = q.isEmpty(6);
        h.CostBasis = q.number(6);
        h.CurrentValue = q.number(7);
        const auto s = sums.value(int(q.integer(8)));
        h.purchases = s.first;
        h.dividends = s.second;
        out << h;
    }
    return out;
}

QList<CustomSummaryAReport::Contract> CustomSummaryAReport::loadContracts(const ClientKey& key)
{
    // Purchases sum VannTx amounts with positive Units, and the balance sums VannSA current
    // values; both subqueries match on the contract Number alone.
    Query q(db_,
        QStringLiteral("SELECT v.Owner, v.AcctOpen, v.Company, v.IRAType, v.Number, "
                       "v.ProductType,\n"
                       "(SELECT SUM(t.Amount) FROM VannTx t WHERE t.Units > 0 AND t.Number = "
                       "v.Number),\n"
                       "(SELECT SUM(s.CurrentValue) FROM VannSA s WHERE s.Number = v.Number)\n"
                       "FROM Vann v\nWHERE v.ClientID = :P1 AND v.DependentID = :P2\n"
                       "ORDER BY v.rowid"));
    bindKey(q, key);
    q.exec();
    QList<Contract> out;
    while (q.next()) {
        Contract c;
        c.Owner = pageText(q.text(0));
        c.AcctOpen = q.date(1);
        c.Company = pageText(q.text(2));
        c.IRAType = q.text(3);
        c.Number = pageText(q.text(4));
        c.ProductType = pageText(q.text(5));
        c.purchases = q.number(6);
        c.balance = q.number(7);
        out << c;
    }
    return out;
}

// ---- page ------------------------------------------------------------------

void CustomSummaryAReport::printHeading(const Client& client)
{
    canvas_.clearTabs();
    canvas_.setBold(true);
    // One centred tab 10 inches wide, starting at 0.5, so the title and the agent name are centred
    // across that width.
    canvas_.setTab(0.5, Justify::Center, 10.0);
    canvas_.newLine();
    canvas_.newLine();
    canvas_.printTab(Title);
    canvas_.newLine();
    canvas_.printTab(client.AgentName);
    canvas_.newLine();
    canvas_.newLine();
    canvas_.setBold(false);
    canvas_.clearTabs();
    canvas_.setTab(0.5, Justify::Left);
    // The report date comes from ctx_.today and prints at the left tab below the agent name.
    canvas_.print(u'\t' + shortDate(ctx_.today));
}

void CustomSummaryAReport::printClientBlock(const Client& c)
{
    canvas_.clearTabs();
    // Each line prints two fields: the first right-justified to end at 4.0, the second starting at
    // 7.0.
    canvas_.setTab(4.0, Justify::Right);
    canvas_.setTab(7.0, Justify::Left);
    for (int i = 0; i < 5; ++i)
        canvas_.newLine();
    canvas_.setBold(true);
    canvas_.print(QStringLiteral("\tClient Name: ") + c.SearchName
        + QStringLiteral("\tHome Phone: ") + c.Home);
    canvas_.newLine();
    canvas_.print(QStringLiteral("\tAddress: ") + c.Address1
        + QStringLiteral("\tSocial Security#: ") + c.SSN);
    canvas_.newLine();
    canvas_.print(QStringLiteral("\tCity: ") + c.City + QStringLiteral(" State: ") + c.State
        + QStringLiteral(" ZipCode: ") + c.ZipCode + QStringLiteral("\tBirthdate: ")
        + dateText(c.DOB));
    canvas_.setBold(false);
    canvas_.newLine();
}

void CustomSummaryAReport::printDependents(const Client& client)
{
    canvas_.clearTabs();
    for (double p : {0.5, 2.0, 3.5})
        canvas_.setTab(p, Justify::Left);
    for (int i = 0; i < 3; ++i)
        canvas_.newLine();
    canvas_.setBold(true);
    canvas_.print(QStringLiteral("\tDependents:"));
    canvas_.newLine();
    canvas_.print(QStringLiteral("\tName\tDOB\tSSN"));
    canvas_.newLine();
    canvas_.setBold(false);
    // Underline from 0.5 to 4.5 across the three dependent columns, drawn at the current line.
    canvas_.moveTo(0.5, canvas_.yPos());
    canvas_.lineTo(4.5, canvas_.yPos());
    canvas_.newLine();
    // Only ClientID is bound; DependentID > 0 picks the client's dependents, in DependentID order.
    Query q(db_,
        QStringLiteral("SELECT SearchName, DOB, SSN FROM LClient\nWHERE\nClientID = :P1\nAND\n"
                       "DependentID > 0\nORDER BY DependentID"));
    q.bind(QStringLiteral("P1"), client.key.ClientID);
    q.exec();
    while (q.next()) {
        // The name stays clear of the date column; the SSN is printed whole.
        canvas_.print(u'\t' + canvas_.fitText(pageText(q.text(0)), 1.45) + u'\t'
            + dateText(q.date(1)) + u'\t' + pageText(q.text(2)));
        canvas_.newLine();
    }
}

// The heading tabs differ from the row tabs at the fourth and fifth stops. The heading gives the
// account-type caption 0.35 and the cost caption a right-justified cell from 4.75, while rows give
// account type 0.8 and cost a cell from 5.25.
void CustomSummaryAReport::setHoldingHeadingTabs()
{
    canvas_.clearTabs();
    canvas_.setTab(0.5, Justify::Left, 1.25);
    canvas_.setTab(1.75, Justify::Left, 1.25);
    canvas_.setTab(3.0, Justify::Left, 1.45);
    canvas_.setTab(4.45, Justify::Left, 0.35);
    canvas_.setTab(4.75, Justify::Right, 1.25);
    canvas_.setTab(6.0, Justify::Right, 2);
    canvas_.setTab(8.0, Justify::Left, 0.75);
    canvas_.setTab(8.75, Justify::Right, 1);
}

void CustomSummaryAReport::setHoldingRowTabs(int shade)
{
    canvas_.clearTabs();
    // The sixth argument is the row's shade, applied alike to each of the eight cells.
    canvas_.setTab(0.5, Justify::Left, 1.25, 0, 0, shade);
    canvas_.setTab(1.75, Justify::Left, 1.25, 0, 0, shade);
    canvas_.setTab(3.0, Justify::Left, 1.45, 0, 0, shade);
    canvas_.setTab(4.45, Justify::Left, 0.8, 0, 0, shade);
    canvas_.setTab(5.25, Justify::Right, 0.75, 0, 0, shade);
    canvas_.setTab(6.0, Justify::Right, 2, 0, 0, shade);
    canvas_.setTab(8.0, Justify::Left, 0.75, 0, 0, shade);
    canvas_.setTab(8.75, Justify::Right, 1, 0, 0, shade);
}

bool CustomSummaryAReport::checkForNewPage()
{
    // Nothing happens while more than PageTestLines (9) lines remain. At 9 or fewer the page
    // breaks, one line is skipped, and bold, underline, italic and the font are reset. The tab
    // stops stay as they were.
    if (canvas_.linesLeft() > PageTestLines)
        return false;
    canvas_.newPage();
    canvas_.newLine();
    canvas_.setBold(false);
    canvas_.setUnderline(false);
    canvas_.setItalic(false);
    canvas_.setFont(font, FontSize);
    return true;
}

CustomSummaryAReport::Totals CustomSummaryAReport::printStocks(const Client& client)
{
    canvas_.clearTabs();
    canvas_.setTab(0.5, Justify::Center, 10.0);
    for (int i = 0; i < 3; ++i)
        canvas_.newLine();
    canvas_.setBold(true);
    canvas_.printTab(QStringLiteral("Stocks/Mutual Funds"));
    canvas_.newLine();
    setHoldingHeadingTabs();
    canvas_.newLine();
    // Two heading lines over the same eight tabs. Each caption in the first line is the upper half
    // of a two-line heading, completed by the same column in the second line, matching the two
    // lines each holding prints.
    for (const char* t : {"Name/", "Acct", "Company/", "Acct", "Cost", "Total Purchases/  ",
             "Value Last Stmt/", "Current Value/"})
        printHeadingIn(canvas_, t);
    canvas_.newLine();
    for (const char* t : {"Acct#", "Open Date", "Product", "", "Basis", "Total Dividends  ",
             "Date Last Stmt", "AsOf"})
        printHeadingIn(canvas_, t);
    canvas_.setBold(false);
    canvas_.moveTo(0.5, canvas_.yPos());
    canvas_.lineTo(10.0, canvas_.yPos());
    canvas_.newLine();

    Totals sums;
    const QList<Holding> holdings = loadHoldings(client.key);
    for (qsizetype i = 0; i < holdings.size(); ++i) {
        const Holding& h = holdings[i];
        // Rows alternate shading by index: even rows get 0 and odd rows 25, so the second holding
        // is shaded 25.
        setHoldingRowTabs(i % 2 == 0 ? 0 : 25);
        // The first column repeats the client's name on every holding, with the holding's account
        // number on the line below.
        canvas_.printTab(canvas_.fitText(client.SearchName, 1.25));
        canvas_.printTab(dateText(h.TxDate));
        canvas_.printTab(canvas_.fitText(h.Company, 1.45));
        canvas_.printTab(canvas_.fitText(iraTypeName(h.IRAType), 0.8));
        // The cost basis prints as a plain number with up to 15 significant digits, not in money
        // format; 1250.5 prints as 1250.5.
        canvas_.printTabUncut(
            h.costBasisEmpty ? QString() : QString::number(h.CostBasis, 'g', 15), 0.75);
        canvas_.printTabUncut(money(h.purchases) + Blanks, 2);
        // An empty cell keeps the seventh column blank on the first line.
        canvas_.printTab(QString());
        canvas_.printTabUncut(money(h.CurrentValue), 1);
        canvas_.newLine();
        canvas_.printTabUncut(h.Number, 1.25);
        canvas_.printTab(QString());
        canvas_.printTab(canvas_.fitText(h.ProductType, 1.45));
        canvas_.printTab(QString());
        canvas_.printTab(QString());
        canvas_.printTabUncut(money(h.dividends) + Blanks, 2);
        canvas_.printTab(QString());
        canvas_.printTab(dateText(h.AsOf));
        canvas_.newLine();
        sums.purchases += h.purchases;
        sums.dividends += h.dividends;
        sums.value += h.CurrentValue;
        // Checked after each holding. Unlike the annuity table, the column headings are not
        // printed again after a break.
        checkForNewPage();
        checkCancel();
    }
    canvas_.newLine();
    setHoldingRowTabs(25);
    canvas_.setBold(true);
    canvas_.printTab(QString());
    canvas_.printTab(QStringLiteral("Totals:"));
    // Columns three to five are skipped so purchases land in the sixth tab and the total value in
    // the eighth, under their columns.
    for (int i = 0; i < 3; ++i)
        canvas_.printTab(QString());
    canvas_.printTabUncut(money(sums.purchases) + Blanks, 2);
    canvas_.printTab(QString());
    canvas_.printTabUncut(money(sums.value), 1);
    canvas_.newLine();
    // The second totals line skips five columns so the dividend total falls under the purchases
    // total.
    for (int i = 0; i < 5; ++i)
        canvas_.printTab(QString());
    canvas_.printTabUncut(money(sums.dividends) + Blanks, 2);
    canvas_.printTab(QString());
    canvas_.printTab(QString());
    canvas_.setBold(false);
    // Returned for callers; reportSystemPrint does not use the result.
    return sums;
}

void CustomSummaryAReport::printVannHeading()
{
    canvas_.clearTabs();
    canvas_.setTab(0.5, Justify::Center, 10.0);
    for (int i = 0; i < 3; ++i)
        canvas_.newLine();
    canvas_.setBold(true);
    canvas_.printTab(QStringLiteral("Variable Annuity"));
    canvas_.newLine();
    canvas_.newLine();
    canvas_.clearTabs();
    canvas_.setTab(0.5, Justify::Left, 2);
    canvas_.setTab(2.5, Justify::Left, 1.25);
    canvas_.setTab(3.75, Justify::Left, 2.25);
    canvas_.setTab(6.0, Justify::Left, 0.5);
    canvas_.setTab(6.5, Justify::Right, 2.25);
    canvas_.setTab(8.75, Justify::Right, 1);
    for (const char* t : {"Owner/", "Acct", "Company", "Acct Type", "Product", "Account"})
        printHeadingIn(canvas_, t);
    canvas_.newLine();
    for (const char* t : {"Acct#", "Open Date", "Product Type", "", "Purchases", "Balance"})
        printHeadingIn(canvas_, t);
    canvas_.setBold(false);
    canvas_.newLine();
    canvas_.moveTo(0.5, canvas_.yPos());
    canvas_.lineTo(10.0, canvas_.yPos());
    canvas_.newLine();
}

void CustomSummaryAReport::setContractRowTabs(int shade)
{
    canvas_.clearTabs();
    canvas_.setTab(0.5, Justify::Left, 2, 0, 0, shade);
    canvas_.setTab(2.5, Justify::Left, 1.25, 0, 0, shade);
    canvas_.setTab(3.75, Justify::Left, 2.25, 0, 0, shade);
    canvas_.setTab(6.0, Justify::Left, 1, 0, 0, shade);
    canvas_.setTab(7.0, Justify::Right, 1.75, 0, 0, shade);
    canvas_.setTab(8.75, Justify::Right, 1, 0, 0, shade);
}

CustomSummaryAReport::Totals CustomSummaryAReport::printVann(const Client& client)
{
    const QList<Contract> contracts = loadContracts(client.key);
    // The table starts on a new page when too few lines remain for its heading. Inside the loop
    // the first contract is not checked, since the heading was just placed. A later break reprints
    // the heading before the row.
    checkForNewPage();
    printVannHeading();
    Totals sums;
    for (qsizetype i = 0; i < contracts.size(); ++i) {
        if (i > 0 && checkForNewPage())
            printVannHeading();
        const Contract& c = contracts[i];
        setContractRowTabs(i % 2 == 0 ? 0 : 25);
        canvas_.printTab(canvas_.fitText(c.Owner, 2));
        canvas_.printTab(dateText(c.AcctOpen));
        canvas_.printTab(canvas_.fitText(c.Company, 2.25));
        canvas_.printTab(canvas_.fitText(iraTypeName(c.IRAType), 1));
        canvas_.printTabUncut(money(c.purchases), 1.75);
        canvas_.printTabUncut(money(c.balance), 1);
        canvas_.newLine();
        canvas_.printTabUncut(c.Number, 2);
        canvas_.printTab(QString());
        canvas_.printTab(canvas_.fitText(c.ProductType, 2.25));
        // Three empty cells fill columns four to six on the second line.
        for (int k = 0; k < 3; ++k)
            canvas_.printTab(QString());
        canvas_.newLine();
        sums.purchases += c.purchases;
        sums.value += c.balance;
        checkCancel();
    }
    canvas_.newLine();
    setContractRowTabs(25);
    canvas_.setBold(true);
    // The totals line puts purchases in the fifth column and the balance total in the sixth, under
    // their figures.
    canvas_.printTab(QString());
    canvas_.printTab(QStringLiteral("Totals:"));
    canvas_.printTab(QString());
    canvas_.printTab(QString());
    canvas_.printTabUncut(money(sums.purchases), 1.75);
    canvas_.printTabUncut(money(sums.value), 1);
    canvas_.setBold(false);
    return sums;
}
