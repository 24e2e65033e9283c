/*
 * Checks the printed Portfolio Performance report line by line against hand-built holdings,
 * deposits, balance history and daily prices. Each test writes demo table rows through the
 * fixture, sets options and calls run(). It then reads the page document, either as whole lines
 * through lineStartingWith or as single text and line operations with their positions. Warnings
 * raised while printing collect in the shared warnings list, which some tests clear before each
 * run. The gain fixtures feed the first tests and the cache test at the end, so one set of
 * hand-added figures is checked several ways.
 */
#include "PortfolioPerformanceFixture.h"
#include "support/EmptyCacheRun.h"

#include <cmath>

// Adds one shared data set to the fixture, written only by the tests that call writeGainFixtures.
class PortfolioPerformanceReportTest : public PortfolioPerformanceFixture {
protected:
    // Three holdings in three classes, over 12/31/2025 - 03/31/2026:
    //  S4 "Steady Bond Fund" at $10 a share: 5,000 on 12/31 (with the $1,000 bought
    //     that day), $500 in on 2/10, $300 out on 3/31, 5,420 on 3/31: a $220 gain;
    //  S1 "New Growth Fund": $13,000 bought on 3/4, 13,500 on 3/31: a $500 gain;
    //  S2 "Cash Reserve Fund", money market: $950 a month from 10/15, nothing else.
    void writeGainFixtures()
    {
        // Stock rows carry client, sequence, class, name, current value and the date shown in the
        // date column. The client 2 row repeats client 1's keys so a later test can show that rows
        // are matched by client too.
        write(DemoTable::Stock,
            {stock(1, 4, "Bond", "Steady Bond Fund", 5420, QDate(2025, 6, 1)),
                stock(1, 1, "Growth", "New Growth Fund", 13500, QDate(2026, 3, 4)),
                stock(1, 2, "Money Market", "Cash Reserve Fund", 5700, QDate(2025, 10, 15)),
                // Another client's holding with the same keys and account number.
                stock(2, 4, "Bond", "Steady Bond Fund", 99999)});
        // Only the 2/10 and 3/31 rows of S4 fall inside the period, as its $500 contribution and
        // $300 withdrawal. The 6/1 and 12/31 rows show only in the column that sums every amount:
        // 4,000 + 1,000 + 500 - 300 = 5,200. Client 2's $50,000 must not reach client 1's figures.
        QList<QVariantMap> deposits = {deposit(1, 4, QDate(2025, 6, 1), 400, 10, 4000),
            deposit(1, 4, QDate(2025, 12, 31), 100, 10, 1000),
            deposit(1, 4, QDate(2026, 2, 10), 50, 10, 500),
            deposit(1, 4, QDate(2026, 3, 31), -30, 10, -300),
            deposit(1, 1, QDate(2026, 3, 4), 1000, 13, 13000),
            deposit(2, 4, QDate(2026, 2, 10), 5000, 10, 50000)};
        // S4's beginning and ending are the 12/31/2025 and 3/31/2026 rows, with 1/31 and 2/28
        // between them. S1 has no row at the start, so its beginning prints N/A.
        QList<QVariantMap> balances
            = {balance(1, 4, 2025, 6, 30, 4000), balance(1, 4, 2025, 12, 31, 5000),
                balance(1, 4, 2026, 1, 31, 5000), balance(1, 4, 2026, 2, 28, 5500),
                balance(1, 4, 2026, 3, 31, 5420), balance(1, 1, 2026, 3, 31, 13500),
                balance(2, 4, 2025, 12, 31, 99999), balance(2, 4, 2026, 3, 31, 12345)};
        // Six monthly $950 purchases from 10/15/2025 to 3/15/2026, each with a month-end balance
        // of the running total. That gives 2,850 after the third (12/31, the beginning) and 5,700
        // after the sixth (3/31, the ending). The three inside the period make the $2,850
        // contribution.
        QDate month(2025, 10, 15);
        for (int i = 1; i <= 6; ++i, month = month.addMonths(1)) {
            deposits << deposit(1, 2, month, 950, 1, 950);
            // daysInMonth gives the real last day, e.g. 28 for February 2026, so each balance date
            // is a valid month end.
            const QDate end(month.year(), month.month(), month.daysInMonth());
            balances << balance(1, 2, end.year(), end.month(), end.day(), 950.0 * i);
        }
        write(DemoTable::SDeposit, deposits);
        write(DemoTable::PrBalHst, balances);
    }
};

TEST_F(PortfolioPerformanceReportTest, EveryFigureOfTheGainFixtures)
{
    writeGainFixtures();
    const PageDocument& doc = run();
    // Three classes fill the landscape page: with eight lines left the grand
    // totals go over, under the repeated headings.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_NE(doc.findText(2, "Evaluation Period"), nullptr);
    EXPECT_NE(doc.findText(2, "Totals:"), nullptr);

    // Allocation of 24,620 in all; beginning and ending as the period rule says.
    EXPECT_EQ(lineStartingWith("Steady Bond Fund"),
        "Steady Bond Fund 22% $500.00 $300.00 6/1/2025 $5,200.00 $5,000.00 $5,420.00 $220.00 "
        "4.0000%");
    // S1 was bought inside the period, so its beginning and percent are N/A. Its gain is 13,500 -
    // 13,000 = 500, and 13,500 / 24,620 rounds to 55%.
    EXPECT_EQ(lineStartingWith("New Growth Fund"),
        "New Growth Fund 55% $13,000.00 $0.00 3/4/2026 $13,000.00 N/A $13,500.00 $500.00 N/A");
    // Money market: the gain is its dividends (none), the yield 0 / (2,850 + 2,850).
    EXPECT_EQ(lineStartingWith("Cash Reserve Fund"),
        "Cash Reserve Fund 23% $2,850.00 $0.00 10/15/2025 $5,700.00 $2,850.00 $5,700.00 $0.00 "
        "0.0000%");
    // Class sums.
    EXPECT_EQ(lineStartingWith("$500.00"), "$500.00 $300.00 $5,200.00 $5,000.00 $5,420.00 $220.00");
    // The growth class sum shows $0.00 beginning where its one row printed N/A, so N/A adds as
    // zero.
    EXPECT_EQ(
        lineStartingWith("$13,000.00"), "$13,000.00 $0.00 $13,000.00 $0.00 $13,500.00 $500.00");
    EXPECT_EQ(lineStartingWith("$2,850.00"), "$2,850.00 $0.00 $5,700.00 $2,850.00 $5,700.00 $0.00");
    // 24,620 - 7,850 - 16,350 + 300 = 720; 720 / (7,850 + 16,350) = 2.9752 %.
    EXPECT_EQ(lineStartingWith("Totals:"),
        "Totals: $16,350.00 $300.00 $23,900.00 $7,850.00 $24,620.00 $720.00 2.9752%");
    // The fixtures produce no warnings; any text that appears is printed with the failure.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("").toStdString();
}

TEST_F(PortfolioPerformanceReportTest, ColumnsSitOnTheirStops)
{
    writeGainFixtures();
    const PageDocument& doc = run();
    // A case checks the left edge x, the right edge right(), or neither; -1 turns a check off.
    // Texts with both at -1 are checked only by the centring loop below.
    struct Case {
        const char* text;
        double x, right;
    };
    const Case cases[] = {
        {"Bond", 0.5, -1},
        {"Steady Bond Fund", 0.65, -1},
        {"22%", -1, 2.75},
        {"$300.00", -1, 4.75},
        {"6/1/2025", -1, 5.5},
        {"$5,200.00", -1, 6.45},
        {"$5,420.00", -1, 8.25},
        {"$220.00", -1, 9.25},
        {"4.0000%", -1, 10.25},
        {"Evaluation Period", -1, -1},
        {"12/31/2025 - 03/31/2026", -1, -1},
        {"Withdrawls", -1, 4.75},
        {"Portfolio  Performance", -1, -1},
        {"Agent / Representative", -1, 10.0},
        {"04/10/2026", -1, -1},
    };
    for (const Case& c : cases) {
        const TextOp* t = textOn(doc, 1, c.text);
        if (!t)
            continue;
        // Class and fund names are left-aligned at fixed x; amounts, dates and percents end on
        // right-hand stops.
        if (c.x >= 0) {
            EXPECT_NEAR(t->x, c.x, 1e-6) << c.text;
        }
        if (c.right >= 0) {
            EXPECT_NEAR(t->right(), c.right, 1e-6) << c.text;
        }
    }
    // The grand totals label starts at 0.65 in, the fund-name column's left edge, on page 2 where
    // the totals went.
    const TextOp* totals = textOn(doc, 2, "Totals:");
    ASSERT_NE(totals, nullptr);
    EXPECT_NEAR(totals->x, 0.65, 1e-6);
    // Centred on 5.5 in: the title, the period and the date under the disclaimer.
    for (const char* centred : {"Evaluation Period", "Portfolio  Performance", "04/10/2026"}) {
        const TextOp* t = doc.findText(1, centred);
        ASSERT_NE(t, nullptr);
        // The centre is x + width / 2; 5.5 in is half the 11 in landscape width.
        EXPECT_NEAR(t->x + t->width / 2, 5.5, 1e-6) << centred;
    }
    EXPECT_EQ(doc.page(1).orientation, Orientation::Landscape);
}

TEST_F(PortfolioPerformanceReportTest, DoubleRulesUnderSevenColumnsOfEachSum)
{
    writeGainFixtures();
    const PageDocument& doc = run();
    // Rules ending on the right edges of the seven columns, 0.7 in long: a
    // pair under each class (page 1) and over the grand totals (page 2).
    const double ends[] = {3.75, 4.75, 6.45, 7.25, 8.25, 9.25, 10.25};
    for (int page : {1, 2}) {
        for (double end : ends) {
            int rules = 0;
            // Counts horizontal lines whose right end is on the stop and whose left end is 0.7 in
            // before it, within 1e-6.
            for (const LineOp& l : doc.lines(page))
                if (l.y1 == l.y2 && std::abs(l.x2 - end) < 1e-6
                    && std::abs(l.x1 - (end - 0.7)) < 1e-6)
                    ++rules;
            // Page 1 holds three class sums with a double rule each (3 × 2 = 6); page 2 only the
            // pair over the grand totals.
            EXPECT_EQ(rules, page == 1 ? 6 : 2) << end;
        }
        // Two heading rules run across the paper on each page.
        int across = 0;
        for (const LineOp& l : doc.lines(page))
            across += l.x1 == 0 && l.x2 == 11.0;
        EXPECT_EQ(across, 2) << page;
    }
}

TEST_F(PortfolioPerformanceReportTest, AnotherClientsBalancesWithTheSameKeysAreNotTaken)
{
    writeGainFixtures();
    // Only client 2 is reported, though client 1's rows share the same sequence numbers.
    options.clients = {{2, 0}};
    // Contribution is the 2/10 $50,000, beginning 99,999 and ending 12,345 from balances, not the
    // stock value. Gain is 12,345 - 99,999 - 50,000 = -137,654, and -137,654 / 149,999 =
    // -91.7699%. Negatives print in parentheses, and a stock without a date prints "none".
    run();
    // Only client 2's own rows: 99,999 on 12/31 and 12,345 on 3/31, $50,000 in.
    EXPECT_EQ(lineStartingWith("Steady Bond Fund"),
        "Steady Bond Fund 100% $50,000.00 $0.00 none $50,000.00 $99,999.00 $12,345.00 "
        "($137,654.00) (91.7699%)");
}

TEST_F(PortfolioPerformanceReportTest, MoneyMarketGainIsItsDividendsAndItsYield)
{
    write(DemoTable::Stock,
        {stock(1, 1, "Money Market", "Prime Cash", 11055),
            stock(1, 2, "Money Market", "Almost Cash", 1000)});
    // Dividend rows feed a money market gain. Deposits written without an amount leave the
    // deposit-total column at $0.00, while contributions come from shares × price: 1,000 × 1 and
    // 100 × 1.0001 = 100.01.
    write(DemoTable::SDeposit,
        {dividend(1, 1, QDate(2026, 1, 31), 25), deposit(1, 1, QDate(2026, 2, 15), 1000, 1),
            dividend(1, 1, QDate(2026, 2, 28), 30),
            // A price that is not exactly 1: not a money market fund.
            deposit(1, 2, QDate(2026, 2, 15), 100, 1.0001)});
    // Allocations: 11,055 / 12,055.01 rounds to 92% and 1,000.01 / 12,055.01 to 8%.
    write(DemoTable::PrBalHst,
        {balance(1, 1, 2025, 12, 31, 10000), balance(1, 1, 2026, 3, 31, 11055),
            balance(1, 2, 2025, 12, 31, 900), balance(1, 2, 2026, 3, 31, 1000.01)});
    run();
    // Dividends 55; yield 55 / (10,000 + 1,055) = 0.4975 %.
    EXPECT_EQ(lineStartingWith("Prime Cash"),
        "Prime Cash 92% $1,000.00 $0.00 none $0.00 $10,000.00 $11,055.00 $55.00 0.4975%");
    // 1,000.01 - 900 - 100.01 = 0.
    EXPECT_EQ(lineStartingWith("Almost Cash"),
        "Almost Cash 8% $100.01 $0.00 none $0.00 $900.00 $1,000.01 $0.00 0.0000%");
}

TEST_F(PortfolioPerformanceReportTest, AutoSelectUsesDailyPricesAndTheLastPriceBeforeAWeekend)
{
    // One run per case: start date, percent mode, expected last piece of the line and expected
    // number of warnings.
    struct Case {
        QDate from;
        PercentChange mode;
        QString percent;
        int warnings;
    };
    // 01/02/2026 is a Friday; 01/03/2026 a Saturday.
    const Case cases[] = {
        {QDate(2026, 1, 2), PercentChange::AutoSelect, "12.5000%", 0},
        {QDate(2026, 1, 3), PercentChange::AutoSelect, "12.5000%", 1},
        {QDate(2026, 1, 3), PercentChange::BalanceHistory, "2.0000%", 0},
        {QDate(2025, 12, 1), PercentChange::AutoSelect, "N/A", 1},
    };
    // The last stock argument makes the holding take daily prices under AutoSelect: (22.5 - 20) /
    // 20 = 12.5%.
    write(DemoTable::Stock, {stock(1, 5, "Growth", "Daily Growth", 1020, QVariant(), true)});
    // BalanceHistory from 1/3 takes the 12/31 balance as the beginning: (1,020 - 1,000) / 1,000 =
    // 2%.
    write(DemoTable::PrBalHst,
        {balance(1, 5, 2025, 11, 30, 900), balance(1, 5, 2025, 12, 31, 1000),
            balance(1, 5, 2026, 3, 31, 1020)});
    // With only these two prices, a start of 12/1/2025 finds no price on or before it. The percent
    // is then N/A with one warning.
    write(DemoTable::DstSpHst,
        {price(5, QDate(2026, 1, 2), 20.0), price(5, QDate(2026, 3, 31), 22.5)});
    for (const Case& c : cases) {
        // Each case clears the warnings first, so its count covers only its own run.
        warnings.clear();
        options.dateStart = c.from;
        options.percentChange = c.mode;
        run();
        EXPECT_TRUE(lineStartingWith("Daily Growth").endsWith(" " + c.percent))
            << lineStartingWith("Daily Growth").toStdString();
        EXPECT_EQ(warnings.size(), c.warnings) << warnings.join("").toStdString();
    }
    warnings.clear();
    // The Saturday case is run again to check the exact warning text, which ends in CR LF.
    options.dateStart = QDate(2026, 1, 3);
    options.percentChange = PercentChange::AutoSelect;
    run();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0],
        "No daily price on 01/03/2026; the price of 01/02/2026 was used for Adams, Ann Account "
        "Number: S5\r\n");
}

TEST_F(PortfolioPerformanceReportTest, ZeroPriceAtFromIsNotAvailable)
{
    write(DemoTable::Stock, {stock(1, 5, "Growth", "Zero Start", 1000, QVariant(), true)});
    // A 0.0 starting price would be the divisor of the percent; the row prints N/A for beginning,
    // ending and percent instead.
    write(DemoTable::DstSpHst,
        {price(5, QDate(2025, 12, 31), 0.0), price(5, QDate(2026, 3, 31), 22.5)});
    options.percentChange = PercentChange::AutoSelect;
    run();
    EXPECT_EQ(
        lineStartingWith("Zero Start"), "Zero Start 100% $0.00 $0.00 none $0.00 N/A N/A $0.00 N/A");
}

TEST_F(PortfolioPerformanceReportTest, SmallAllocationPrintsALonePercentSign)
{
    // Allocations are 1,000 / 1,003 ≈ 99.7% shown as 100%, and 3 / 1,003 ≈ 0.3%, which rounds to 0
    // and leaves "%" alone. The zero holding prints no percent.
    write(DemoTable::Stock,
        {stock(1, 1, "Growth", "Big Fund", 1000), stock(1, 2, "Growth", "Tiny Fund", 3),
            stock(1, 3, "Growth", "Empty Fund", 0)});
    run();
    EXPECT_TRUE(lineStartingWith("Big Fund").startsWith("Big Fund 100% $0.00"));
    EXPECT_TRUE(lineStartingWith("Tiny Fund").startsWith("Tiny Fund % $0.00"))
        << lineStartingWith("Tiny Fund").toStdString();
    // A zero allocation leaves the cell empty.
    EXPECT_TRUE(lineStartingWith("Empty Fund").startsWith("Empty Fund $0.00"));
}

TEST_F(PortfolioPerformanceReportTest, UnclassifiedHoldingsAreWarnedNotListedButLowerAllocations)
{
    // The sequence 9 holding has an empty class: it is not listed, but its 1,000 stays in the
    // total, so the listed one is 3,000 / 4,000 = 75%.
    write(DemoTable::Stock,
        {stock(1, 1, "Growth", "Listed Fund", 3000), stock(1, 9, "", "Hidden Fund", 1000)});
    run();
    EXPECT_TRUE(lineStartingWith("Listed Fund").startsWith("Listed Fund 75% "));
    EXPECT_EQ(lineStartingWith("Hidden Fund"), "");
    EXPECT_EQ(warnings,
        QStringList({"Investment class unassigned for Adams, Ann Account Number: S9\r\n"}));
}

TEST_F(PortfolioPerformanceReportTest, ThreePeopleThreeSectionsNoTrailingPage)
{
    write(DemoTable::Stock,
        {stock(1, 1, "Growth", "Ann Fund", 100), stock(2, 1, "Growth", "Carl Fund", 200),
            stock(3, 1, "Growth", "Dana Fund", 300)});
    options.clients = {{1, 0}, {2, 0}, {3, 0}};
    const PageDocument& doc = run();
    // One page per client and no blank page after the last section.
    ASSERT_EQ(doc.pageCount(), 3);
    const char* names[] = {"Ann Adams", "Carl Baker", "Dana Cole"};
    const char* funds[] = {"Ann Fund", "Carl Fund", "Dana Fund"};
    // Each page carries its own title, client name, fund, totals and disclaimer, so sections never
    // share a page.
    for (int p = 1; p <= 3; ++p) {
        EXPECT_NE(doc.findText(p, "Portfolio  Performance"), nullptr) << p;
        EXPECT_NE(doc.findText(p, names[p - 1]), nullptr) << p;
        EXPECT_NE(doc.findTextContaining(p, funds[p - 1]), nullptr) << p;
        EXPECT_NE(doc.findText(p, "Totals:"), nullptr) << p;
        EXPECT_NE(doc.findText(p, "Values are not guaranteed."), nullptr) << p;
    }
}

TEST_F(PortfolioPerformanceReportTest, ImpossibleBalanceDateIsSkippedWithAWarning)
{
    write(DemoTable::Stock, {stock(1, 1, "Growth", "Odd History", 1100)});
    // February 30 is no valid date, so that row is dropped with a warning. The change then runs
    // from 12/31 to 3/31: 1,100 - 1,000 = 100, 10% of 1,000.
    write(DemoTable::PrBalHst,
        {balance(1, 1, 2025, 12, 31, 1000), balance(1, 1, 2026, 2, 30, 5000),
            balance(1, 1, 2026, 3, 31, 1100)});
    run();
    EXPECT_EQ(lineStartingWith("Odd History"),
        "Odd History 100% $0.00 $0.00 none $0.00 $1,000.00 $1,100.00 $100.00 10.0000%");
    EXPECT_EQ(warnings,
        QStringList({"Balance history row skipped, its date is impossible (year 2026, month 2, "
                     "day 30) for Adams, Ann Account Number: S1\r\n"}));
}

TEST_F(PortfolioPerformanceReportTest, LargeAmountsShrinkInsteadOfBeingCut)
{
    write(DemoTable::Stock, {stock(1, 1, "Growth", "Large Fund", 127968.62)});
    write(DemoTable::PrBalHst,
        {balance(1, 1, 2025, 12, 31, 100000), balance(1, 1, 2026, 3, 31, 127968.62)});
    const PageDocument& doc = run();
    // Gain 127,968.62 - 100,000 = 27,968.62, and 27,968.62 / 100,000 = 27.9686%.
    EXPECT_EQ(lineStartingWith("Large Fund"),
        "Large Fund 100% $0.00 $0.00 none $0.00 $100,000.00 $127,968.62 $27,968.62 27.9686%");
    const TextOp* beginning = textOn(doc, 1, "$100,000.00");
    ASSERT_NE(beginning, nullptr);
    // The beginning amount keeps its 7.25 in stop but is drawn below 10 pt so its width fits the
    // 0.75 in column.
    EXPECT_NEAR(beginning->right(), 7.25, 1e-6);
    EXPECT_LE(beginning->width, 0.75 + 1e-9);
    EXPECT_LT(doc.font(beginning->font).size, 10.0);
    // The totals are not cut either and stay in their column.
    const TextOp* total = doc.findText(1, "$127,968.62");
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->right(), 8.25, 1e-6);
}

TEST_F(PortfolioPerformanceReportTest, ContinuationPagesRepeatHeadingsAndPrintRowsSmaller)
{
    QList<QVariantMap> stocks;
    // Forty-five 100-dollar holdings, numbered with two digits, more than one page holds.
    for (int i = 1; i <= 45; ++i)
        stocks << stock(1, i, "Growth", QString("Fund %1").arg(i, 2, 10, QChar('0')), 100);
    write(DemoTable::Stock, stocks);
    const PageDocument& doc = run();
    // Page 2 repeats the column headings but not the title or the agent block.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_NE(doc.findText(2, "Evaluation Period"), nullptr);
    EXPECT_NE(doc.findText(2, "Contributions"), nullptr);
    EXPECT_EQ(doc.findText(2, "Portfolio  Performance"), nullptr);
    EXPECT_EQ(doc.findText(2, "Agent / Representative"), nullptr);
    EXPECT_NE(doc.findText(1, "Values are not guaranteed."), nullptr);
    const TextOp* first = doc.findText(1, "Fund 01");
    const TextOp* last = doc.findText(2, "Fund 45");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    // Rows on the first page print at 10 pt and rows on the continuation page at 8 pt.
    EXPECT_EQ(doc.font(first->font).size, 10.0);
    EXPECT_EQ(doc.font(last->font).size, 8.0);
}

TEST_F(PortfolioPerformanceReportTest, DatabaseTextNeverActsAsATab)
{
    // Tab, CR and LF each become one space, so "Tab\tFund\r\nTwo" prints as "Tab Fund  Two". The
    // name stays one piece, and the allocation follows it.
    write(DemoTable::Stock, {stock(1, 1, "Gro\twth", "Tab\tFund\r\nTwo", 100)});
    run();
    EXPECT_TRUE(lineStartingWith("Gro wth").startsWith("Gro wth"))
        << lineStartingWith("Gro").toStdString();
    EXPECT_TRUE(lineStartingWith("Tab Fund  Two 100%").startsWith("Tab Fund  Two 100%"));
}

// A first report about one client on an empty cache reads the client's rows
// straight from the large tables and prints what whole copies print; one
// about several clients copies them whole.
TEST_F(PortfolioPerformanceReportTest, ClientRowsReadFromTheFilesPrintTheSameReport)
{
    writeGainFixtures();
    // The two large tables that a one-client run on an empty cache reads by client.
    const QStringList large = {"PrBalHst", "SDeposit"};
    // One client first, then clients 1 and 2, so both ways of reading are covered.
    for (const QList<ClientKey>& people : {QList<ClientKey> {{1, 0}}, {{1, 0}, {2, 0}}}) {
        options.clients = people;
        // The helper runs the report through the lambda on an empty cache and returns the tables
        // it copied whole and the printed lines.
        const EmptyCacheRun sliced = expectSlicesPrintAsCopies(
            dirs, database, large, [&]() -> auto& { return run(); });
        EXPECT_EQ(sliced.copied, people.size() == 1 ? QStringList() : large);
        // Client 1's balances and deposits, as in the full fixture.
        EXPECT_TRUE(sliced.lines.contains("Steady Bond Fund 22% $500.00 $300.00 6/1/2025 "
                                          "$5,200.00 $5,000.00 $5,420.00 $220.00 4.0000%"))
            << sliced.lines.join('\n').toStdString();
    }
}
