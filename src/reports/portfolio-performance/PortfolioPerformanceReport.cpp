/*
 * Prints the portfolio performance report for each chosen person, with page breaks between people.
 * buildTempTable first copies the month-end balances of every chosen person into a scratch table.
 * Then, per person, calcTotalFunds loads holdings, deposits and balances into maps keyed by
 * SequenceNo. After that come the headers, one row per holding grouped by investment class with
 * class subtotals, and grand totals. The figures come from the portfolioperformance functions, and
 * daily prices are cached in prices_. buildTempTable must run before any loadBalances, and
 * calcTotalFunds must run before the printing that reads its members.
 */
#include "reports/portfolio-performance/PortfolioPerformanceReport.h"

#include "core/Format.h"
#include "core/PageText.h"
#include "data/ClientDatabase.h"
#include "data/DatabaseError.h"
#include "data/Mirror.h"
#include "data/Query.h"
#include "data/ScratchTable.h"

#include <QSet>

#include <algorithm>
#include <utility>

using namespace portfolioperformance;

namespace {

const QString Money = QStringLiteral("\"$\"#,##0.00;(\"$\"#,##0.00)");
const QString AllocationPattern = QStringLiteral("##\"%\"");
const QString PeriodDate = QStringLiteral("mm/dd/yyyy");
const QString PurchaseDate = QStringLiteral("m/d/yyyy");
const QString TempTable = QStringLiteral("tempTable");
const QString LineEnd = QStringLiteral("\r\n");

// Tabs of the class rows (1-based, as setIClassTabs sets them).
enum Tab {
    // Numbering starts at 1 so each value equals the number of tab stops passed to reach its
    // column in setIClassTabs: 0.5, 0.65, then ten right stops from 1.75 to 9.25. printAmounts
    // depends on these values being consecutive.
    TabClass = 1,
    TabProduct,
    TabAllocation,
    TabContributions,
    TabWithdrawals,
    TabPurchaseDate,
    TabCostBasis,
    TabBeginning,
    TabEnding,
    TabEmpty,
    TabGain,
    TabPercent,
};

// The room an amount may take in its column: the cell's fitting width, kept
// clear of the column to its left. Wider amounts print smaller, never cut.
double amountWidth(int tab)
{
    // The 1.0 default covers the class, product, allocation and empty columns.
    switch (tab) {
    case TabContributions:
    case TabWithdrawals:
    case TabEnding:
    case TabGain:
        return 0.95;
    case TabCostBasis:
        return 0.9;
    case TabPurchaseDate:
    case TabBeginning:
    case TabPercent:
        return 0.75;
    default:
        return 1.0;
    }
}

QString money(double v)
{
    return formatNumber(Money, v);
}

QString moneyOrNa(double v)
{
    // periodOf leaves 0 when no balance was found, so a zero balance prints as N/A.
    return v == 0 ? QStringLiteral("N/A") : money(v);
}

QString priceKey(const QString& cusip, const QString& fundCode, const QDate& date)
{
    // The separator keeps different splits apart, so "AB" + "C" and "A" + "BC" give different
    // keys.
    return cusip + u'\x1f' + fundCode + u'\x1f' + date.toString(Qt::ISODate);
}

void bindKey(Query& q, const ClientKey& key)
{
    // Every per-person query names the person as :P1 and :P2.
    q.bind(QStringLiteral("P1"), key.ClientID);
    q.bind(QStringLiteral("P2"), key.DependentID);
}

} // namespace

void PortfolioPerformanceReport::Totals::add(const Totals& o)
{
    contributions += o.contributions;
    withdrawals += o.withdrawals;
    costBasis += o.costBasis;
    beginning += o.beginning;
    ending += o.ending;
    currentValue += o.currentValue;
    gain += o.gain;
    percentSum += o.percentSum;
}

PortfolioPerformanceReport::PortfolioPerformanceReport(
    ReportCanvas& canvas, ReportContext& ctx, const PortfolioPerformanceOptions& options)
    : ClientReportBase(canvas, ctx, options)
    , variant_(furniture::PortfolioPerformance())
{
}

void printPortfolioPerformance(
    ReportCanvas& canvas, ReportContext& ctx, const PortfolioPerformanceOptions& options)
{
    requireDatabase(ctx);
    // Every query of the people's balances and deposits names the client.
    const ClientDatabase::ClientScope scope(*ctx.database, options.clients);
    // The report runs entirely while scope is alive, because scope is destroyed only when this
    // function returns.
    PortfolioPerformanceReport report(canvas, ctx, options);
    report.detailShellBodyAfter();
}

void PortfolioPerformanceReport::warn(const QString& text)
{
    // Warnings are dropped when there is no list. Each warning ends with CR LF.
    if (ctx_.WarningList)
        ctx_.WarningList->append(text + LineEnd);
}

QString PortfolioPerformanceReport::searchNameOf(const ClientKey& person)
{
    Query q(db_,
        QStringLiteral(
            "SELECT SearchName FROM LClient WHERE ClientID = :P1 AND DependentID = :P2"));
    bindKey(q, person);
    q.exec();
    return q.next() ? pageText(q.text(0)) : QString();
}

// ---- the body -------------------------------------------------------------

void PortfolioPerformanceReport::detailShellBodyAfter()
{
    canvas_.setOrientation(Orientation::Landscape);
    canvas_.setMarginTop(0.5);
    canvas_.setMarginLeft(0.5);
    canvas_.setMarginRight(0.5);
    canvas_.setMarginBottom(0.75);
    buildTempTable();
    const qsizetype n = opt_.clients.size();
    if (ctx_.status) {
        ctx_.status->setProgressMin(0);
        // Progress runs 0 to n - 1, and one step is added after each person.
        ctx_.status->setProgressMax(n - 1);
        ctx_.status->setStatusInfo(PleaseWait);
    }
    for (qsizetype i = 0; i < n; ++i) {
        printPerson(opt_.clients[i]);
        // No page break follows the last person.
        if (i + 1 < n)
            canvas_.newPage();
        if (ctx_.status)
            ctx_.status->addProgress(1);
    }
}

void PortfolioPerformanceReport::printPerson(const ClientKey& person)
{
    // Grand totals are reset so they never mix people.
    grand = {};
    calcTotalFunds(person);
    const ClientInfo client = loadClient(db_, person.ClientID, person.DependentID);
    printReportHeader(canvas_, ctx_, variant_, client);
    printBrokerInfo(canvas_, ctx_, variant_, loadBroker(db_), loadAgent(db_, client.AgentName));
    printBodyHeader();
    printInvestments();
    printGTotals();
    printDisclaimer(canvas_, ctx_, variant_);
}

// The month-end fund balances of the chosen people, with their own keys so a
// holding only ever finds its own rows. Every year up to To is kept: the
// beginning balance may lie before From's year.
void PortfolioPerformanceReport::buildTempTable()
{
    // Read first, then write in one transaction: a table mirrored on first
    // use must not start its own transaction inside ours.
    QList<QVariantList> rows;
    // A person chosen twice has their balances copied only once, so no balance rows are
    // duplicated.
    QSet<QPair<int, int>> done;
    for (const ClientKey& person : opt_.clients) {
        if (done.contains({person.ClientID, person.DependentID}))
            continue;
        done.insert({person.ClientID, person.DependentID});
        Query q(db_,
            QStringLiteral("SELECT Balance, YearNo, MonthNo, DayNo, Number, CUSIP, FundCode, "
                           "SequenceNo\nFROM PrBalHst\nWHERE ClientID = :P1 AND DependentID = "
                           ":P2 AND FileType = 3 AND YearNo <= :P3\n"
                           "ORDER BY YearNo, MonthNo, DayNo, rowid"));
        bindKey(q, person);
        // Only the year of To limits the query. Later dates in that year are copied but never
        // qualify in periodOf.
        q.bind(QStringLiteral("P3"), opt_.dateEnd.year());
        q.exec();
        QString name;
        while (q.next()) {
            // QDate rejects impossible values such as month 2 day 30. The row is then skipped with
            // a warning instead of being stored with an invalid date.
            const int y = int(q.integer(1)), m = int(q.integer(2)), d = int(q.integer(3));
            const QDate date(y, m, d);
            if (!date.isValid()) {
                // The name is looked up at the first bad row and reused for later ones.
                if (name.isNull())
                    name = searchNameOf(person);
                warn(QStringLiteral("Balance history row skipped, its date is impossible "
                                    "(year %1, month %2, day %3) for %4 Account Number: %5")
                         .arg(y)
                         .arg(m)
                         .arg(d)
                         .arg(name, pageText(q.text(4))));
                continue;
            }
            // Values follow the ScratchTable column order below. Number, CUSIP and FundCode are
            // trimmed so balancesOf can compare them with the trimmed holding fields.
            rows.append({q.number(0), q.text(4).trimmed(), q.text(5).trimmed(), q.text(6).trimmed(),
                3, date, person.ClientID, person.DependentID, q.integer(7)});
        }
    }

    using T = ScratchTable::Type;
    ScratchTable table(db_, TempTable,
        {{"Balance", T::Number}, {"Number", T::Text}, {"CUSIP", T::Text}, {"FundCode", T::Text},
            {"FileType", T::Integer}, {"balDate", T::Date}, {"ClientID", T::Integer},
            {"DependentID", T::Integer}, {"SequenceNo", T::Integer}});
    const QString context = QStringLiteral("Scratch table tempTable");
    sqlExec(db_.handle(), QStringLiteral("BEGIN"), context);
    try {
        for (const QVariantList& row : std::as_const(rows))
            table.append(row);
        sqlExec(db_.handle(), QStringLiteral("COMMIT"), context);
    } catch (...) {
        try {
            sqlExec(db_.handle(), QStringLiteral("ROLLBACK"), context);
        } catch (const DatabaseError&) {
            // the first error is the one to tell
        }
        throw;
    }
    // The index is created after the inserts and follows loadBalances: filter on the client, then
    // order by SequenceNo and balDate.
    sqlExec(db_.handle(),
        QStringLiteral("CREATE INDEX scratch.tempTable_holding ON tempTable(ClientID, "
                       "DependentID, SequenceNo, balDate)"),
        context);
}

void PortfolioPerformanceReport::calcTotalFunds(const ClientKey& person)
{
    // All per-person state is reset here, because members from the previous person would otherwise
    // remain.
    person_ = person;
    SearchName = searchNameOf(person);
    TotalFunds = 0;
    classList.clear();
    holdings_.clear();
    Query q(db_,
        QStringLiteral("SELECT IClass, ProductType, TxDate, CurrentValue, Number, SequenceNo, "
                       "CUSIP, FundCode, IsDST\nFROM Stock WHERE ClientID = :P1 AND DependentID = "
                       ":P2\nORDER BY rowid"));
    bindKey(q, person);
    q.exec();
    QStringList classes;
    while (q.next()) {
        Holding h;
        h.IClass = q.text(0).trimmed();
        h.ProductType = q.text(1);
        h.TxDate = q.date(2);
        h.CurrentValue = q.number(3);
        h.Number = q.text(4).trimmed();
        h.SequenceNo = int(q.integer(5));
        h.CUSIP = q.text(6).trimmed();
        h.FundCode = q.text(7).trimmed();
        h.IsDST = q.logical(8);
        // TotalFunds includes holdings without a class, so allocation percentages are shares of
        // every holding, printed or not.
        TotalFunds += h.CurrentValue;
        if (h.IClass.isEmpty())
            warn(QStringLiteral("Investment class unassigned for ") + SearchName
                + QStringLiteral(" Account Number: ") + pageText(h.Number));
        else if (!classes.contains(h.IClass))
            classes << h.IClass;
        holdings_ << h;
    }
    // Ascending as the database orders text; no limit on the number of classes.
    std::sort(classes.begin(), classes.end(),
        [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    classList = classes;
    // Deposits and balances are loaded after the holdings so figuresOf can find them by
    // SequenceNo.
    loadDeposits(person);
    loadBalances(person);
}

void PortfolioPerformanceReport::loadDeposits(const ClientKey& person)
{
    deposits_.clear();
    Query q(db_,
        QStringLiteral("SELECT SequenceNo, DepositDate, Shares, InitialSharePrice, "
                       "InitialContribution, CostBasis, TxType, DTypeCode, DividendAmt, "
                       "DividendCGAmt\nFROM SDeposit WHERE ClientID = :P1 AND DependentID = :P2\n"
                       "ORDER BY SequenceNo, rowid"));
    bindKey(q, person);
    q.exec();
    while (q.next()) {
        Deposit d;
        d.date = q.date(1);
        d.shares = q.number(2);
        d.price = q.number(3);
        d.contribution = q.number(4);
        d.costBasis = q.number(5);
        d.txType = q.text(6);
        d.dTypeCode = q.text(7);
        // Both amounts must be empty: a stored 0 still marks a distribution.
        d.dividendEmpty = q.isEmpty(8) && q.isEmpty(9);
        // Rows are grouped by SequenceNo. Their order within a group does not matter to the sums.
        deposits_[int(q.integer(0))] << d;
    }
}

void PortfolioPerformanceReport::loadBalances(const ClientKey& person)
{
    balances_.clear();
    Query q(db_,
        QStringLiteral("SELECT SequenceNo, Number, CUSIP, FundCode, balDate, Balance\n"
                       "FROM scratch.tempTable WHERE ClientID = :P1 AND DependentID = :P2\n"
                       "ORDER BY SequenceNo, balDate, rowid"));
    bindKey(q, person);
    q.exec();
    // Rows come out in balDate order within each SequenceNo, as periodOf needs. rowid keeps the
    // copy order for equal dates, so the last copied row of a date wins.
    while (q.next())
        balances_[int(q.integer(0))]
            << BalanceRow {q.text(1), q.text(2), q.text(3), {q.date(4), q.number(5)}};
}

QList<BalancePoint> PortfolioPerformanceReport::balancesOf(const Holding& h) const
{
    QList<BalancePoint> points;
    // SequenceNo alone is not enough: Number, CUSIP and FundCode must also match, so a holding
    // never takes another's rows.
    for (const BalanceRow& r : balances_.value(h.SequenceNo))
        if (r.Number == h.Number && r.CUSIP == h.CUSIP && r.FundCode == h.FundCode)
            points << r.point;
    return points;
}

double PortfolioPerformanceReport::getStartBalance(const Holding& h)
{
    return periodOf(balancesOf(h), opt_.dateStart, opt_.dateEnd).startBalance;
}

double PortfolioPerformanceReport::getEndBalance(const Holding& h)
{
    return periodOf(balancesOf(h), opt_.dateStart, opt_.dateEnd).endBalance;
}

// ---- prices -----------------------------------------------------------------

std::optional<PortfolioPerformanceReport::Price> PortfolioPerformanceReport::lastPrice(
    const QString& cusip, const QString& fundCode, const QDate& date)
{
    // The date is part of the key, so each holding and date combination queries the database at
    // most once.
    const QString key = priceKey(cusip, fundCode, date);
    const auto found = prices_.constFind(key);
    if (found != prices_.constEnd())
        return *found;
    Query q(db_,
        QStringLiteral("SELECT PriceDate, Nav FROM DSTSPHST\nWHERE CUSIP = :P1 AND "
                       "COALESCE(FundCode, '') = :P2 AND PriceDate <= :P3\n"
                       "ORDER BY PriceDate DESC, rowid DESC LIMIT 1"));
    q.bind(QStringLiteral("P1"), cusip);
    q.bind(QStringLiteral("P2"), fundCode);
    q.bind(QStringLiteral("P3"), date);
    q.exec();
    std::optional<Price> price;
    // A row whose date cannot be read counts as no price. The miss is cached as nullopt, so it is
    // not queried again.
    if (q.next() && q.date(0).isValid())
        price = Price {q.date(0), q.number(1)};
    prices_.insert(key, price);
    return price;
}

// Prices exist on trading days only: a weekend or holiday takes the last
// price before it, and the warnings say so.
std::optional<double> PortfolioPerformanceReport::navOn(const Holding& h, const QDate& date)
{
    const std::optional<Price> p = lastPrice(h.CUSIP, h.FundCode, date);
    if (!p) {
        warn(QStringLiteral("No daily price on or before %1 for %2 Account Number: %3")
                 .arg(formatDate(PeriodDate, date), SearchName, pageText(h.Number)));
        return std::nullopt;
    }
    // Example: if To is a Saturday, Friday's price is used and a warning names both dates.
    if (p->date != date)
        warn(QStringLiteral("No daily price on %1; the price of %2 was used for %3 Account "
                            "Number: %4")
                 .arg(formatDate(PeriodDate, date), formatDate(PeriodDate, p->date), SearchName,
                     pageText(h.Number)));
    return p->nav;
}

double PortfolioPerformanceReport::dstPercent(const Holding& h)
{
    // Both dates are looked up, so both may add warnings even when the first price is missing.
    const std::optional<double> from = navOn(h, opt_.dateStart);
    const std::optional<double> to = navOn(h, opt_.dateEnd);
    return getROR(from, to);
}

// ---- figures ------------------------------------------------------------------

PortfolioPerformanceReport::Figures PortfolioPerformanceReport::figuresOf(const Holding& h)
{
    Figures f;
    const QList<Deposit> deposits = deposits_.value(h.SequenceNo);
    f.period = periodOf(balancesOf(h), opt_.dateStart, opt_.dateEnd);
    f.contributions = getTotalContributions(deposits, f.period);
    f.withdrawals = getTotalWithdrawls(deposits, f.period);
    f.costBasis = getCostBasis(deposits);
    f.moneyMarket = isMMarket(deposits, f.period);
    f.beginning = f.period.startBalance;
    f.ending = f.period.endBalance;
    // For money market funds the gain is the counted dividends and the percentage is the yield,
    // not the change in value.
    if (f.moneyMarket) {
        f.gain = getDividends(deposits, f.period);
        f.percent = getROR2(deposits, f.period);
    } else {
        // Example: beginning 1000, ending 1200, contributions 150 and withdrawals 50 give a gain
        // of 100.
        f.gain = f.ending - f.beginning - f.contributions + f.withdrawals;
        // The daily price change is used only under AutoSelect for DST holdings. Every other
        // holding uses the balance history.
        const bool daily = opt_.percentChange == PercentChange::AutoSelect && h.IsDST;
        f.percent = daily ? dstPercent(h)
                          : getRORNDST(f.beginning, f.ending, f.contributions, f.withdrawals);
    }
    return f;
}

// ---- page layout ------------------------------------------------------------

void PortfolioPerformanceReport::headingRule()
{
    canvas_.setPen(Qt::black, 2, Qt::SolidLine);
    // The rule is drawn 0.03 below the text, across the page from x 0 to 11.
    const double y = canvas_.yPos() + 0.03;
    canvas_.setYPos(y);
    canvas_.moveTo(0, y);
    canvas_.lineTo(11.0, y);
}

void PortfolioPerformanceReport::printBodyHeader()
{
    canvas_.clearTabs();
    // A single centered stop at 5.0 places the period title.
    canvas_.setTab(5.0, Justify::Center, 1.0);
    canvas_.newLine();
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::BodyHeader);
    canvas_.print(QStringLiteral("\tEvaluation Period"));
    canvas_.newLine();
    canvas_.print(u'\t' + formatDate(PeriodDate, opt_.dateStart) + QStringLiteral(" - ")
        + formatDate(PeriodDate, opt_.dateEnd));
    headingRule();

    canvas_.clearTabs();
    canvas_.tabJustify(Justify::None);
    canvas_.setTab(0.5, Justify::Left, 1.0);
    // The heading rows use one left stop and ten right stops. Each leading tab in the texts below
    // moves to the next stop.
    for (double p : {1.75, 2.75, 3.75, 4.5, 5.25, 6.25, 7.25, 7.75, 8.25, 9.25})
        canvas_.setTab(p, Justify::Right, 1.0);
    canvas_.newLine();
    for (const char* text :
        {"\tClassification of", "\tAllocation", "\tContributions", "\tWithdrawls", "\tPurchase",
            "\tCost", "\tBeginning", "\tEnding", "\t", "\tGain /", "\tPercent"})
        canvas_.print(QString::fromLatin1(text));
    canvas_.newLine();
    for (const char* text : {"\tInvestments", "\t%", "\t\t", "\tDate", "\tBasis", "\tValue",
             "\tValue", "\t", "\tLoss", "\tChange"})
        canvas_.print(QString::fromLatin1(text));
    headingRule();
}

void PortfolioPerformanceReport::setIClassTabs()
{
    canvas_.clearTabs();
    canvas_.tabJustify(Justify::None);
    canvas_.setTab(0.5, Justify::Left, 1.0);
    canvas_.setTab(0.65, Justify::Left, 1.0);
    for (double p : {1.75, 2.75, 3.75, 4.5, 5.45, 6.25, 7.25, 7.75, 8.25, 9.25})
        canvas_.setTab(p, Justify::Right, 1.0);
    canvas_.setFont(QStringLiteral("Arial"), 10);
}

bool PortfolioPerformanceReport::checkForNewPage()
{
    // Returns whether a break happened. After a break the callback reprints the column headings
    // and restores the class tabs.
    return ::checkForNewPage(
        canvas_, ctx_, variant_, pagebreak::PortfolioPerformance(), 0, [this](ReportCanvas& c) {
            c.newLine();
            printBodyHeader();
            setIClassTabs();
            c.newLine();
            c.newLine();
        });
}

void PortfolioPerformanceReport::printInvestments()
{
    for (const QString& iclass : classList) {
        canvas_.newLine();
        printIClass(iclass);
    }
}

// Amounts in their tabs, from the tab the cursor has just passed.
void PortfolioPerformanceReport::printAmounts(
    const QList<std::pair<int, double>>& cells, int fromTab)
{
    // at counts the stops passed. Tabs are printed until one stop remains, because printTabUncut
    // moves to the next stop itself. Example: from TabAllocation, Contributions and Withdrawals
    // need no extra tab, but CostBasis needs one to skip the purchase date. Cells must come in
    // ascending tab order.
    int at = fromTab;
    for (const auto& [tab, value] : cells) {
        while (at < tab - 1) {
            canvas_.print(QStringLiteral("\t"));
            ++at;
        }
        canvas_.printTabUncut(money(value), amountWidth(tab));
        at = tab;
    }
}

void PortfolioPerformanceReport::printRow(const Holding& h, const Figures& f)
{
    QString allocation;
    // Allocation stays blank when TotalFunds is not positive or the share is exactly 0. Example:
    // 25,000 of 100,000 prints "25%".
    if (TotalFunds > 0) {
        const double share = h.CurrentValue / TotalFunds * 100;
        if (share != 0)
            allocation = formatNumber(AllocationPattern, share);
    }
    // The two tabs pass the class stop and reach the product stop. The product text is fitted to
    // 1.75 before the tab to allocation.
    canvas_.print(QStringLiteral("\t\t") + canvas_.fitText(pageText(h.ProductType), 1.75) + u'\t'
        + allocation);
    canvas_.printTabUncut(money(f.contributions), amountWidth(TabContributions));
    canvas_.printTabUncut(money(f.withdrawals), amountWidth(TabWithdrawals));
    canvas_.printTabUncut(
        h.TxDate.isValid() ? formatDate(PurchaseDate, h.TxDate) : QStringLiteral("none"),
        amountWidth(TabPurchaseDate));
    canvas_.printTabUncut(money(f.costBasis), amountWidth(TabCostBasis));
    canvas_.printTabUncut(moneyOrNa(f.beginning), amountWidth(TabBeginning));
    canvas_.printTabUncut(moneyOrNa(f.ending), amountWidth(TabEnding));
    // This tab skips the empty column before the gain.
    canvas_.print(QStringLiteral("\t"));
    canvas_.printTabUncut(money(f.gain), amountWidth(TabGain));
    canvas_.printTabUncut(percentText(f.percent), amountWidth(TabPercent));
}

void PortfolioPerformanceReport::printDoubleLine()
{
    const double x = canvas_.xPos(), y = canvas_.yPos();
    canvas_.setPen(Qt::black, 0.5, Qt::SolidLine);
    for (double drop : {0.03, 0.01}) {
        canvas_.moveTo(x - 0.7, y + drop);
        canvas_.lineTo(x, y + drop);
    }
}

// Under contributions, withdrawals, cost basis, beginning and ending values,
// gain and percentage.
void PortfolioPerformanceReport::doubleRules()
{
    // Four tabs reach the contributions stop. The steps below then reach withdrawals, cost basis,
    // beginning, ending, gain and percent, skipping the purchase date and the empty column.
    canvas_.print(QStringLiteral("\t\t\t\t"));
    printDoubleLine();
    for (const char* step : {"\t", "\t\t", "\t", "\t", "\t\t", "\t"}) {
        canvas_.print(QString::fromLatin1(step));
        printDoubleLine();
    }
}

void PortfolioPerformanceReport::printIClass(const QString& iclass)
{
    // calcTotalFunds never adds an empty class to classList.
    if (iclass.isEmpty())
        return;
    setIClassTabs();
    canvas_.print(u'\t' + pageText(iclass));
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::Body);
    Totals sums;
    for (const Holding& h : std::as_const(holdings_)) {
        if (h.IClass != iclass)
            continue;
        const Figures f = figuresOf(h);
        printRow(h, f);
        sums.contributions += f.contributions;
        sums.withdrawals += f.withdrawals;
        sums.costBasis += f.costBasis;
        sums.beginning += f.beginning;
        sums.ending += f.ending;
        sums.gain += f.gain;
        sums.currentValue += h.CurrentValue;
        // Unavailable percentages are left out of percentSum.
        if (f.percent != NotAvailable)
            sums.percentSum += f.percent;
        // Rows after a page break print smaller.
        if (checkForNewPage())
            canvas_.setFont(QStringLiteral("Arial"), 8);
        canvas_.newLine();
        if (ctx_.status)
            ctx_.status->processEvents();
    }
    canvas_.newLine();
    doubleRules();
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    canvas_.print(QStringLiteral("\t\t\t"));
    // Three tabs leave the cursor past TabAllocation. The class subtotal row prints no percentage.
    printAmounts({{TabContributions, sums.contributions}, {TabWithdrawals, sums.withdrawals},
                     {TabCostBasis, sums.costBasis}, {TabBeginning, sums.beginning},
                     {TabEnding, sums.ending}, {TabGain, sums.gain}},
        TabAllocation);
    // Holdings without a class never reach the grand totals.
    grand.add(sums);
    canvas_.newLine();
}

void PortfolioPerformanceReport::printGTotals()
{
    setIClassTabs();
    canvas_.newLine();
    // The result is ignored: a break may fall before the totals.
    checkForNewPage();
    doubleRules();
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    // Money market dividends stand in the class gains; the grand gain is the
    // change in value itself.
    grand.gain = grand.ending - grand.beginning - grand.contributions + grand.withdrawals;
    // The text leaves the cursor at TabProduct, so printAmounts adds one tab over the allocation
    // column.
    canvas_.print(QStringLiteral("\t\tTotals:"));
    printAmounts({{TabContributions, grand.contributions}, {TabWithdrawals, grand.withdrawals},
                     {TabCostBasis, grand.costBasis}, {TabBeginning, grand.beginning},
                     {TabEnding, grand.ending}, {TabGain, grand.gain}},
        TabProduct);
    // Gain was the last cell, so this moves straight to the percent stop. grandPercent gives N/A
    // without a beginning value or for a result of exactly 0.
    canvas_.printTabUncut(
        percentText(grandPercent(grand.gain, grand.beginning, grand.contributions)),
        amountWidth(TabPercent));
    canvas_.newLine();
    canvas_.setBold(false);
}
