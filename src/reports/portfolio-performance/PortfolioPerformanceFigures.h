#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The figures of one mutual fund holding over an evaluation period, from its
// transactions and its month-end balances, without database access.
//
// The period rule. A month-end balance already holds every transaction up to
// its own date, so money is counted only between the two balances the gain is
// taken from:
//   beginning value = the last balance dated on or before From (0 when there
//                     is none: the holding had no recorded value yet);
//   ending value    = the last balance dated on or before To (this may be the
//                     beginning balance itself when none is newer);
//   money in / out  = transactions dated after the beginning balance's date (from
//                     the first transaction when there is no beginning balance)
//                     up to and including the ending balance's date.
// Then ending - beginning - money in + money out is the change in value the
// holding earned, and nothing is counted twice or left out.

namespace portfolioperformance {

// A percentage that is not available prints as "N/A".
inline constexpr double NotAvailable = -200.0;

// One SDeposit row of a holding.
struct Deposit {
    QDate date;
    double shares = 0;
    double price = 0; // InitialSharePrice
    double contribution = 0; // InitialContribution
    double costBasis = 0;
    QString txType;
    QString dTypeCode;
    bool dividendEmpty = true; // DividendAmt and DividendCGAmt both empty (0 is not empty)
};

// One month-end balance of a holding.
struct BalancePoint {
    QDate date;
    double balance = 0;
};

// The two balances of the rule and the window of transactions between them.
struct HoldingPeriod {
    bool hasStart = false;
    QDate startDate;
    double startBalance = 0;
    bool hasEnd = false;
    QDate endDate;
    double endBalance = 0;

    // True when a transaction of that date is counted.
    bool counts(const QDate& date) const;
};

// balances in date order (rows of one date: the last one holds).
HoldingPeriod periodOf(const QList<BalancePoint>& balances, const QDate& from, const QDate& to);

// Money in: Shares x InitialSharePrice of the counted purchases (Shares > 0,
// TxType not "900", not a dividend or capital-gain distribution).
double getTotalContributions(const QList<Deposit>& deposits, const HoldingPeriod& period);
// Money out, as a positive amount: the counted redemptions (Shares < 0) that
// are not distributions.
double getTotalWithdrawls(const QList<Deposit>& deposits, const HoldingPeriod& period);
// Cost basis of every deposit of the holding, whatever its date.
double getCostBasis(const QList<Deposit>& deposits);
// A money market fund: at least one counted transaction, every one at a share
// price of 1.
bool isMMarket(const QList<Deposit>& deposits, const HoldingPeriod& period);
// InitialContribution of the counted dividends (DTypeCode "0").
double getDividends(const QList<Deposit>& deposits, const HoldingPeriod& period);
// Money market yield: dividends / (beginning value + counted transactions) x 100.
double getROR2(const QList<Deposit>& deposits, const HoldingPeriod& period);
// Change of the daily price between the two dates' prices.
double getROR(std::optional<double> navFrom, std::optional<double> navTo);
// Change from the balance history; needs a beginning and an ending value.
double getRORNDST(double beginning, double ending, double contributions, double withdrawals);
// The grand percentage of a person: gain / (beginning + contributions) x 100;
// not available without a beginning value or when it is exactly 0.
double grandPercent(double gain, double beginning, double contributions);

// "##0.0000%" with negatives in parentheses, or "N/A".
QString percentText(double percent);

} // namespace portfolioperformance
