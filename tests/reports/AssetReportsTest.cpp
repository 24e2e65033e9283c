/*
 * Checks the printed asset reports against the small agency the fixture builds. Each test writes
 * rows to the holding, deposit and sub-account tables, then sets options such as style, checked
 * categories, registration and dependents. It then calls run(), which builds the totals and prints
 * the pages onto a canvas. The assertions read text lines, positions in inches and rules back from
 * the page document, along with the totals and the scratch tables the build leaves. A test may
 * call run() several times, changing options in between.
 */
#include "AssetReportsFixture.h"
#include "support/EmptyCacheRun.h"

#include "core/Format.h"
#include "data/Query.h"
#include "data/ScratchTable.h"

namespace {
// The fixture's default As Of date, formatted the way the report formats dates, so the expected
// rows do not depend on the date pattern.
const QString Mar1 = shortDate(QDate(2026, 3, 1));
} // namespace

TEST_F(AssetReportsFixture, EmptyCheckedCategoryPrintsHeadingOneEmptyRowAndZeroSubtotal)
{
    write(DemoTable::Stock, {holding(1, "S1", 1000)});
    run();
    // Policies has no rows, yet it still prints its column heading, a row holding only "$.00" and
    // a zero subtotal.
    EXPECT_EQ(linesAfter("POLICIES:", 3),
        QStringList({"Company Product Type Owner Value As Of", "$.00", "Policies Subtotal: $.00"}));
    EXPECT_EQ(linesAfter("MUTUAL FUNDS:", 3),
        QStringList({"Company Product Type Owner Value As Of",
            "Acme Funds Growth Fund $1,000.00 " + Mar1, "Mutual Fund Subtotal: $1,000.00"}));
    // Every category prints, in its order, each with its subtotal.
    QStringList titles;
    // Section titles are the all-capital lines that end in a colon. The grand total line has its
    // amount after the colon, so it is not counted.
    for (const QString& line : allLines())
        if (line.endsWith(':') && line == line.toUpper())
            titles << line;
    EXPECT_EQ(titles,
        QStringList({"MUTUAL FUNDS:", "FIXED ANNUITIES:", "POLICIES:", "VARIABLE ANNUITIES:",
            "VARIABLE LIFE:", "OTHER ASSETS:"}));
    EXPECT_TRUE(allLines().contains("TOTAL ASSETS:     $1,000.00"));
}

TEST_F(AssetReportsFixture, TotalAssetsAddsUncheckedCategoriesToo)
{
    // Client 2's $9,999 stock stays out because options.clientId is 1.
    write(DemoTable::Stock, {holding(1, "S1", 1000), holding(1, "X1", 9999, {}, 0, 2)});
    write(DemoTable::Annuity, {holding(1, "A1", 250.50)});
    write(DemoTable::Policy, {holding(1, "P1", 100)});
    write(DemoTable::Vann, {holding(1, "V1", 0)});
    // A variable contract's value is the sum of its sub-accounts, not its own CurrentValue of 0:
    // V1 is 300 + 200 = 500, and L1 is 50.
    write(DemoTable::VannSA,
        {subAccount("V1", 300, QDate(2026, 2, 1)), subAccount("V1", 200, QDate(2026, 3, 1))});
    write(DemoTable::VLife, {holding(1, "L1", 0)});
    write(DemoTable::VLifeSA, {subAccount("L1", 50, QDate(2026, 3, 1))});
    write(DemoTable::OAssets, {holding(1, "O1", 25.25)});
    // Unchecked categories are left off the page, but they still get subtotals and still count in
    // the grand total, as the checks below show.
    options.categories[size_t(AssetCategory::FixedAnnuities)] = false;
    options.categories[size_t(AssetCategory::OtherAssets)] = false;
    run();
    // 1000 + 250.50 + 100 + 500 + 50 + 25.25; client 2's stock stays out.
    EXPECT_DOUBLE_EQ(totals.AssetGrandTotal, 1925.75);
    const QStringList lines = allLines();
    EXPECT_TRUE(lines.contains("TOTAL ASSETS:     $1,925.75"));
    EXPECT_FALSE(lines.contains("FIXED ANNUITIES:"));
    EXPECT_FALSE(lines.contains("OTHER ASSETS:"));
    for (const char* line : {"Mutual Fund Subtotal: $1,000.00", "Policies Subtotal: $100.00",
             "Variable Annuities Subtotal: $500.00", "Variable Life Subtotal: $50.00"})
        EXPECT_TRUE(lines.contains(line)) << line;
    EXPECT_DOUBLE_EQ(totals.CategorySubtotal[size_t(AssetCategory::FixedAnnuities)], 250.50);
    EXPECT_DOUBLE_EQ(totals.CategorySubtotal[size_t(AssetCategory::OtherAssets)], 25.25);
}

TEST_F(AssetReportsFixture, RegistrationShowsIraTypeNamesForThreeCategoriesAndOwnersForTheRest)
{
    write(DemoTable::Stock, {holding(1, "S1", 10, {{"IRAType", "4"}})});
    write(DemoTable::Annuity, {holding(1, "A1", 20, {{"IRAType", "1"}})});
    write(DemoTable::Vann, {holding(1, "V1", 0, {{"IRAType", "a"}, {"Owner", "Ann Owner"}})});
    write(DemoTable::VannSA, {subAccount("V1", 30, QDate(2026, 3, 1))});
    write(DemoTable::Policy, {holding(1, "P1", 40, {{"Owner", "Pat Owner"}})});
    write(DemoTable::VLife, {holding(1, "L1", 0, {{"IRAType", "4"}, {"Owner", "Lee Owner"}})});
    write(DemoTable::VLifeSA, {subAccount("L1", 50, QDate(2026, 3, 1))});
    write(DemoTable::OAssets,
        {holding(1, "O1", 60, {{"AssetType", "Bank Account"}, {"Ownership", "Joint"}})});
    struct Case {
        bool registration;
        const char* title;
        const char* heading;
        QString row;
    };
    // Codes "4", "1" and "a" print as Roth, Traditional and Other. With registration on, only
    // mutual funds, fixed annuities and variable annuities show it. Policies and variable life
    // keep Owner, and other assets show asset type and ownership. With registration off, the
    // variable annuity shows its owner, and the mutual fund, which has no owner, leaves that
    // column blank.
    const Case cases[] = {
        {true, "MUTUAL FUNDS:", "Company Product Type Registration Value As Of",
            "Acme Funds Growth Fund Roth $10.00 " + Mar1},
        {true, "FIXED ANNUITIES:", "Company Product Type Registration Value As Of",
            "Acme Funds Growth Fund Traditional $20.00 " + Mar1},
        {true, "VARIABLE ANNUITIES:", "Company Product Type Registration Value As Of",
            "Acme Funds Growth Fund Other $30.00 " + Mar1},
        {true, "POLICIES:", "Company Product Type Owner Value As Of",
            "Acme Funds Growth Fund Pat Owner $40.00 " + Mar1},
        {true, "VARIABLE LIFE:", "Company Product Type Owner Value As Of",
            "Acme Funds Growth Fund Lee Owner $50.00 " + Mar1},
        {true, "OTHER ASSETS:", "Asset Type Owner Value As Of",
            "Bank Account Joint $60.00 " + Mar1},
        {false, "VARIABLE ANNUITIES:", "Company Product Type Owner Value As Of",
            "Acme Funds Growth Fund Ann Owner $30.00 " + Mar1},
        {false, "MUTUAL FUNDS:", "Company Product Type Owner Value As Of",
            "Acme Funds Growth Fund $10.00 " + Mar1},
    };
    // Each pass reruns the whole report over the same rows, with only registration changed.
    for (const Case& c : cases) {
        options.registration = c.registration;
        run();
        EXPECT_EQ(linesAfter(c.title, 2), QStringList({c.heading, c.row}))
            << c.title << " registration " << c.registration;
    }
    // The scratch tables hold the name, not the code.
    Query q(db(), "SELECT IRAType FROM scratch.vTemp");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "Other");
}

TEST_F(AssetReportsFixture, DependentsAddTheDidColumnAndTheirBlock)
{
    // The client's own $100, dependent 1's $7 and dependent 2's $9.
    write(DemoTable::Stock,
        {holding(1, "S1", 100), holding(2, "S2", 7, {}, 1), holding(3, "S3", 9, {}, 2)});
    // Without dependents: no DID, the Combined Asset columns from 0.9 in.
    run();
    EXPECT_EQ(find("DID").second, nullptr);
    auto [page, company] = find("Company");
    ASSERT_NE(company, nullptr);
    EXPECT_TRUE(near(company->x, 0.9)) << company->x;
    EXPECT_TRUE(near(find("Acme Funds").second->x, 0.9));
    EXPECT_TRUE(allLines().contains("Mutual Fund Subtotal: $100.00"));

    // Dependent 2 only: its holding joins the client's, dependent 1's stays out.
    options.dependents = {2};
    run();
    EXPECT_EQ(linesAfter("MUTUAL FUNDS:", 4),
        QStringList({"DID Company Product Type Owner Value As Of",
            "0 Acme Funds Growth Fund $100.00 " + Mar1, "2 Acme Funds Growth Fund $9.00 " + Mar1,
            "Mutual Fund Subtotal: $109.00"}));
    const TextOp* did = doc().findText(1, "DID");
    ASSERT_NE(did, nullptr);
    EXPECT_TRUE(near(did->x, 0.5));
    const QStringList block = linesAfter("DID Dependent Name Relationship SSN Phone BIRTHDATE", 1);
    EXPECT_EQ(block, QStringList({"2 Adams, Cara Daughter"}));

    // Both, in table order, with phone and birth date.
    options.dependents = {1, 2};
    run();
    EXPECT_EQ(linesAfter("DID Dependent Name Relationship SSN Phone BIRTHDATE", 2),
        QStringList({"1 Adams, Bob Son 123-45-6789 (H) 555-0101 " + shortDate(QDate(2001, 5, 4)),
            "2 Adams, Cara Daughter"}));
    EXPECT_TRUE(allLines().contains("Mutual Fund Subtotal: $116.00"));
    // The DID sits centred in its 0.3 in stop at 0.5 in.
    const TextOp* one = doc().findText(1, "1");
    ASSERT_NE(one, nullptr);
    // 0.5 + 0.3 / 2 = 0.65.
    EXPECT_TRUE(near(one->x + one->width / 2, 0.65));
}

TEST_F(AssetReportsFixture, DetailedInvestmentWithoutDependentsStartsAtHalfAnInch)
{
    write(DemoTable::Stock, {holding(1, "S1", 100, {{"TxDate", QDate(2020, 1, 2)}})});
    options.style = AssetReportStyle::DetailedInvestment;
    // The detailed style prints landscape and adds account number and purchase date columns.
    // Without dependents, Company starts at 0.5 in, not 0.9.
    run();
    EXPECT_EQ(doc().page(1).orientation, Orientation::Landscape);
    EXPECT_EQ(linesAfter("MUTUAL FUNDS:", 3),
        QStringList({"Company Account # Product Type Owner Purchased Value As Of",
            "Acme Funds S1 Growth Fund " + shortDate(QDate(2020, 1, 2)) + " $100.00 " + Mar1,
            "Mutual Fund Subtotal: $100.00"}));
    EXPECT_TRUE(near(doc().findText(1, "Company")->x, 0.5));
    // Value right-justified in its stop at 8.5 in, 1.0 wide.
    EXPECT_TRUE(near(doc().findText(1, "$100.00")->right(), 9.5));
}

TEST_F(AssetReportsFixture, PageBreakRepeatsPageHeaderAndCategoryHeading)
{
    // Seventy $10 rows of the client's own force a second page. Dependent 1 has no stock rows
    // here, so it brings the DID column and its block but adds nothing to the $700 subtotal.
    QList<QVariantMap> rows;
    for (int i = 1; i <= 70; ++i)
        rows << holding(i, QString("S%1").arg(i), 10);
    write(DemoTable::Stock, rows);
    options.dependents = {1};
    run();
    ASSERT_GE(doc().pageCount(), 2);
    const QStringList page2 = doc().textLines(2);
    ASSERT_GE(page2.size(), 3);
    // A new page repeats the page header, the current category title and its column heading before
    // the next row.
    EXPECT_EQ(page2[0], "March 15, 2026 Combined Asset Page 2");
    EXPECT_EQ(page2[1], "MUTUAL FUNDS:");
    EXPECT_EQ(page2[2], "DID Company Product Type Owner Value As Of");
    EXPECT_EQ(page2[3], "0 Acme Funds Growth Fund $10.00 " + Mar1);
    // No row is lost or doubled by the break.
    EXPECT_EQ(allLines().count("0 Acme Funds Growth Fund $10.00 " + Mar1), 70);
    EXPECT_TRUE(allLines().contains("Mutual Fund Subtotal: $700.00"));
    // The dependents block keeps its single heading.
    EXPECT_EQ(allLines().count("DID Dependent Name Relationship SSN Phone BIRTHDATE"), 1);
    // Page 1's header: the date at 0.5 in, the style centred, the page number
    // ending at 8.0 in, the rule across.
    const TextOp* date = doc().findText(1, "March 15, 2026");
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(near(date->x, 0.5));
    const TextOp* style = doc().findText(1, "Combined Asset");
    // 4.25 in is the middle of the 8.5 in portrait page.
    EXPECT_TRUE(near(style->x + style->width / 2, 4.25));
    EXPECT_TRUE(near(doc().findText(1, "Page 1")->right(), 8.0));
    // The page number sits one 10 pt line at 1.2 spacing below 1.0 in; at 72 pt per inch that is
    // 1.0 + 12 / 72, about 1.167 in.
    EXPECT_TRUE(near(doc().findText(1, "Page 1")->y, 1.0 + 1.2 * 10 / 72));
}

TEST_F(AssetReportsFixture, MoneyPatternDropsTheLeadingZero)
{
    // Money prints with no zero before the point, with thousands separators, rounded to two
    // decimals (1,234,567.891 gives .89), and with the minus sign ahead of the dollar sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.5, "$.50"}, {0, "$.00"}, {1234567.891, "$1,234,567.89"}, {-12.5, "-$12.50"}};
    for (const auto& c : cases) {
        write(DemoTable::Stock, {holding(1, "S1", c.value)});
        run();
        EXPECT_EQ(linesAfter("Company Product Type Owner Value As Of", 1),
            QStringList({QString("Acme Funds Growth Fund %1 ").arg(c.text) + Mar1}))
            << c.value;
        EXPECT_TRUE(allLines().contains(QString("Mutual Fund Subtotal: %1").arg(c.text)));
    }
}

TEST_F(AssetReportsFixture, ContractWithoutSubAccountsHasNoAsOfDate)
{
    write(DemoTable::Vann, {holding(1, "V1", 0), holding(2, "V2", 0)});
    // V1's value is 300 + 200 = 500, but its date comes from the sub-account row written last
    // (February 1), not from the latest date.
    write(DemoTable::VannSA,
        {subAccount("V1", 300, QDate(2026, 3, 1)), subAccount("V1", 200, QDate(2026, 2, 1))});
    // V2 and L9 have no sub-accounts, so they print $.00 with no date.
    write(DemoTable::VLife, {holding(1, "L9", 0)});
    options.style = AssetReportStyle::DetailedInvestment;
    run();
    // The last sub-account row gives the date; no sub-account, no date.
    EXPECT_EQ(linesAfter("VARIABLE ANNUITIES:", 3),
        QStringList({"Company Account # Product Type Owner Purchased Value As Of",
            "Acme Funds V1 Growth Fund $500.00 " + shortDate(QDate(2026, 2, 1)),
            "Acme Funds V2 Growth Fund $.00"}));
    EXPECT_EQ(linesAfter("VARIABLE LIFE:", 2),
        QStringList({"Company Account # Product Type Owner Purchased Value As Of",
            "Acme Funds L9 Growth Fund $.00"}));
    // The last row of each scratch table keeps an empty AsOf rather than a filled-in date.
    for (const char* table : {"vTemp", "vlTemp"}) {
        Query q(
            db(), QString("SELECT AsOf FROM scratch.%1 ORDER BY rowid DESC LIMIT 1").arg(table));
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_TRUE(q.isEmpty(0)) << table << " " << q.text(0).toStdString();
    }
}

TEST_F(AssetReportsFixture, InvestmentPerformanceShowsInvestedAmountsAndGains)
{
    write(DemoTable::Stock, {holding(1, "S1", 1500), holding(2, "S2", 800)});
    // Deposits join a holding by client, dependent and sequence number. S1 gets 1000 + 200 = 1200,
    // S2 gets 1000, and client 2's $5 is ignored.
    write(DemoTable::SDeposit,
        {{{"ClientID", 1}, {"DependentID", 0}, {"SequenceNo", 1}, {"InitialContribution", 1000}},
            {{"ClientID", 1}, {"DependentID", 0}, {"SequenceNo", 1}, {"InitialContribution", 200}},
            {{"ClientID", 1}, {"DependentID", 0}, {"SequenceNo", 2}, {"InitialContribution", 1000}},
            {{"ClientID", 2}, {"DependentID", 0}, {"SequenceNo", 1}, {"InitialContribution", 5}}});
    write(DemoTable::Annuity, {holding(1, "A1", 500)});
    write(DemoTable::ADeposit,
        {{{"ClientID", 1}, {"DependentID", 0}, {"SequenceNo", 1}, {"Amount", 450}}});
    write(DemoTable::Vann, {holding(1, "V1", 0)});
    write(DemoTable::VannSA, {subAccount("V1", 500, QDate(2026, 3, 1))});
    write(DemoTable::VannTx,
        {{{"Number", "V1"}, {"Amount", 400}}, {{"Number", "V1"}, {"Amount", 200}}});
    write(DemoTable::Policy, {holding(1, "P1", 75)});
    options.style = AssetReportStyle::InvestmentPerformance;
    run();
    // Gain is value minus invested: 1500 - 1200 = 300, and 800 - 1000 = -200.
    EXPECT_EQ(linesAfter("MUTUAL FUNDS:", 4),
        QStringList({"Company Account # Invested Amount Purchased Value As Of Gain/Loss",
            "Acme Funds S1 $1,200.00 $1,500.00 " + Mar1 + " $300.00",
            "Acme Funds S2 $1,000.00 $800.00 " + Mar1 + " -$200.00",
            "Mutual Fund Subtotal: $2,300.00"}));
    // The annuity's deposit gives 450 against 500. The variable annuity's transactions give 400 +
    // 200 = 600 against a sub-account value of 500. The policy shows no invested amount and a $.00
    // gain.
    EXPECT_EQ(
        linesAfter("FIXED ANNUITIES:", 2)[1], "Acme Funds A1 $450.00 $500.00 " + Mar1 + " $50.00");
    EXPECT_EQ(linesAfter("VARIABLE ANNUITIES:", 2)[1],
        "Acme Funds V1 $600.00 $500.00 " + Mar1 + " -$100.00");
    EXPECT_EQ(linesAfter("POLICIES:", 2)[1], "Acme Funds P1 $75.00 " + Mar1 + " $.00");
    // Gain/Loss right-justified in its stop at 8.4 in, 1.2 wide; the page is landscape.
    EXPECT_TRUE(near(doc().findText(1, "$300.00")->right(), 9.6));
    const std::vector<LineOp> rules = doc().lines(1);
    ASSERT_FALSE(rules.empty());
    EXPECT_TRUE(near(rules.front().x2, 10.5)); // header rule to pageWidth - 0.5
}

TEST_F(AssetReportsFixture, AccountNumbersAndAmountsAreNeverCut)
{
    // A 20-digit number and a nine-figure amount must print whole; where needed they use a smaller
    // font rather than being cut.
    const QString number = "12345678901234567890";
    write(DemoTable::Stock, {holding(1, number, 98765432.1)});
    write(DemoTable::SDeposit,
        {{{"ClientID", 1}, {"DependentID", 0}, {"SequenceNo", 1}, {"InitialContribution", 1}}});
    for (AssetReportStyle style :
        {AssetReportStyle::DetailedInvestment, AssetReportStyle::InvestmentPerformance}) {
        options.style = style;
        run();
        const TextOp* t = doc().findText(1, number);
        ASSERT_NE(t, nullptr) << assetStyleName(style).toStdString();
        // Whole, in a smaller font where needed, inside its 1.2 in stop at 2.7 in.
        EXPECT_LE(t->right(), 2.7 + 1.2 + 0.005);
        EXPECT_NE(doc().findText(1, "$98,765,432.10"), nullptr);
    }
    // Checked after the loop, so this is on the investment performance pages: 98,765,432.10 less
    // the $1 deposit.
    EXPECT_NE(doc().findText(1, "$98,765,431.10"), nullptr); // the gain
}

TEST_F(AssetReportsFixture, DatabaseTextNeverActsAsTabOrLineBreak)
{
    // A tab in a company name, a line break in an address and a tab in a dependent's name each
    // print as a single space.
    write(DemoTable::Stock, {holding(1, "S1", 10, {{"Company", "Acme\tFunds"}})});
    write(DemoTable::LClient,
        {{{"ClientID", 1}, {"DependentID", 0}, {"SearchName", "Adams, Ann"}, {"FirstName", "Ann"},
             {"LastName", "Adams"}, {"Address1", "12 Elm\nStreet"}},
            {{"ClientID", 1}, {"DependentID", 1}, {"SearchName", "Adams,\tBob"},
                {"Relationship", "Son"}}});
    options.dependents = {1};
    run();
    EXPECT_NE(doc().findText(1, "Acme Funds"), nullptr);
    EXPECT_NE(doc().findText(1, "12 Elm Street"), nullptr);
    EXPECT_EQ(linesAfter("DID Dependent Name Relationship SSN Phone BIRTHDATE", 1),
        QStringList({"1 Adams, Bob Son"}));
}

TEST_F(AssetReportsFixture, ClientBlockBrokerBlockAndDisclaimer)
{
    // No holdings are written, so page 1 holds only the header, the client and broker blocks, and
    // then the first category.
    run();
    const QStringList lines = doc().textLines(1);
    ASSERT_GE(lines.size(), 11);
    // The agent's phone comes from the agent row whose Name matches the client's AgentName.
    EXPECT_EQ(lines.mid(1, 10),
        QStringList({"Client ID: 1", "Ann Q. Adams", "12 Elm Street", "Springfield, IL 62701",
            "Broker: Agent Name:", "Northgate Securities Mary Jones", "1 Main St 555-0199",
            "Denver CO 80202", "555-0100", "MUTUAL FUNDS:"}));
    const TextOp* id = doc().findText(1, "Client ID: 1");
    // The client block is centred on 4.25 in. The broker column starts at 0.55 in, and the agent
    // label at 6.05 in with its values at 6.25 in.
    EXPECT_TRUE(near(id->x + id->width / 2, 4.25));
    EXPECT_TRUE(near(doc().findText(1, "Broker:")->x, 0.55));
    EXPECT_TRUE(near(doc().findText(1, "Agent Name:")->x, 6.05));
    EXPECT_TRUE(near(doc().findText(1, "Mary Jones")->x, 6.25));
    // The total, then the disclaimer from the last line above the bottom
    // margin, centred on 4.0 in, and the date; all on the paper.
    const int last = doc().pageCount();
    const QStringList end = doc().textLines(last);
    ASSERT_GE(end.size(), 4);
    // With no holdings the grand total is $.00, and the closing date shows the fixed today as
    // month/day/year.
    EXPECT_EQ(end.mid(end.size() - 4),
        QStringList({"TOTAL ASSETS:     $.00", "Values are not guaranteed.",
            "Securities offered through NS.", "03/15/2026"}));
    const TextOp* first = doc().findText(last, "Values are not guaranteed.");
    EXPECT_TRUE(near(first->x + first->width / 2, 4.0));
    // The first disclaimer line must lie below 11 - 0.75 in less one 10 pt line, and the date must
    // sit at least 0.25 in above the bottom edge.
    EXPECT_GT(first->y, 11.0 - 0.75 - 1.2 * 10 / 72);
    EXPECT_LE(doc().findText(last, "03/15/2026")->y, 11.0 - 0.25);
}

TEST_F(AssetReportsFixture, LongDisclaimerStaysOnThePaper)
{
    // Fourteen disclaimer lines in all. The date must stay within 0.25 in of the bottom, allowing
    // 0.001 in, and the total must sit on an earlier page or above the disclaimer's first line.
    for (int i = 0; i < 12; ++i)
        ctx.DisclaimerLines << QString("Disclosure line %1.").arg(i + 1);
    run();
    const int last = doc().pageCount();
    const TextOp* date = doc().findText(last, "03/15/2026");
    ASSERT_NE(date, nullptr);
    EXPECT_LE(date->y, 11.0 - 0.25 + 0.001);
    const auto [totalPage, total] = find("TOTAL ASSETS:     $.00");
    ASSERT_NE(total, nullptr);
    const TextOp* first = doc().findText(last, "Values are not guaranteed.");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(totalPage < last || total->y < first->y);
}

TEST_F(AssetReportsFixture, ScratchTablesLiveInTheUsersStoreAndAreDropped)
{
    write(DemoTable::OAssets, {holding(1, "O1", 5)});
    run();
    // A run creates a scratch table for every category, including those with no rows, and
    // dropAssetScratchTables removes each one.
    for (int i = 0; i < AssetCategoryCount; ++i)
        EXPECT_TRUE(ScratchTable::exists(db(), assetreports::scratchTableName(AssetCategory(i))));
    dropAssetScratchTables(db());
    for (int i = 0; i < AssetCategoryCount; ++i)
        EXPECT_FALSE(ScratchTable::exists(db(), assetreports::scratchTableName(AssetCategory(i))));
}

// A first report on an empty cache reads the client's rows straight from the
// large tables and prints what whole copies print.
TEST_F(AssetReportsFixture, ClientRowsReadFromTheFilesPrintTheSameReport)
{
    write(DemoTable::Stock,
        {holding(1, "S1", 1500), holding(2, "S2", 800), holding(1, "S9", 70, {}, 0, 2),
            holding(3, "S3", 60, {}, 1)});
    write(DemoTable::SDeposit,
        {{{"ClientID", 1}, {"DependentID", 0}, {"SequenceNo", 1}, {"InitialContribution", 1000}},
            {{"ClientID", 2}, {"DependentID", 0}, {"SequenceNo", 1}, {"InitialContribution", 5}},
            {{"ClientID", 1}, {"DependentID", 0}, {"SequenceNo", 1}, {"InitialContribution", 200}},
            {{"ClientID", 1}, {"DependentID", 1}, {"SequenceNo", 3}, {"InitialContribution", 40}}});
    options.style = AssetReportStyle::InvestmentPerformance;
    // S1 keeps 1000 + 200 = 1200 despite client 2's $5 deposit on the same sequence. S2 has no
    // deposit, so its whole $800 is gain. Dependent 1's S3 pairs with its own sequence 3 deposit
    // of $40, for a $20 gain. Client 2's S9 never appears.
    options.dependents = {1};
    const QStringList large = {"Stock", "SDeposit"};
    // The run starts from an empty cache over the two tables named as large, and its copied list
    // must stay empty.
    const EmptyCacheRun sliced = expectSlicesPrintAsCopies(
        dirs, database, large, [&]() -> auto& { return run(); });
    EXPECT_EQ(sliced.copied, QStringList());
    // The client's and the dependent's deposits, no other client's.
    for (const QString& line : {"0 Acme Funds S1 $1,200.00 $1,500.00 " + Mar1 + " $300.00",
             "0 Acme Funds S2 $.00 $800.00 " + Mar1 + " $800.00",
             "1 Acme Funds S3 $40.00 $60.00 " + Mar1 + " $20.00"})
        EXPECT_TRUE(sliced.lines.contains(line)) << line.toStdString();
}
