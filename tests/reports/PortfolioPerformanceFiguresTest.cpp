/*
 * Unit tests for the calculations behind the portfolio performance report, with no database
 * involved. They cover picking a period's start and end balances from a balance history and
 * deciding which transaction dates count toward the period. They also check totals of
 * contributions, withdrawals and dividends, the return formulas and their N/A cases, percentage
 * text, and the money-market test. buy builds a Deposit whose contribution is shares times price,
 * so negative shares make a redemption. Several tests are tables of cases checked in a loop, with
 * the date streamed into each failure message.
 */
#include "reports/portfolio-performance/PortfolioPerformanceFigures.h"

#include <gtest/gtest.h>

using namespace portfolioperformance;

namespace {

// With the default price of 10, buy(d, 100) contributes 1000 and buy(d, -20) contributes -200.
Deposit buy(const QDate& date, double shares, double price = 10)
{
    Deposit d;
    d.date = date;
    d.shares = shares;
    d.price = price;
    d.contribution = shares * price;
    return d;
}

} // namespace

TEST(PortfolioPerformanceFigures, PeriodTakesTheLastBalancesOnOrBeforeEachEnd)
{
    // Two rows share 01/31/2026, 1100 then 1150, to show which row of a date is taken.
    const QList<BalancePoint> history = {{QDate(2025, 11, 30), 900}, {QDate(2025, 12, 31), 1000},
        {QDate(2026, 1, 31), 1100}, {QDate(2026, 1, 31), 1150}, {QDate(2026, 2, 28), 1200}};
    struct Case {
        QDate from, to;
        bool hasStart;
        double start;
        bool hasEnd;
        double end;
    };
    // In the second case the start of 01/01 takes 12/31's 1000, and the end of 02/27 takes 01/31's
    // later row, 1150. In the third, nothing lies on or before 2025-01-01, so there is no start,
    // while the end takes 11/30's 900.
    const Case cases[] = {
        {QDate(2025, 12, 31), QDate(2026, 2, 28), true, 1000, true, 1200},
        {QDate(2026, 1, 1), QDate(2026, 2, 27), true, 1000, true, 1150}, // last row of a date
        {QDate(2025, 1, 1), QDate(2025, 12, 1), false, 0, true, 900},
        {QDate(2025, 1, 1), QDate(2025, 6, 1), false, 0, false, 0},
        {QDate(2026, 3, 1), QDate(2026, 3, 15), true, 1200, true, 1200}, // nothing newer
    };
    for (const Case& c : cases) {
        const HoldingPeriod p = periodOf(history, c.from, c.to);
        EXPECT_EQ(p.hasStart, c.hasStart) << c.from.toString().toStdString();
        EXPECT_EQ(p.startBalance, c.start) << c.from.toString().toStdString();
        EXPECT_EQ(p.hasEnd, c.hasEnd) << c.to.toString().toStdString();
        EXPECT_EQ(p.endBalance, c.end) << c.to.toString().toStdString();
    }
}

TEST(PortfolioPerformanceFigures, MoneyCountsAfterTheBeginningBalanceUpToTheEndingOne)
{
    HoldingPeriod p;
    p.hasStart = p.hasEnd = true;
    p.startDate = QDate(2025, 12, 31);
    p.endDate = QDate(2026, 3, 31);
    struct Case {
        QDate date;
        bool counted;
    };
    // A date counts when it is after startDate and no later than endDate. An invalid date never
    // counts.
    const Case cases[] = {
        {QDate(2025, 12, 30), false},
        {QDate(2025, 12, 31), false}, // already in the beginning balance
        {QDate(2026, 1, 1), true},
        {QDate(2026, 3, 31), true}, // in the ending balance
        {QDate(2026, 4, 1), false},
        {QDate(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.counts(c.date), c.counted) << c.date.toString().toStdString();
    HoldingPeriod fresh = p; // no balance before the period: from the first transaction
    fresh.hasStart = false;
    EXPECT_TRUE(fresh.counts(QDate(2020, 1, 1)));
    HoldingPeriod none; // no balance at all: nothing valued, nothing counted
    EXPECT_FALSE(none.counts(QDate(2026, 1, 1)));
}

TEST(PortfolioPerformanceFigures, ContributionsAndWithdrawalsLeaveOutDistributionsAndTransfers)
{
    HoldingPeriod p;
    p.hasEnd = true;
    p.endDate = QDate(2026, 12, 31);
    const QDate d(2026, 6, 1);
    Deposit transfer = buy(d, 10);
    transfer.txType = "900";
    Deposit reinvested = buy(d, 5);
    reinvested.dividendEmpty = false;
    Deposit zeroDividend = buy(d, 7);
    zeroDividend.dividendEmpty = false; // a dividend field holding 0 is not empty
    Deposit distributionOut = buy(d, -3);
    distributionOut.dividendEmpty = false;
    // Only buy(d, 100) counts as a contribution (1000). The transfer (TxType "900") and the rows
    // whose dividend field is filled are left out. Withdrawals come only from buy(d, -20),
    // reported as a positive 200.
    const QList<Deposit> all
        = {buy(d, 100), transfer, reinvested, zeroDividend, buy(d, -20), distributionOut};
    EXPECT_DOUBLE_EQ(getTotalContributions(all, p), 1000);
    EXPECT_DOUBLE_EQ(getTotalWithdrawls(all, p), 200);
}

TEST(PortfolioPerformanceFigures, PercentagesThatCannotBeComputedAreNotAvailable)
{
    // A zero beginning or zero ending value gives NotAvailable. 1000 growing to 1100 with no money
    // moved gives 10 percent.
    EXPECT_EQ(getRORNDST(0, 100, 0, 0), NotAvailable);
    EXPECT_EQ(getRORNDST(100, 0, 0, 0), NotAvailable);
    EXPECT_EQ(getRORNDST(-500, 100, 500, 0), NotAvailable); // beginning + contributions = 0
    EXPECT_DOUBLE_EQ(getRORNDST(1000, 1100, 0, 0), 10.0);
    // A start of zero or no start at all gives NotAvailable. 20 to 22.5 gives 12.5 percent.
    EXPECT_EQ(getROR(0.0, 10.0), NotAvailable);
    EXPECT_EQ(getROR(std::nullopt, 10.0), NotAvailable);
    EXPECT_DOUBLE_EQ(getROR(20.0, 22.5), 12.5);
    EXPECT_EQ(grandPercent(10, 0, 100), NotAvailable);
    EXPECT_EQ(grandPercent(0, 100, 0), NotAvailable);
    EXPECT_EQ(grandPercent(10, -100, 100), NotAvailable);
    // Negative values appear in parentheses without a minus sign, and every value is shown to four
    // decimals.
    EXPECT_EQ(percentText(NotAvailable), "N/A");
    EXPECT_EQ(percentText(-12.34567), "(12.3457%)");
    EXPECT_EQ(percentText(0.3), "0.3000%");
}

TEST(PortfolioPerformanceFigures, MoneyMarketNeedsEveryCountedPriceAtOne)
{
    HoldingPeriod p;
    p.hasStart = p.hasEnd = true;
    p.startDate = QDate(2025, 12, 31);
    p.startBalance = 1000;
    p.endDate = QDate(2026, 3, 31);
    Deposit div = buy(QDate(2026, 1, 31), 20, 1);
    div.dTypeCode = "0";
    div.dividendEmpty = false;
    const QList<Deposit> cash
        = {buy(QDate(2025, 12, 1), 10, 3), buy(QDate(2026, 2, 1), 80, 1), div};
    EXPECT_TRUE(isMMarket(cash, p)); // the December purchase lies before the period
    EXPECT_DOUBLE_EQ(getDividends(cash, p), 20);
    // The 20 of dividends over 1100 gives about 1.818 percent.
    EXPECT_DOUBLE_EQ(getROR2(cash, p), 20.0 / 1100 * 100);
    // One counted price of 1.01 is enough to fail the test, and an empty list is not a money
    // market either.
    EXPECT_FALSE(isMMarket({buy(QDate(2026, 2, 1), 80, 1.01)}, p));
    EXPECT_FALSE(isMMarket({}, p));
}
