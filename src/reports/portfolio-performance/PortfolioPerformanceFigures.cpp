/*
 * Computes the figures of one fund holding from plain lists of deposits and month-end balances.
 * periodOf picks the beginning and ending balances for From and To. HoldingPeriod::counts then
 * decides which transaction dates fall between those two balances, and each sum uses only the
 * dates it accepts. Percentages come back either as a number or as NotAvailable, and percentText
 * turns NotAvailable into "N/A".
 */
#include "reports/portfolio-performance/PortfolioPerformanceFigures.h"

#include "core/Format.h"

#include <cmath>

namespace portfolioperformance {

namespace {

const QString PercentPattern = QStringLiteral("##0.0000\"%\";(##0.0000\"%\")");

// Division results that cannot print as a number are not available.
double percentOrNa(double numerator, double denominator)
{
    // A zero denominator is refused before dividing. A tiny one that overflows to infinity, or a
    // 0/0 NaN, is caught by the isfinite check.
    if (denominator == 0)
        return NotAvailable;
    const double p = numerator / denominator * 100.0;
    return std::isfinite(p) ? p : NotAvailable;
}

bool isDividend(const Deposit& d)
{
    // Trimmed, so a padded code such as " 0" still marks a dividend.
    return d.dTypeCode.trimmed() == QLatin1String("0");
}

} // namespace

bool HoldingPeriod::counts(const QDate& date) const
{
    // Without an ending balance no transaction counts, and an invalid date never counts.
    if (!date.isValid() || !hasEnd)
        return false;
    // A transaction on the beginning balance's own date is already inside that balance. Example:
    // start 01/31 and end 06/30 counts 02/01 through 06/30 but not 01/31.
    if (hasStart && date <= startDate)
        return false;
    return date <= endDate;
}

HoldingPeriod periodOf(const QList<BalancePoint>& balances, const QDate& from, const QDate& to)
{
    HoldingPeriod p;
    // Balances must be in date order, because each qualifying row overwrites the previous one.
    // Example: balances on 01/31, 02/28 and 03/31, with From 02/15 and To 03/15, give start 01/31
    // and end 02/28.
    for (const BalancePoint& b : balances) {
        if (!b.date.isValid())
            continue;
        if (b.date <= from) {
            p.hasStart = true;
            p.startDate = b.date;
            p.startBalance = b.balance;
        }
        // With no newer balance before To, the same row becomes both start and end.
        if (b.date <= to) {
            p.hasEnd = true;
            p.endDate = b.date;
            p.endBalance = b.balance;
        }
    }
    return p;
}

double getTotalContributions(const QList<Deposit>& deposits, const HoldingPeriod& period)
{
    double sum = 0;
    for (const Deposit& d : deposits)
        if (period.counts(d.date) && d.shares > 0 && d.txType.trimmed() != QLatin1String("900")
            && d.dividendEmpty)
            sum += d.shares * d.price;
    return sum;
}

double getTotalWithdrawls(const QList<Deposit>& deposits, const HoldingPeriod& period)
{
    double sum = 0;
    for (const Deposit& d : deposits)
        if (period.counts(d.date) && d.shares < 0 && d.dividendEmpty)
            sum += d.shares * d.price;
    // Redemptions have negative shares, so negating the sum makes money out positive. Example: -10
    // shares at 20 gives 200.
    return -sum;
}

double getCostBasis(const QList<Deposit>& deposits)
{
    double sum = 0;
    for (const Deposit& d : deposits)
        sum += d.costBasis;
    return sum;
}

bool isMMarket(const QList<Deposit>& deposits, const HoldingPeriod& period)
{
    bool any = false;
    for (const Deposit& d : deposits) {
        if (!period.counts(d.date))
            continue;
        // A single price other than exactly 1.0 settles it. A window with no counted transaction
        // returns false.
        if (d.price != 1.0)
            return false;
        any = true;
    }
    return any;
}

double getDividends(const QList<Deposit>& deposits, const HoldingPeriod& period)
{
    double sum = 0;
    for (const Deposit& d : deposits)
        if (period.counts(d.date) && isDividend(d))
            sum += d.contribution;
    return sum;
}

double getROR2(const QList<Deposit>& deposits, const HoldingPeriod& period)
{
    double total = 0, dividends = 0;
    for (const Deposit& d : deposits) {
        if (!period.counts(d.date))
            continue;
        total += d.shares * d.price;
        if (isDividend(d))
            dividends += d.shares * d.price;
    }
    // Example: start 1000 with counted transactions of 200, 10 of them dividends, gives 10 / 1200
    // x 100 = 0.8333. A base of zero or below is not available.
    const double base = period.startBalance + total;
    return base > 0 ? percentOrNa(dividends, base) : NotAvailable;
}

double getROR(std::optional<double> navFrom, std::optional<double> navTo)
{
    if (!navFrom || !navTo)
        return NotAvailable;
    // A zero starting NAV reaches percentOrNa and comes back NotAvailable.
    return percentOrNa(*navTo - *navFrom, *navFrom);
}

double getRORNDST(double beginning, double ending, double contributions, double withdrawals)
{
    // Example: beginning 1000, ending 1150, contributions 100 and withdrawals 0 give (1150 - 1000
    // - 100) / 1100 x 100 = 4.5455.
    if (beginning == 0 || ending == 0)
        return NotAvailable;
    return percentOrNa(ending - beginning - contributions + withdrawals, beginning + contributions);
}

double grandPercent(double gain, double beginning, double contributions)
{
    if (beginning == 0)
        return NotAvailable;
    const double p = percentOrNa(gain, beginning + contributions);
    // A result of exactly 0 also prints as N/A.
    return p == 0 ? NotAvailable : p;
}

QString percentText(double percent)
{
    if (percent == NotAvailable || !std::isfinite(percent))
        return QStringLiteral("N/A");
    return formatNumber(PercentPattern, percent);
}

} // namespace portfolioperformance
