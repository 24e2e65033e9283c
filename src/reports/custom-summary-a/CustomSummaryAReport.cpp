#include "reports/custom-summary-a/CustomSummaryAReport.h"

#include "core/Format.h"
#include "core/IraTypeName.h"
#include "core/PageText.h"
#include "data/ClientDatabase.h"
#include "data/DatabaseError.h"
#include "data/Query.h"

#include <QHash>

using namespace customsummarya;

namespace {

const QString Money = QStringLiteral("\"$\"#,##0.00");
const QString Blanks = QStringLiteral("  ");
const QString Font = QStringLiteral("Arial");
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
    canvas.Print(u'\t' + QString::fromLatin1(text));
}

void bindKey(Query& q, const ClientKey& key)
{
    q.bind(QStringLiteral("P1"), key.ClientID);
    q.bind(QStringLiteral("P2"), key.DependentID);
}

} // namespace

CustomSummaryAReport::CustomSummaryAReport(
    ReportCanvas& canvas, ReportContext& ctx, const CustomSummaryAOptions& options)
    : canvas_(canvas)
    , ctx_(ctx)
    , opt_(options)
    , db_(*ctx.database)
{
}

void PrintCustomSummaryA(
    ReportCanvas& canvas, ReportContext& ctx, const CustomSummaryAOptions& options)
{
    if (!ctx.database)
        throw DatabaseError(QStringLiteral("The client database is not open."));
    // Every query of a client's holdings and deposits names the client.
    const ClientDatabase::ClientScope scope(*ctx.database, options.clients);
    CustomSummaryAReport report(canvas, ctx, options);
    report.ReportSystemPrint();
}

void CustomSummaryAReport::checkCancel()
{
    if (ctx_.status)
        ctx_.status->processEvents();
    if (ctx_.cancelRequested())
        canvas_.Abort();
}

void CustomSummaryAReport::ReportSystemPrint()
{
    canvas_.SetOrientation(Orientation::Landscape);
    canvas_.SetFont(Font, FontSize);
    const qsizetype n = opt_.clients.size();
    if (ctx_.status) {
        ctx_.status->SetProgressMin(0);
        ctx_.status->SetProgressMax(std::max<qsizetype>(0, n - 1));
        ctx_.status->SetStatusInfo(PleaseWait);
    }
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0)
            canvas_.NewPage();
        const Client client = loadClient(opt_.clients[i]);
        PrintHeading(client);
        PrintClientBlock(client);
        PrintDependents(client);
        PrintStocks(client);
        PrintVann(client);
        if (ctx_.status)
            ctx_.status->SetProgress(int(i));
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
        h.IRAType = q.text(3);
        h.TxDate = q.date(4);
        h.AsOf = q.date(5);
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

void CustomSummaryAReport::PrintHeading(const Client& client)
{
    canvas_.ClearTabs();
    canvas_.SetBold(true);
    canvas_.SetTab(0.5, Justify::Center, 10.0);
    canvas_.NewLine();
    canvas_.NewLine();
    canvas_.PrintTab(Title);
    canvas_.NewLine();
    canvas_.PrintTab(client.AgentName);
    canvas_.NewLine();
    canvas_.NewLine();
    canvas_.SetBold(false);
    canvas_.ClearTabs();
    canvas_.SetTab(0.5, Justify::Left);
    canvas_.Print(u'\t' + shortDate(ctx_.today));
}

void CustomSummaryAReport::PrintClientBlock(const Client& c)
{
    canvas_.ClearTabs();
    canvas_.SetTab(4.0, Justify::Right);
    canvas_.SetTab(7.0, Justify::Left);
    for (int i = 0; i < 5; ++i)
        canvas_.NewLine();
    canvas_.SetBold(true);
    canvas_.Print(QStringLiteral("\tClient Name: ") + c.SearchName
        + QStringLiteral("\tHome Phone: ") + c.Home);
    canvas_.NewLine();
    canvas_.Print(QStringLiteral("\tAddress: ") + c.Address1
        + QStringLiteral("\tSocial Security#: ") + c.SSN);
    canvas_.NewLine();
    canvas_.Print(QStringLiteral("\tCity: ") + c.City + QStringLiteral(" State: ") + c.State
        + QStringLiteral(" ZipCode: ") + c.ZipCode + QStringLiteral("\tBirthdate: ")
        + dateText(c.DOB));
    canvas_.SetBold(false);
    canvas_.NewLine();
}

void CustomSummaryAReport::PrintDependents(const Client& client)
{
    canvas_.ClearTabs();
    for (double p : {0.5, 2.0, 3.5})
        canvas_.SetTab(p, Justify::Left);
    for (int i = 0; i < 3; ++i)
        canvas_.NewLine();
    canvas_.SetBold(true);
    canvas_.Print(QStringLiteral("\tDependents:"));
    canvas_.NewLine();
    canvas_.Print(QStringLiteral("\tName\tDOB\tSSN"));
    canvas_.NewLine();
    canvas_.SetBold(false);
    canvas_.MoveTo(0.5, canvas_.YPos());
    canvas_.LineTo(4.5, canvas_.YPos());
    canvas_.NewLine();
    Query q(db_,
        QStringLiteral("SELECT SearchName, DOB, SSN FROM LClient\nWHERE\nClientID = :P1\nAND\n"
                       "DependentID > 0\nORDER BY DependentID"));
    q.bind(QStringLiteral("P1"), client.key.ClientID);
    q.exec();
    while (q.next()) {
        // The name stays clear of the date column; the SSN is printed whole.
        canvas_.Print(u'\t' + canvas_.FitText(pageText(q.text(0)), 1.45) + u'\t'
            + dateText(q.date(1)) + u'\t' + pageText(q.text(2)));
        canvas_.NewLine();
    }
}

void CustomSummaryAReport::setHoldingHeadingTabs()
{
    canvas_.ClearTabs();
    canvas_.SetTab(0.5, Justify::Left, 1.25);
    canvas_.SetTab(1.75, Justify::Left, 1.25);
    canvas_.SetTab(3.0, Justify::Left, 1.45);
    canvas_.SetTab(4.45, Justify::Left, 0.35);
    canvas_.SetTab(4.75, Justify::Right, 1.25);
    canvas_.SetTab(6.0, Justify::Right, 2);
    canvas_.SetTab(8.0, Justify::Left, 0.75);
    canvas_.SetTab(8.75, Justify::Right, 1);
}

void CustomSummaryAReport::setHoldingRowTabs(int shade)
{
    canvas_.ClearTabs();
    canvas_.SetTab(0.5, Justify::Left, 1.25, 0, 0, shade);
    canvas_.SetTab(1.75, Justify::Left, 1.25, 0, 0, shade);
    canvas_.SetTab(3.0, Justify::Left, 1.45, 0, 0, shade);
    canvas_.SetTab(4.45, Justify::Left, 0.8, 0, 0, shade);
    canvas_.SetTab(5.25, Justify::Right, 0.75, 0, 0, shade);
    canvas_.SetTab(6.0, Justify::Right, 2, 0, 0, shade);
    canvas_.SetTab(8.0, Justify::Left, 0.75, 0, 0, shade);
    canvas_.SetTab(8.75, Justify::Right, 1, 0, 0, shade);
}

bool CustomSummaryAReport::CheckForNewPage()
{
    if (canvas_.LinesLeft() > PageTestLines)
        return false;
    canvas_.NewPage();
    canvas_.NewLine();
    canvas_.SetBold(false);
    canvas_.SetUnderline(false);
    canvas_.SetItalic(false);
    canvas_.SetFont(Font, FontSize);
    return true;
}

CustomSummaryAReport::Totals CustomSummaryAReport::PrintStocks(const Client& client)
{
    canvas_.ClearTabs();
    canvas_.SetTab(0.5, Justify::Center, 10.0);
    for (int i = 0; i < 3; ++i)
        canvas_.NewLine();
    canvas_.SetBold(true);
    canvas_.PrintTab(QStringLiteral("Stocks/Mutual Funds"));
    canvas_.NewLine();
    setHoldingHeadingTabs();
    canvas_.NewLine();
    for (const char* t : {"Name/", "Acct", "Company/", "Acct", "Cost", "Total Purchases/  ",
             "Value Last Stmt/", "Current Value/"})
        printHeadingIn(canvas_, t);
    canvas_.NewLine();
    for (const char* t : {"Acct#", "Open Date", "Product", "", "Basis", "Total Dividends  ",
             "Date Last Stmt", "AsOf"})
        printHeadingIn(canvas_, t);
    canvas_.SetBold(false);
    canvas_.MoveTo(0.5, canvas_.YPos());
    canvas_.LineTo(10.0, canvas_.YPos());
    canvas_.NewLine();

    Totals sums;
    const QList<Holding> holdings = loadHoldings(client.key);
    for (qsizetype i = 0; i < holdings.size(); ++i) {
        const Holding& h = holdings[i];
        setHoldingRowTabs(i % 2 == 0 ? 0 : 25);
        canvas_.PrintTab(canvas_.FitText(client.SearchName, 1.25));
        canvas_.PrintTab(dateText(h.TxDate));
        canvas_.PrintTab(canvas_.FitText(h.Company, 1.45));
        canvas_.PrintTab(canvas_.FitText(IraTypeName(h.IRAType), 0.8));
        canvas_.PrintTabUncut(
            h.costBasisEmpty ? QString() : QString::number(h.CostBasis, 'g', 15), 0.75);
        canvas_.PrintTabUncut(money(h.purchases) + Blanks, 2);
        canvas_.PrintTab(QString());
        canvas_.PrintTabUncut(money(h.CurrentValue), 1);
        canvas_.NewLine();
        canvas_.PrintTabUncut(h.Number, 1.25);
        canvas_.PrintTab(QString());
        canvas_.PrintTab(canvas_.FitText(h.ProductType, 1.45));
        canvas_.PrintTab(QString());
        canvas_.PrintTab(QString());
        canvas_.PrintTabUncut(money(h.dividends) + Blanks, 2);
        canvas_.PrintTab(QString());
        canvas_.PrintTab(dateText(h.AsOf));
        canvas_.NewLine();
        sums.purchases += h.purchases;
        sums.dividends += h.dividends;
        sums.value += h.CurrentValue;
        CheckForNewPage();
        checkCancel();
    }
    canvas_.NewLine();
    setHoldingRowTabs(25);
    canvas_.SetBold(true);
    canvas_.PrintTab(QString());
    canvas_.PrintTab(QStringLiteral("Totals:"));
    for (int i = 0; i < 3; ++i)
        canvas_.PrintTab(QString());
    canvas_.PrintTabUncut(money(sums.purchases) + Blanks, 2);
    canvas_.PrintTab(QString());
    canvas_.PrintTabUncut(money(sums.value), 1);
    canvas_.NewLine();
    for (int i = 0; i < 5; ++i)
        canvas_.PrintTab(QString());
    canvas_.PrintTabUncut(money(sums.dividends) + Blanks, 2);
    canvas_.PrintTab(QString());
    canvas_.PrintTab(QString());
    canvas_.SetBold(false);
    return sums;
}

void CustomSummaryAReport::printVannHeading()
{
    canvas_.ClearTabs();
    canvas_.SetTab(0.5, Justify::Center, 10.0);
    for (int i = 0; i < 3; ++i)
        canvas_.NewLine();
    canvas_.SetBold(true);
    canvas_.PrintTab(QStringLiteral("Variable Annuity"));
    canvas_.NewLine();
    canvas_.NewLine();
    canvas_.ClearTabs();
    canvas_.SetTab(0.5, Justify::Left, 2);
    canvas_.SetTab(2.5, Justify::Left, 1.25);
    canvas_.SetTab(3.75, Justify::Left, 2.25);
    canvas_.SetTab(6.0, Justify::Left, 0.5);
    canvas_.SetTab(6.5, Justify::Right, 2.25);
    canvas_.SetTab(8.75, Justify::Right, 1);
    for (const char* t : {"Owner/", "Acct", "Company", "Acct Type", "Product", "Account"})
        printHeadingIn(canvas_, t);
    canvas_.NewLine();
    for (const char* t : {"Acct#", "Open Date", "Product Type", "", "Purchases", "Balance"})
        printHeadingIn(canvas_, t);
    canvas_.SetBold(false);
    canvas_.NewLine();
    canvas_.MoveTo(0.5, canvas_.YPos());
    canvas_.LineTo(10.0, canvas_.YPos());
    canvas_.NewLine();
}

void CustomSummaryAReport::setContractRowTabs(int shade)
{
    canvas_.ClearTabs();
    canvas_.SetTab(0.5, Justify::Left, 2, 0, 0, shade);
    canvas_.SetTab(2.5, Justify::Left, 1.25, 0, 0, shade);
    canvas_.SetTab(3.75, Justify::Left, 2.25, 0, 0, shade);
    canvas_.SetTab(6.0, Justify::Left, 1, 0, 0, shade);
    canvas_.SetTab(7.0, Justify::Right, 1.75, 0, 0, shade);
    canvas_.SetTab(8.75, Justify::Right, 1, 0, 0, shade);
}

CustomSummaryAReport::Totals CustomSummaryAReport::PrintVann(const Client& client)
{
    const QList<Contract> contracts = loadContracts(client.key);
    CheckForNewPage();
    printVannHeading();
    Totals sums;
    for (qsizetype i = 0; i < contracts.size(); ++i) {
        if (i > 0 && CheckForNewPage())
            printVannHeading();
        const Contract& c = contracts[i];
        setContractRowTabs(i % 2 == 0 ? 0 : 25);
        canvas_.PrintTab(canvas_.FitText(c.Owner, 2));
        canvas_.PrintTab(dateText(c.AcctOpen));
        canvas_.PrintTab(canvas_.FitText(c.Company, 2.25));
        canvas_.PrintTab(canvas_.FitText(IraTypeName(c.IRAType), 1));
        canvas_.PrintTabUncut(money(c.purchases), 1.75);
        canvas_.PrintTabUncut(money(c.balance), 1);
        canvas_.NewLine();
        canvas_.PrintTabUncut(c.Number, 2);
        canvas_.PrintTab(QString());
        canvas_.PrintTab(canvas_.FitText(c.ProductType, 2.25));
        for (int k = 0; k < 3; ++k)
            canvas_.PrintTab(QString());
        canvas_.NewLine();
        sums.purchases += c.purchases;
        sums.value += c.balance;
        checkCancel();
    }
    canvas_.NewLine();
    setContractRowTabs(25);
    canvas_.SetBold(true);
    canvas_.PrintTab(QString());
    canvas_.PrintTab(QStringLiteral("Totals:"));
    canvas_.PrintTab(QString());
    canvas_.PrintTab(QString());
    canvas_.PrintTabUncut(money(sums.purchases), 1.75);
    canvas_.PrintTabUncut(money(sums.value), 1);
    canvas_.SetBold(false);
    return sums;
}
