/*
 * Checks the asset allocation report against hand-computed statements. The tests cover class order
 * and shares, the header and column stops, and which other assets and zero or negative rows count.
 * They also cover matching sub-accounts by their own person's contract, page breaks with repeated
 * headings, and the chart's series and placement. Last comes the combined edition, which merges
 * the client with the chosen dependents and keeps only active holdings. Most tests write rows
 * through the fixture and compare recorded text lines. The chart and class-heading tests drive
 * AssetAllocationReport directly on their own PageCanvas.
 */
#include "AssetAllocationFixture.h"

#include "chart/Chart.h"
#include "chart/SeriesColor.h"

#include <QRegularExpression>

// Client 1/0 holds, at a total of $10,000.00:
//   fixed annuity FA1 $1,500 (stored class "Growth"), funds S1 Growth $3,000,
//   S2 without class $1,000 (no as-of date), S3 "Fixed Annuities" $500,
//   S4 $0 (left out), variable annuity V1 with sub-accounts Growth $2,000
//   and one of $0 (left out), other assets $1,000 (nothing owed) and $1,000
//   ($400 owed); a house worth less than its mortgage is left out.
class AssetAllocationBody : public AssetAllocationFixture {
protected:
    void writeHoldings()
    {
        write(DemoTable::Annuity,
            {holding(1, 0, 1, "FA1", "Sure Life", "Fixed Plan", "Growth", 1500)});
        // S9 belongs to client 2, so its $9,999 must stay out of client 1's $10,000 total.
        write(DemoTable::Stock,
            {holding(1, 0, 1, "S1", "Acme Funds", "Growth Fund", "Growth", 3000),
                holding(1, 0, 2, "S2", "Bolt", "Bond Fund", QVariant(), 1000, QVariant()),
                holding(1, 0, 3, "S3", "Safe Co", "Stable Value", "Fixed Annuities", 500),
                holding(1, 0, 4, "S4", "Empty Co", "Closed Fund", "Growth", 0),
                holding(2, 0, 1, "S9", "Other Client", "Growth Fund", "Growth", 9999)});
        write(DemoTable::Vann, {contract(1, 0, 1, "V1", "Vista Life")});
        write(DemoTable::VannSA,
            {subAccount("V1", "Equity Sub", "Growth", 2000),
                subAccount("V1", "Money Sub", "Cash", 0)});
        // The total traces as 1,500 + 3,000 + 1,000 + 500 + 2,000 + 1,000 + 1,000 = 10,000. Land
        // counts its full $1,000 even with $400 owed. The House is left out because $2,000 is less
        // than its $2,500 owed.
        write(DemoTable::OAssets,
            {otherAsset(1, 0, 1, "Checking", 1000, QVariant()),
                otherAsset(1, 0, 2, "House", 2000, 2500),
                otherAsset(1, 0, 3, "Land", 1000, 400, "Individual")});
    }
};

TEST_F(AssetAllocationBody, ClassesInOrderWithHandComputedShares)
{
    writeHoldings();
    run();
    // FA1 is listed under Fixed Annuities although its stored class is Growth. A row's share is
    // its value over the grand total, for example 1,500 / 10,000 = 15.00%. Each class closes with
    // a subtotal line. S2 has no as-of date, so it prints N/A. The grand total prints as "100%"
    // without decimals.
    const QStringList expected = {
        "Product Type Current Value As Of Allocation Owner Account #",
        "Unknown",
        "Bolt Bond Fund $1,000.00 N/A 10.00% Ann Q Adams S2",
        "$1,000.00 10.00%",
        "Fixed Annuities",
        "Sure Life Fixed Plan $1,500.00 3/01/2026 15.00% Ann Q Adams FA1",
        "Safe Co Stable Value $500.00 3/01/2026 5.00% Ann Q Adams S3",
        "$2,000.00 20.00%",
        "Growth",
        "Acme Funds Growth Fund $3,000.00 3/01/2026 30.00% Ann Q Adams S1",
        "Vista Life Equity Sub $2,000.00 3/02/2026 20.00% Ann Q Adams V1",
        "$5,000.00 50.00%",
        "Other Assets",
        "Checking $1,000.00 2/28/2026 10.00% Joint OA1",
        "Land $1,000.00 2/28/2026 10.00% Individual OA3",
        "$2,000.00 20.00%",
        "Total: $10,000.00 100%",
    };
    EXPECT_EQ(linesBetween("Product Type", "Values are not"), expected);
    EXPECT_EQ(
        result.classNames, QStringList({"Unknown", "Fixed Annuities", "Growth", "Other Assets"}));
    // classPercents are the subtotal shares as two-decimal strings, in the same order as
    // classNames.
    EXPECT_EQ(result.classPercents, QStringList({"10.00", "20.00", "50.00", "20.00"}));
    // Today's date pads the month to two digits, unlike row dates such as 3/01/2026.
    EXPECT_EQ(allLines().last(), "03/15/2026");
}

TEST_F(AssetAllocationBody, HeaderBrokerBlockAndColumns)
{
    writeHoldings();
    const PageDocument& doc = run();
    const QStringList lines = doc.textLines(1);
    ASSERT_GE(lines.size(), 6);
    // The header prints the middle initial with a period, while the Owner column prints "Ann Q
    // Adams" without one.
    EXPECT_EQ(lines.mid(0, 4),
        QStringList(
            {"Asset Allocation", "Ann Q. Adams", "12 Elm Street", "Springfield, IL 62701-0042"}));
    EXPECT_EQ(lines[4], "Agent / Representative");
    EXPECT_EQ(lines[5], "Northgate Securities Mary Jones");
    // The rule under the title.
    const std::vector<LineOp> rules = doc.lines(1);
    ASSERT_FALSE(rules.empty());
    EXPECT_DOUBLE_EQ(rules[0].x1, 0.5);
    EXPECT_DOUBLE_EQ(rules[0].x2, 7.5);
    // The seven stops of a row.
    struct Cell {
        const char* text;
        double edge;
        bool right;
    };
    // Left-aligned cells are checked at their x and right-aligned amounts and percents at their
    // right edge, all within 0.01 in. The as-of column is not among the cells checked.
    for (const Cell& c : {Cell {"Acme Funds", 0.5, false}, Cell {"Growth Fund", 2.0, false},
             Cell {"$3,000.00", 4.2, true}, Cell {"30.00%", 5.8, true},
             Cell {"Ann Q Adams", 6.0, false}, Cell {"S1", 7.0, false}}) {
        const TextOp* t = doc.findText(1, c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_NEAR(c.right ? t->right() : t->x, c.edge, 0.01) << c.text;
    }
}

TEST_F(AssetAllocationBody, OtherAssetsCountWhenWorthMoreThanOwed)
{
    struct Case {
        double value;
        QVariant owed;
        bool listed;
        const char* line;
    };
    // An other asset is listed only when its value exceeds what is owed. A null owed amount counts
    // as nothing owed. So 500 against 500, 2,000 against 2,500, and values of 0 or −5 are all left
    // out. The $400 owed does not lower the listed $1,000 or its 100.00% share.
    const Case cases[] = {
        {1000, QVariant(), true, "Cash $1,000.00 2/28/2026 100.00% Joint OA1"},
        {1000, 400.0, true, "Cash $1,000.00 2/28/2026 100.00% Joint OA1"},
        {500, 500.0, false, ""},
        {2000, 2500.0, false, ""},
        {0, QVariant(), false, ""},
        {-5, QVariant(), false, ""},
    };
    for (const Case& c : cases) {
        // Each case expects to see only its own row, so the test relies on write replacing the
        // table's earlier rows.
        write(DemoTable::OAssets, {otherAsset(1, 0, 1, "Cash", c.value, c.owed)});
        run();
        const QStringList lines = allLines();
        EXPECT_EQ(lines.contains("Other Assets"), c.listed) << c.value;
        if (c.listed) {
            EXPECT_TRUE(lines.contains(c.line)) << lines.join('\n').toStdString();
        }
    }
}

TEST_F(AssetAllocationBody, RowsWithoutValuePrintZeroPercentAndStayOutOfTheSums)
{
    // An asset owed less than nothing is listed at its own value.
    write(DemoTable::OAssets,
        {otherAsset(1, 0, 1, "Escrow", 0, -100.0), otherAsset(1, 0, 2, "Credit", -50, -80.0),
            otherAsset(1, 0, 3, "Savings", 400, QVariant())});
    // Escrow (0 against −100) and Credit (−50 against −80) are listed because each value exceeds
    // its owed amount, and both print "0%". The class subtotal of $400.00 is Savings alone. The
    // grand total is 400 − 50 = $350.00, which puts Savings at 400 / 350 = 114.29%.
    run();
    EXPECT_EQ(linesBetween("Other Assets", "Total:"),
        QStringList({"Other Assets", "Escrow $0.00 2/28/2026 0% Joint OA1",
            "Credit ($50.00) 2/28/2026 0% Joint OA2", "Savings $400.00 2/28/2026 114.29% Joint OA3",
            "$400.00 114.29%"}));
    EXPECT_TRUE(allLines().contains("Total: $350.00 100%"));
}

TEST_F(AssetAllocationBody, PersonWithoutHoldingsGetsAnEmptyStatement)
{
    options.showGraph = true;
    // With the graph on and nothing held, the statement still fits one page, prints a $0.00 total
    // at 100%, and draws one chart picture.
    const PageDocument& doc = run();
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(linesBetween("Product Type", "Values are not"),
        QStringList(
            {"Product Type Current Value As Of Allocation Owner Account #", "Total: $0.00 100%"}));
    EXPECT_EQ(doc.pictures(1).size(), 1u); // the empty chart
    EXPECT_TRUE(result.classNames.isEmpty());
}

TEST_F(AssetAllocationBody, SubAccountsTakeTheirOwnContractsOwnerAndCompany)
{
    // Client 1 has a policy numbered X100; client 2 a variable annuity with the
    // same number. Looked up by number alone, client 1's sub-account showed
    // client 2's company and name.
    write(DemoTable::VLife, {contract(1, 0, 1, "X100", "Life Co")});
    write(DemoTable::VLifeSA, {subAccount("X100", "Life Sub", "Balanced", 800)});
    write(DemoTable::Vann, {contract(2, 0, 1, "X100", "Annuity Co")});
    write(DemoTable::VannSA, {subAccount("X100", "Annuity Sub", "Growth", 700)});
    run();
    // Client 1's sub-account takes its company from the VLife contract X100. No "Annuity" text
    // appears anywhere, so client 2's Vann row with the same number does not reach it.
    EXPECT_EQ(linesBetween("Balanced", "Total:"),
        QStringList({"Balanced", "Life Co Life Sub $800.00 3/02/2026 100.00% Ann Q Adams X100",
            "$800.00 100.00%"}));
    EXPECT_FALSE(allLines().join('\n').contains("Annuity"));

    // A later run for a person without policies adds no sub-accounts.
    options.client = {2, 0};
    // A second run in the same test: client 2 gets only its annuity's sub-account, and client 1's
    // policy sub-account does not appear.
    run();
    EXPECT_FALSE(allLines().join('\n').contains("Life Sub"));
    EXPECT_TRUE(
        allLines().contains("Annuity Co Annuity Sub $700.00 3/02/2026 100.00% Carl Baker X100"));
}

TEST_F(AssetAllocationBody, SubAccountTablesWithoutClassListUnderUnknown)
{
    write(DemoTable::Vann, {contract(1, 0, 1, "V1", "Vista Life")});
    // The VannSA table is written without an IClass column, and its row lands under "Unknown".
    demo::writeTable(dirs.DataDir + "/VannSA.DB",
        {{"Number", paradox::FieldType::Alpha, 20}, {"ProductType", paradox::FieldType::Alpha, 25},
            {"CurrentValue", paradox::FieldType::Money}, {"AsOf", paradox::FieldType::Date}},
        {{"V1", "Equity Sub", 250.0, QDate(2026, 3, 2)}});
    run();
    EXPECT_EQ(linesBetween("Unknown", "Total:"),
        QStringList({"Unknown", "Vista Life Equity Sub $250.00 3/02/2026 100.00% Ann Q Adams V1",
            "$250.00 100.00%"}));
}

TEST_F(AssetAllocationBody, UncheckedKindsAreLeftOut)
{
    writeHoldings();
    // With stocks and other assets off, what remains is FA1 $1,500 + V1's $2,000 sub-account =
    // $3,500. Only the Fixed Annuities and Growth classes are left.
    options.stocks = options.oassets = false;
    run();
    EXPECT_EQ(result.classNames, QStringList({"Fixed Annuities", "Growth"}));
    EXPECT_TRUE(allLines().contains("Total: $3,500.00 100%"));
}

TEST_F(AssetAllocationBody, DatabaseTextNeverActsAsATab)
{
    // A tab or newline in a database field prints as a space. So "Acme Funds" stays at the 0.5 in
    // company stop instead of jumping to a tab stop.
    write(DemoTable::Stock,
        {holding(1, 0, 1, "S1", "Acme\tFunds", "Growth\nFund", "Growth\tIncome", 100)});
    const PageDocument& doc = run();
    const TextOp* company = doc.findText(1, "Acme Funds");
    ASSERT_NE(company, nullptr);
    EXPECT_NEAR(company->x, 0.5, 0.01);
    EXPECT_NE(doc.findText(1, "Growth Fund"), nullptr);
    EXPECT_NE(doc.findText(1, "Growth Income"), nullptr);
}

TEST_F(AssetAllocationBody, LongTextsGiveWayAndNumbersAreNeverCut)
{
    const QString number = "ACCT-000000000001234"; // twenty characters
    // The long company and product type are shortened, so they are found only by a part of their
    // text and each ends left of the next column. The amount and the 20-character account number
    // stay whole at their stops.
    write(DemoTable::Stock,
        {holding(1, 0, 1, number, "Consolidated Mutual Fund Company", "Extraordinarily Long Fund",
            "Growth", 1234567.89)});
    const PageDocument& doc = run();
    const TextOp* amount = doc.findText(1, "$1,234,567.89");
    const TextOp* type = doc.findTextContaining(1, "Extraordinarily");
    const TextOp* company = doc.findTextContaining(1, "Consolidated");
    const TextOp* account = doc.findText(1, number);
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(type, nullptr);
    ASSERT_NE(company, nullptr);
    ASSERT_NE(account, nullptr);
    EXPECT_NEAR(amount->right(), 4.2, 0.01);
    EXPECT_LT(type->right(), amount->x);
    EXPECT_LT(company->right(), type->x);
    EXPECT_NEAR(account->x, 7.0, 0.01);
    EXPECT_LE(account->right(), 8.25);
}

TEST_F(AssetAllocationBody, LongClassesBreakThePageWithHeadingsRepeated)
{
    QList<QVariantMap> funds;
    for (int i = 1; i <= 80; ++i)
        funds << holding(1, 0, i, QString("N%1").arg(i), "Acme", "Fund", "Growth", 100);
    write(DemoTable::Stock, funds);
    const PageDocument& doc = run();
    ASSERT_EQ(doc.pageCount(), 2);
    const QString headings = "Product Type Current Value As Of Allocation Owner Account #";
    EXPECT_EQ(doc.textLines(2).first(), headings);
    EXPECT_TRUE(doc.textLines(1).contains("Values are not guaranteed."));
    EXPECT_EQ(doc.textLines(1).last(), "03/15/2026");
    // Every row printed once, all above the disclaimer.
    int rows = 0;
    for (int p = 1; p <= 2; ++p)
        for (const QString& l : doc.textLines(p))
            rows += l.startsWith("Acme Fund $100.00") ? 1 : 0;
    EXPECT_EQ(rows, 80);
    EXPECT_TRUE(doc.textLines(2).contains("Total: $8,000.00 100%"));
    // The page broke with ten lines left: the last row sits well above the disclaimer.
    const QStringList first = doc.textLines(1);
    const qsizetype last = first.lastIndexOf(QRegularExpression("^Acme Fund .*"));
    ASSERT_GT(last, 0);
    // section(' ', -1) takes a row's last word, its unique account number, to find that row's text
    // op on the page.
    const TextOp* lastRow = doc.findText(1, first[last].section(' ', -1));
    const TextOp* disclaimer = doc.findText(1, "Values are not guaranteed.");
    ASSERT_NE(lastRow, nullptr);
    ASSERT_NE(disclaimer, nullptr);
    // The gap must exceed five 10 pt lines at 1.2 leading: 5 × 10 × 1.2 / 72 ≈ 0.833 in.
    EXPECT_GT(disclaimer->y - lastRow->y, 5 * 10 * 1.2 / 72);
}

// ---- the chart ----------------------------------------------------------------

TEST_F(AssetAllocationBody, ChartSkipsEmptyClassesWithoutShiftingColours)
{
    db();
    PageCanvas page;
    options.graph.chartType = 3; // bar
    AssetAllocationReport report(page, ctx, options);
    // An empty class name is shown as "Unknown". Bonds at 0.00% gets no point, but every series
    // keeps the colour of its class's index, so Growth uses seriesColor(2), not seriesColor(1).
    // The Other Assets label has a space before its parenthesis.
    report.classList = {"", "Bonds", "Growth", assetallocation::OtherAssetsClass};
    report.classPercents = {"25.00", "0.00", "60.00", "15.00"};
    const std::unique_ptr<Chart> chart = report.classChart();
    ASSERT_EQ(chart->seriesCount(), 4);
    for (int s = 0; s < 4; ++s) {
        // All four series exist, each with the same three points, but only series 2 is active.
        EXPECT_EQ(chart->series(s).isActive(), s == 2) << s;
        const QList<ChartPoint>& points = chart->series(s).points();
        ASSERT_EQ(points.size(), 3);
        EXPECT_EQ(points[0].label, "Unknown(25.00%)");
        EXPECT_EQ(points[0].color, seriesColor(0));
        EXPECT_EQ(points[1].label, "Growth(60.00%)");
        EXPECT_DOUBLE_EQ(points[1].value, 60.0);
        EXPECT_EQ(points[1].color, seriesColor(2));
        EXPECT_EQ(points[2].label, "Other Assets (15.00%)");
        EXPECT_EQ(points[2].color, seriesColor(3));
    }
}

TEST_F(AssetAllocationBody, ChartFollowsTheTableAndStartsAPageLowDown)
{
    QList<QVariantMap> funds;
    for (int i = 1; i <= 30; ++i)
        funds << holding(1, 0, i, QString("N%1").arg(i), "Acme", "Fund", "Growth", 100);
    write(DemoTable::Stock, funds);
    options.showGraph = true;
    const PageDocument& doc = run();
    // The table ends below 5.75 in: the chart goes to the next page.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(doc.pictures(1).empty());
    ASSERT_EQ(doc.pictures(2).size(), 1u);
    const QRectF r = doc.pictures(2)[0].rect;
    EXPECT_DOUBLE_EQ(r.left(), 1.0);
    EXPECT_DOUBLE_EQ(r.right(), 7.5);
    // The chart spans 1.0 to 7.5 in, a width of 6.5 in. Its height is 6.5 × 329 / 593 ≈ 3.606 in.
    EXPECT_NEAR(r.height(), 6.5 * 329 / 593, 0.001);
}

// ---- the combined edition -------------------------------------------------------

class CombinedBody : public AssetAllocationFixture {
protected:
    void SetUp() override
    {
        AssetAllocationFixture::SetUp();
        options.combined = true;
        // S2 is inactive ("I"), and VX is a contract with status "S" whose sub-account holds
        // $5,000. B1 belongs to Bob (dependent 1), A1 to Al (dependent 2), and VB is Bob's
        // contract.
        write(DemoTable::Stock,
            {holding(1, 0, 1, "S1", "Acme Funds", "Growth Fund", "Growth", 600),
                holding(
                    1, 0, 2, "S2", "Acme Funds", "Old Fund", "Growth", 900, QDate(2026, 3, 1), "I"),
                holding(1, 1, 1, "B1", "Bolt", "Bond Fund", "Bonds", 300),
                holding(1, 2, 1, "A1", "Bolt", "Bond Fund", "Bonds", 100)});
        write(DemoTable::Vann,
            {contract(1, 1, 1, "VB", "Vista Life"), contract(1, 0, 2, "VX", "Vista Life", "S")});
        write(DemoTable::VannSA,
            {subAccount("VB", "Equity Sub", "Growth", 200),
                subAccount("VX", "Closed Sub", "Growth", 5000)});
    }
};

TEST_F(CombinedBody, NoDependentChosenReportsTheClientAlone)
{
    // With no dependents chosen, only client 1/0's active rows count. S1's $600 remains, while
    // inactive S2 and VX's $5,000 sub-account are left out.
    run();
    const QStringList lines = canvas->document().textLines(1);
    EXPECT_EQ(lines.mid(0, 3),
        QStringList({"Combined Asset Allocation", "Ann Q. Adams", "12 Elm Street"}));
    EXPECT_EQ(linesBetween("Growth", "Total:"),
        QStringList({"Growth", "Acme Funds Growth Fund $600.00 3/01/2026 100.00% Ann Q Adams S1",
            "$600.00 100.00%"}));
    EXPECT_TRUE(allLines().contains("Total: $600.00 100%"));
}

TEST_F(CombinedBody, ActiveHoldingsOfTheChosenPeopleAgainstOneTotal)
{
    options.dependents = {1, 2}; // chosen Bob, then Al
    // The total is Bob's 300 + Al's 100 + S1's 600 + VB's 200 = $1,200. That gives 300 / 1,200 =
    // 25.00% and 100 / 1,200 = 8.33%. Within Bonds, Bob's row precedes Al's even though the header
    // lists Al first.
    run();
    // Dependents in the grid's order (by name): Al before Bob.
    EXPECT_EQ(canvas->document().textLines(1).mid(0, 5),
        QStringList({"Combined Asset Allocation", "Ann Q. Adams", "Al Adams", "Bob Adams",
            "12 Elm Street"}));
    EXPECT_EQ(linesBetween("Bonds", "Total:"),
        QStringList({"Bonds", "Bolt Bond Fund $300.00 3/01/2026 25.00% Bob Adams B1",
            "Bolt Bond Fund $100.00 3/01/2026 8.33% Al Adams A1", "$400.00 33.33%", "Growth",
            "Acme Funds Growth Fund $600.00 3/01/2026 50.00% Ann Q Adams S1",
            "Vista Life Equity Sub $200.00 3/02/2026 16.67% Bob Adams VB", "$800.00 66.67%"}));
    EXPECT_TRUE(allLines().contains("Total: $1,200.00 100%"));
}

TEST_F(CombinedBody, InactiveFundsAreListedOnlyByThePlainEdition)
{
    options.combined = false;
    // The plain edition lists client 1/0's rows whatever their status: S1's 600 + S2's 900 + VX's
    // 5,000 = $6,500. S2's share is 900 / 6,500 = 13.85%.
    run();
    EXPECT_TRUE(allLines().contains("Acme Funds Old Fund $900.00 3/01/2026 13.85% Ann Q Adams S2"));
    EXPECT_TRUE(allLines().contains("Total: $6,500.00 100%"));
}

TEST_F(CombinedBody, PagesKeepHalfInchMarginsAndRepeatHeadings)
{
    QList<QVariantMap> funds;
    for (int i = 1; i <= 90; ++i)
        funds << holding(1, 0, i, QString("N%1").arg(i), "Acme", "Fund", "Growth", 100);
    write(DemoTable::Stock, funds);
    const PageDocument& doc = run();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(
        doc.textLines(2).first(), "Product Type Current Value As Of Allocation Owner Account #");
    int rows = 0;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        // Nothing runs into the bottom half inch but the short disclaimer's date line.
        for (const QString& t : doc.texts(p)) {
            const TextOp* op = doc.findText(p, t);
            // The limit is 11 − 0.5 + one 10 pt line (0.1667 in), about 10.667 in from the top.
            EXPECT_LE(op->y, 11.0 - 0.5 + 10 * 1.2 / 72) << t.toStdString() << " on page " << p;
        }
        for (const QString& l : doc.textLines(p))
            rows += l.startsWith("Acme Fund $100.00") ? 1 : 0;
    }
    EXPECT_EQ(rows, 90);
    // The short disclaimer ends page 1 two lines under the last row.
    const QStringList first = doc.textLines(1);
    ASSERT_GE(first.size(), 3);
    EXPECT_EQ(
        first.mid(first.size() - 2), QStringList({"Values are not guaranteed.", "03/15/2026"}));
    const TextOp* lastRow = doc.findText(1, first[first.size() - 3].section(' ', -1));
    ASSERT_NE(lastRow, nullptr);
    // The gap is three 10 pt lines: 3 × 10 × 1.2 / 72 = 0.5 in.
    EXPECT_NEAR(
        doc.findText(1, "Values are not guaranteed.")->y - lastRow->y, 3 * 10 * 1.2 / 72, 0.01);
}

TEST_F(CombinedBody, ClassHeadingGoesOverWhenFewerThanNPlusFiveLinesAreLeft)
{
    // One disclaimer line (N = 1): the check before a class heading asks for
    // N + 3 + 2 lines, and breaks without repeating the column headings.
    struct Case {
        int linesLeft;
        int headingPage;
    };
    // With N = 1 the heading needs six lines. Five lines left sends "Growth" to page 2, while six
    // keeps it on page 1.
    for (const Case& c : {Case {5, 2}, Case {6, 1}}) {
        db();
        PageCanvas page;
        page.beginReport();
        page.setMarginBottom(0.5);
        AssetAllocationReport report(page, ctx, options);
        report.buildTable();
        // Places the cursor (n − 1) line heights above the 0.5 in bottom margin, so exactly n
        // lines remain. The assert confirms this before printIClass runs.
        page.setYPos(11.0 - 0.5 - (c.linesLeft - 1) * page.lineHeight());
        ASSERT_EQ(page.linesLeft(), c.linesLeft);
        report.printIClass("Growth");
        page.endReport();
        const PageDocument& doc = page.document();
        ASSERT_GE(doc.pageCount(), c.headingPage) << c.linesLeft;
        EXPECT_EQ(doc.textLines(c.headingPage).first(), "Growth") << c.linesLeft;
        if (c.headingPage == 2) {
            // On a break, page 1 holds only the disclaimer and its date line, and page 2 starts
            // with the class heading, not the column headings.
            EXPECT_EQ(doc.textLines(1), QStringList({"Values are not guaranteed.", "03/15/2026"}));
        }
    }
}
