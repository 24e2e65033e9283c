/*
 * Checks the holdings sections of the Year to Date report for each product family: which rows
 * print, their units, values, dates and totals, the change lines, rules, cut columns,
 * cancellation, an unknown client and control characters. Each test writes the rows it needs over
 * the fixture's empty tables, sets family and selectedProducts, calls run() and reads the page
 * back as lines or as positioned text. Tests that loop over several cases reset the database
 * before each run.
 */
#include "YtdFixture.h"

#include "data/DatabaseError.h"

class YtdSections : public YtdFixture { };

TEST_F(YtdSections, StockRowsTotalsAndChanges)
{
    // Only products 1 and 2 of client 1 are selected, so the unselected stock and client 2's stock
    // must not print.
    write(DemoTable::Stock,
        {stock(1, 1, "Acme Funds", 1500.00), stock(1, 2, "Bolt Investors", 2500.50, QVariant()),
            stock(1, 3, "Not Chosen", 99.0), stock(2, 1, "Other Client", 777.0)});
    // Deposits add up per product: product 1 holds 10.5 + 2.25 = 12.75 units and product 2 holds
    // 1000; client 2's deposit is ignored.
    write(DemoTable::SDeposit,
        {deposit(1, 1, 10.5), deposit(1, 1, 2.25), deposit(1, 2, 1000), deposit(2, 1, 5)});
    write(DemoTable::PrBalHst,
        {// February 2026 (month ago): the latest day counts.
            balance(1, 1, "S1", 3, 2026, 2, 10, 900), balance(1, 1, "S1", 3, 2026, 2, 28, 1000),
            balance(1, 2, "S2", 3, 2026, 2, 28, 3000),
            // December 2025 (year ago).
            balance(1, 1, "S1", 3, 2025, 12, 31, 1200), balance(1, 2, "S2", 3, 2025, 12, 31, 2000),
            // Another client's row with the same number and key is not ours.
            balance(2, 1, "S1", 3, 2025, 12, 31, 50000)});
    // Month ago is 1000 + 3000 = 4000 from the day-28 rows, and year ago is 1200 + 2000 = 3200.
    options.selectedProducts = {"1", "2"};
    const PageDocument& doc = run();

    EXPECT_EQ(
        lineStartingWith("Acme Funds"), "Acme Funds Growth Fund 12.7500 $1,500.00 03/01/2026");
    EXPECT_EQ(lineStartingWith("Bolt"), "Bolt Investors Growth Fund 1,000.0000 $2,500.50 N/A");
    EXPECT_EQ(lineStartingWith("Not Chosen"), "");
    EXPECT_EQ(lineStartingWith("Other Client"), "");
    // Units 12.75 + 1000 = 1,012.75 and value 1500 + 2500.50 = 4,000.50.
    EXPECT_EQ(lineStartingWith("Totals:"), "Totals: 1,012.7500 $4,000.50");
    // 4000.50 - 4000 and 4000.50 - 3200.
    EXPECT_EQ(lineStartingWith("Change from last month:"), "Change from last month: $0.50");
    EXPECT_EQ(lineStartingWith("Change from last year:"), "Change from last year: $800.50");

    const TextOp* value = textOn(doc, 1, "$1,500.00");
    ASSERT_NE(value, nullptr);
    // Values end at 6.5 in and companies start at 0.5 in, while the change label ends at 5.5 in
    // and is bold.
    EXPECT_NEAR(value->right(), 6.5, 1e-6);
    const TextOp* company = textOn(doc, 1, "Acme Funds");
    ASSERT_NE(company, nullptr);
    EXPECT_NEAR(company->x, 0.5, 1e-6);
    const TextOp* change = textOn(doc, 1, "Change from last month:");
    ASSERT_NE(change, nullptr);
    EXPECT_NEAR(change->right(), 5.5, 1e-6);
    EXPECT_TRUE(doc.font(change->font).bold);
    EXPECT_NE(doc.findText(1, "Mutual Funds"), nullptr);
    EXPECT_NE(doc.findText(1, "Values are not guaranteed."), nullptr);
}

TEST_F(YtdSections, DoubleRulesOverUnitsAndValue)
{
    write(DemoTable::Stock, {stock(1, 1, "Acme Funds", 1500.00)});
    options.selectedProducts = {"1"};
    const PageDocument& doc = run();
    const TextOp* totals = textOn(doc, 1, "Totals:");
    ASSERT_NE(totals, nullptr);
    int rules = 0;
    // Counts horizontal lines within half an inch above the totals baseline that span 4.85 to 5.5
    // in (units) or 5.85 to 6.5 in (value); four means each column gets a double rule.
    for (const LineOp& l : doc.lines(1)) {
        if (l.y1 != l.y2 || l.y1 > totals->y || l.y1 < totals->y - 0.5)
            continue;
        const bool units = std::abs(l.x2 - 5.5) < 1e-6 && std::abs(l.x1 - 4.85) < 1e-6;
        const bool value = std::abs(l.x2 - 6.5) < 1e-6 && std::abs(l.x1 - 5.85) < 1e-6;
        rules += units || value;
    }
    EXPECT_EQ(rules, 4);
}

TEST_F(YtdSections, ChangeCases)
{
    struct Case {
        int month;
        double monthAgo, yearAgo;
        int agoYear, agoMonth;
        const char *monthText, *yearText;
    };
    // January looks back to December of the year before; a negative change
    // goes in parentheses; no history counts as zero.
    for (const Case& c : {Case {1, 1000, 0, 2025, 12, "($250.00)", "($250.00)"},
             Case {3, 2000, 750, 2026, 2, "($1,250.00)", "$0.00"},
             Case {3, 0, 0, 0, 0, "$750.00", "$750.00"}}) {
        // Case one is January: December 2025 at 1000 is both month ago and year ago, so both
        // changes are 750 − 1000 = −250. Case two: February at 2000 gives −1,250 and December at
        // 750 gives 0. Case three has no history, so both changes are +750.
        QList<QVariantMap> history;
        if (c.agoYear) {
            history << balance(1, 1, "S1", 3, c.agoYear, c.agoMonth, 28, c.monthAgo);
            // For January the month ago is the year-end too.
            if (c.month != 1)
                history << balance(1, 1, "S1", 3, 2025, 12, 31, c.yearAgo);
        }
        write(DemoTable::Stock, {stock(1, 1, "Acme Funds", 750)});
        write(DemoTable::PrBalHst, history);
        options.month = c.month;
        options.selectedProducts = {"1"};
        // Resetting the database makes each case read only its own history rows.
        database.reset();
        run();
        EXPECT_EQ(lineStartingWith("Change from last month:"),
            QString("Change from last month: ") + c.monthText)
            << c.month;
        EXPECT_EQ(lineStartingWith("Change from last year:"),
            QString("Change from last year: ") + c.yearText)
            << c.month;
    }
}

TEST_F(YtdSections, LongNamesAreCutToTheirColumn)
{
    // The company is 40 characters long and the type is 9 + 16 = 25.
    const QString longName = "The Extraordinarily Long Named Investmen"; // 40, the field's size
    const QString longType = "The Extra" + QString(16, 'W'); // 25
    write(DemoTable::Stock, {stock(1, 1, longName, 10, QDate(2026, 1, 2), longType)});
    write(DemoTable::Vann,
        {{{"ClientID", 1}, {"DependentID", 0}, {"SequenceNo", 1}, {"Number", "V1"},
            {"Company", longName}, {"ProductType", longType}}});
    for (ProductFamily family : {ProductFamily::MutualFunds, ProductFamily::VariableAnnuities}) {
        options.family = family;
        options.selectedProducts = {"1"};
        const PageDocument& doc = run();
        // The company column is 2.0 in wide for mutual funds and 1.75 in for variable annuities.
        const double companyWidth = family == ProductFamily::MutualFunds ? 2.0 : 1.75;
        int cut = 0;
        for (const QString& t : doc.texts(1)) {
            if (!t.startsWith("The Extra"))
                continue;
            const TextOp* op = doc.findText(1, t);
            // Text starting left of 2.0 in is the company and anything further right is the type;
            // each must be shorter than what is stored and end within its column, at 0.5 + width
            // for the company or 4.5 in for the type.
            EXPECT_LT(t.size(), op->x < 2.0 ? longName.size() : longType.size());
            const double limit = op->x < 2.0 ? 0.5 + companyWidth : 4.5;
            EXPECT_LE(op->right(), limit + 1e-6) << t.toStdString();
            ++cut;
        }
        // Each family prints exactly one cut company and one cut type.
        EXPECT_EQ(cut, 2);
    }
}

TEST_F(YtdSections, VariableAnnuitySumsSubAccountsAndLastRowPerCusip)
{
    // The sub-accounts of V-100 add up to 10 + 20 + 0.5 = 30.5 units and 1000 + 2000 + 500 =
    // 3,500; the V-999 row belongs to another contract.
    write(DemoTable::Vann,
        {{{"ClientID", 1}, {"DependentID", 0}, {"SequenceNo", 1}, {"Number", "V-100"},
            {"Company", "Lincoln Star"}, {"ProductType", "Variable Annuity"}}});
    write(DemoTable::VannSA,
        {{{"Number", "V-100"}, {"UnitBalance", 10.0}, {"CurrentValue", 1000.0},
             {"AsOf", QDate(2026, 3, 1)}},
            {{"Number", "V-100"}, {"UnitBalance", 20.0}, {"CurrentValue", 2000.0},
                {"AsOf", QDate(2026, 3, 2)}},
            {{"Number", "V-100"}, {"UnitBalance", 0.5}, {"CurrentValue", 500.0},
                {"AsOf", QDate(2026, 2, 27)}},
            {{"Number", "V-999"}, {"UnitBalance", 99.0}, {"CurrentValue", 99.0}}});
    // For each CUSIP the latest February row counts: AAA 1000 (day 28) and BBB 2000 (day 27), so
    // month ago is 3000 and the change is 500. Year ago has only AAA at 3000, which also gives
    // 500. The file type 5 row is ignored.
    write(DemoTable::PrBalHst,
        {balance(1, 1, "V-100", 4, 2026, 2, 10, 100, "AAA"),
            balance(1, 1, "V-100", 4, 2026, 2, 28, 1000, "AAA"),
            balance(1, 1, "V-100", 4, 2026, 2, 12, 200, "BBB"),
            balance(1, 1, "V-100", 4, 2026, 2, 27, 2000, "BBB"),
            balance(1, 1, "V-100", 4, 2025, 12, 31, 3000, "AAA"),
            // Another product with the same number is not this contract.
            balance(1, 1, "V-100", 5, 2026, 2, 28, 40000, "AAA")});
    options.family = ProductFamily::VariableAnnuities;
    options.selectedProducts = {"1"};
    run();
    // The printed date is 27 February, the earliest of the three sub-account dates.
    EXPECT_EQ(lineStartingWith("Lincoln Star"),
        "Lincoln Star Variable Annuity 30.5000 $3,500.00 02/27/2026");
    EXPECT_EQ(lineStartingWith("Totals:"), "Totals: 30.5000 $3,500.00");
    EXPECT_EQ(lineStartingWith("Change from last month:"), "Change from last month: $500.00");
    EXPECT_EQ(lineStartingWith("Change from last year:"), "Change from last year: $500.00");
}

TEST_F(YtdSections, FixedAnnuitiesListTheClientsChosenContracts)
{
    const auto annuity = [](int client, const char* number, const char* company, double value) {
        return QVariantMap {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", 1},
            {"Number", number}, {"Company", company}, {"ProductType", "Fixed"},
            {"CurrentValue", value}, {"AsOf", QDate(2026, 1, 31)}};
    };
    write(DemoTable::Annuity,
        {annuity(1, "FA-1", "Allied Life", 10000), annuity(1, "FA-2", "Benton Mutual", 2500.25),
            annuity(1, "FA-3", "Not Chosen", 1), annuity(2, "FA-1", "Someone Else", 5)});
    options.family = ProductFamily::FixedAnnuities;
    // Fixed annuities are selected by Number, so the unselected contract and client 2's FA-1 stay
    // off the page.
    options.selectedProducts = {"FA-1", "FA-2"};
    // A month table and graph are requested, yet the fixed annuity section prints neither, nor any
    // change lines.
    options.monthTable = options.monthGraph = true;
    const PageDocument& doc = run();
    EXPECT_EQ(lineStartingWith("Allied Life"), "Allied Life Fixed $10,000.00 01/31/2026");
    EXPECT_EQ(lineStartingWith("Benton"), "Benton Mutual Fixed $2,500.25 01/31/2026");
    EXPECT_EQ(lineStartingWith("Someone Else"), "");
    // 10000 + 2500.25 = 12,500.25, under a single "Total:" label at 2.5 in.
    EXPECT_EQ(lineStartingWith("Total:"), "Total: $12,500.25");
    const TextOp* total = doc.findText(1, "Total:");
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->x, 2.5, 1e-6);
    EXPECT_EQ(doc.findText(1, "Company")->x, 0.5);
    EXPECT_EQ(doc.findText(1, "Units"), nullptr);
    EXPECT_EQ(doc.findTextContaining(1, "Change from"), nullptr);
    EXPECT_EQ(doc.findText(1, ytd::MonthTableTitle), nullptr);
    EXPECT_TRUE(doc.pictures(1).empty());
    EXPECT_FALSE(result.monthGraphPrinted);
}

TEST_F(YtdSections, VariableLifeUnitsTwoDecimalsOnRowsFourInTotal)
{
    write(DemoTable::VLife,
        {{{"ClientID", 1}, {"DependentID", 0}, {"SequenceNo", 4}, {"Number", "L-7"},
            {"Company", "Pacific Life"}, {"ProductType", "VUL"}}});
    write(DemoTable::VLifeSA,
        {{{"Number", "L-7"}, {"UnitBalance", 12.3456}, {"CurrentValue", 800.0},
            {"AsOf", QDate(2026, 3, 3)}}});
    write(DemoTable::PrBalHst, {balance(1, 4, "L-7", 5, 2026, 2, 28, 700)});
    options.family = ProductFamily::VariableLife;
    options.selectedProducts = {"4"};
    run();
    // Row units are rounded to two decimals (12.3456 to 12.35), while the total keeps four.
    EXPECT_EQ(lineStartingWith("Pacific Life"), "Pacific Life VUL 12.35 $800.00 03/03/2026");
    EXPECT_EQ(lineStartingWith("Totals:"), "Totals: 12.3456 $800.00");
    // 800 now against February's 700 gives a change of 100.
    EXPECT_EQ(lineStartingWith("Change from last month:"), "Change from last month: $100.00");
    EXPECT_NE(canvas->document().findText(1, "Variable Life"), nullptr);
}

TEST_F(YtdSections, CancelAbortsTheJob)
{
    // A status object that reports a cancel request on every check; all its other callbacks do
    // nothing.
    struct CancelAll : ReportStatus {
        void setProgressMin(qint64) override { }
        void setProgressMax(qint64) override { }
        void setProgress(qint64) override { }
        void addProgress(qint64) override { }
        void showPageNumber(int) override { }
        void nextPageNumber() override { }
        void setStatusInfo(const QString&) override { }
        void startAnimation() override { }
        void stopAnimation() override { }
        void hideProgress() override { }
        bool cancelRequested() const override { return true; }
    } status;
    write(DemoTable::Stock, {stock(1, 1, "Acme Funds", 1), stock(1, 2, "Bolt", 2)});
    options.selectedProducts = {"1", "2"};
    // With cancel requested, run() throws ReportAborted instead of returning a document.
    ctx.status = &status;
    EXPECT_THROW(run(), ReportAborted);
}

TEST_F(YtdSections, UnknownClientIsADatabaseError)
{
    // Client 42 is not in LClient, so the run throws DatabaseError.
    options.client = {42, 0};
    options.selectedProducts = {"1"};
    EXPECT_THROW(run(), DatabaseError);
}

// Control characters stored in the tables print as spaces: the holding row
// keeps its columns and the client's name stays one text on its line.
TEST_F(YtdSections, ControlCharactersInTheDatabaseDoNotMoveText)
{
    // The last name holds a tab and the address a newline, to show that control characters in
    // stored text do not move output.
    write(DemoTable::LClient,
        {{{"ClientID", 1}, {"DependentID", 0}, {"SearchName", "Adams, Ann"}, {"FirstName", "Ann"},
            {"LastName", "Ad\tams"}, {"Address1", "12 Elm\nStreet"}, {"AgentName", "Mary Jones"}}});
    write(DemoTable::Stock, {stock(1, 1, "Acme\tFunds", 1500.00)});
    write(DemoTable::SDeposit, {deposit(1, 1, 10.5)});
    options.selectedProducts = {"1"};
    const PageDocument& doc = run();

    EXPECT_EQ(
        lineStartingWith("Acme Funds"), "Acme Funds Growth Fund 10.5000 $1,500.00 03/01/2026");
    const TextOp* value = textOn(doc, 1, "$1,500.00");
    ASSERT_NE(value, nullptr);
    EXPECT_NEAR(value->right(), 6.5, 1e-6);
    const TextOp* company = textOn(doc, 1, "Acme Funds");
    ASSERT_NE(company, nullptr);
    EXPECT_NEAR(company->x, 0.5, 1e-6);
    // The tab in the last name prints as a space, giving "Ad ams" as part of one text.
    EXPECT_NE(doc.findTextContaining(1, "Ad ams"), nullptr)
        << doc.texts(1).join(" | ").toStdString();
    EXPECT_NE(doc.findTextContaining(1, "12 Elm Street"), nullptr);
    // No character below 0x20 remains in any text on page 1.
    for (const QString& t : doc.texts(1))
        for (QChar c : t)
            EXPECT_GE(c.unicode(), 0x20) << t.toStdString();
}
