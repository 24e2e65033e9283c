#include "CustomSummaryAFixture.h"
#include "support/EmptyCacheRun.h"

#include "core/Format.h"

#include <cmath>

namespace {

int pageOf(const PageDocument& doc, const QString& text)
{
    for (int p = 1; p <= doc.pageCount(); ++p)
        if (doc.findText(p, text))
            return p;
    return 0;
}

} // namespace

class CustomSummaryAReportTest : public CustomSummaryAFixture {
protected:
    // Client 1: three holdings and two contracts; client 3 owns a holding
    // with the same sequence number, and another contract's transactions.
    //  S1 value 1,250.50, bought 100 @ 10 and 10 @ 12 (1,120.00), sold 5,
    //     dividends 15.50 and 4.00;
    //  S2 value 2,000.25, bought 50 @ 10 (500.00);
    //  S3 value 99.25, nothing bought.
    //  VA-100: bought 5,000 and 2,500, sold 900; sub-accounts 3,000.10 + 4,500.90;
    //  VA-200: nothing.
    void writeFixtures()
    {
        write(DemoTable::Stock,
            {stock(1, 1, "ACCT-1", "Growth Co", 1250.50, 1000),
                stock(1, 2, "ACCT-2", "Value Co", 2000.25, 480.5),
                stock(1, 3, "ACCT-3", "Bond Co", 99.25), stock(3, 1, "ACCT-9", "Other", 777)});
        write(DemoTable::SDeposit,
            {deposit(1, 1, 100, 10), deposit(1, 1, 10, 12), deposit(1, 1, -5, 13),
                deposit(1, 1, 0, 0, 15.5), deposit(1, 1, 0, 0, 4), deposit(1, 2, 50, 10),
                deposit(3, 1, 1000, 10, 99)});
        write(DemoTable::Vann,
            {contract(1, "VA-100", "Ann Adams"), contract(1, "VA-200", "Ann Adams"),
                contract(3, "VA-300", "Dana Cole")});
        write(DemoTable::VannTx,
            {{{"Number", "VA-100"}, {"Units", 10}, {"Amount", 5000}},
                {{"Number", "VA-100"}, {"Units", 5}, {"Amount", 2500}},
                {{"Number", "VA-100"}, {"Units", -2}, {"Amount", -900}},
                {{"Number", "VA-300"}, {"Units", 1}, {"Amount", 123}}});
        write(DemoTable::VannSA,
            {{{"Number", "VA-100"}, {"CurrentValue", 3000.10}},
                {{"Number", "VA-100"}, {"CurrentValue", 4500.90}},
                {{"Number", "VA-300"}, {"CurrentValue", 55}}});
    }
};

TEST_F(CustomSummaryAReportTest, EveryFigureOfOneClient)
{
    writeFixtures();
    const PageDocument& doc = run();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.page(1).orientation, Orientation::Landscape);

    // Heading centred on 5.5 in; the date at 0.5 in.
    const TextOp* title = doc.findText(1, "Client Summary");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->x + title->width / 2, 5.5, 0.01);
    const TextOp* agent = doc.findText(1, "Mary Jones");
    ASSERT_NE(agent, nullptr);
    EXPECT_NEAR(agent->x + agent->width / 2, 5.5, 0.01);
    const TextOp* today = doc.findText(1, shortDate(QDate(2026, 4, 10)));
    ASSERT_NE(today, nullptr);
    EXPECT_NEAR(today->x, 0.5, 0.01);

    // Client block: first texts end at 4.0 in, second ones start at 7.0 in.
    const TextOp* name = doc.findText(1, "Client Name: Adams, Ann");
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->right(), 4.0, 0.01);
    const TextOp* ssn = doc.findText(1, "Social Security#: 123-45-6789");
    ASSERT_NE(ssn, nullptr);
    EXPECT_NEAR(ssn->x, 7.0, 0.01);
    EXPECT_NE(doc.findText(1, "City: Springfield State: IL ZipCode: 62701"), nullptr);
    EXPECT_NE(doc.findText(1, "Birthdate: " + shortDate(QDate(1960, 2, 3))), nullptr);

    // The dependent, with its SSN whole.
    EXPECT_EQ(lineStartingWith(1, "Adams, Ben"),
        "Adams, Ben " + shortDate(QDate(2010, 5, 1)) + " 987-65-4321");

    // Holdings: purchases are the amounts bought (1,000 + 120), not the sum of
    // share prices; dividends only positive ones; no other client's rows.
    const QString bought = shortDate(QDate(2024, 1, 15)), asOf = shortDate(QDate(2026, 3, 31));
    EXPECT_EQ(lineStartingWith(1, "Adams, Ann " + bought + " Growth Co"),
        "Adams, Ann " + bought + " Growth Co Roth 1000 $1,120.00   $1,250.50");
    EXPECT_EQ(lineStartingWith(1, "ACCT-1"), "ACCT-1 Growth Fund $19.50   " + asOf);
    EXPECT_EQ(lineStartingWith(1, "Adams, Ann " + bought + " Value Co"),
        "Adams, Ann " + bought + " Value Co Roth 480.5 $500.00   $2,000.25");
    EXPECT_EQ(lineStartingWith(1, "ACCT-2"), "ACCT-2 Growth Fund $0.00   " + asOf);
    EXPECT_EQ(lineStartingWith(1, "Adams, Ann " + bought + " Bond Co"),
        "Adams, Ann " + bought + " Bond Co Roth 0 $0.00   $99.25");
    // Totals: 1,120 + 500; 1,250.50 + 2,000.25 + 99.25; 19.50.
    EXPECT_EQ(lineStartingWith(1, "Totals: $1,620.00"), "Totals: $1,620.00   $3,350.00");
    EXPECT_NE(doc.findText(1, "$19.50  "), nullptr);
    const TextOp* total = doc.findText(1, "$3,350.00");
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->right(), 9.75, 0.01);

    // Contracts: purchases 5,000 + 2,500; balance 3,000.10 + 4,500.90.
    EXPECT_EQ(lineStartingWith(1, "Ann Adams " + shortDate(QDate(2020, 2, 2)) + " Life Co"),
        "Ann Adams " + shortDate(QDate(2020, 2, 2)) + " Life Co Traditional $7,500.00 $7,501.00");
    EXPECT_EQ(lineStartingWith(1, "VA-100"), "VA-100 VA Plus");
    EXPECT_EQ(lineStartingWith(1, "Totals: $7,500.00"), "Totals: $7,500.00 $7,501.00");
    EXPECT_EQ(doc.findText(1, "$123.00"), nullptr);
    EXPECT_EQ(doc.findText(1, "$777.00"), nullptr);
}

// Every printed current value (the holding rows and the total end at 9.75 in)
// adds up to the printed total.
TEST_F(CustomSummaryAReportTest, CurrentValueTotalIsTheSumOfPrintedValues)
{
    writeFixtures();
    const PageDocument& doc = run();
    const TextOp* heading = doc.findText(1, "Current Value/");
    const TextOp* annuity = doc.findText(1, "Variable Annuity");
    ASSERT_TRUE(heading && annuity);
    double sum = 0, total = -1;
    QStringList values;
    for (const PageOp& op : doc.page(1).ops) {
        const auto* t = std::get_if<TextOp>(&op);
        if (!t || t->y <= heading->y || t->y >= annuity->y || std::abs(t->right() - 9.75) > 0.01
            || !t->text.startsWith('$'))
            continue;
        const double v = QString(t->text).remove('$').remove(',').toDouble();
        values << t->text;
        if (doc.findText(1, "Totals:")->y == t->y)
            total = v;
        else
            sum += v;
    }
    EXPECT_EQ(values, QStringList({"$1,250.50", "$2,000.25", "$99.25", "$3,350.00"}));
    EXPECT_DOUBLE_EQ(sum, total);
}

TEST_F(CustomSummaryAReportTest, BandsAreShadedAlternately)
{
    writeFixtures();
    const PageDocument& doc = run();
    // Holding bands: 8 cells a line, two lines a band; the first band plain.
    std::vector<CellOp> cells = doc.cells(1);
    const TextOp* first = doc.findText(1, "ACCT-1");
    const TextOp* second = doc.findText(1, "ACCT-2");
    const TextOp* third = doc.findText(1, "ACCT-3");
    const TextOp* totals = doc.findText(1, "Totals:");
    ASSERT_TRUE(first && second && third && totals);
    auto shadedOn = [&](double y) {
        int n = 0;
        for (const CellOp& c : cells)
            if (c.rect.top() < y && c.rect.bottom() > y && c.shade.isValid())
                ++n;
        return n;
    };
    EXPECT_EQ(shadedOn(first->y - 0.02), 0);
    EXPECT_EQ(shadedOn(second->y - 0.02), 8);
    EXPECT_EQ(shadedOn(second->y - 0.02 - canvas->lineHeight()), 8);
    EXPECT_EQ(shadedOn(third->y - 0.02), 0);
    EXPECT_EQ(shadedOn(totals->y - 0.02), 8);
    // A quarter of black.
    for (const CellOp& c : cells) {
        if (c.shade.isValid()) {
            EXPECT_EQ(c.shade, QColor(191, 191, 191)) << c.shade.name().toStdString();
        }
    }
    // Contract bands: the second one shaded.
    const TextOp* va200 = doc.findText(1, "VA-200");
    ASSERT_NE(va200, nullptr);
    EXPECT_EQ(shadedOn(va200->y - 0.02), 6);
    EXPECT_EQ(shadedOn(doc.findText(1, "VA-100")->y - 0.02), 0);
}

TEST_F(CustomSummaryAReportTest, SelectedClientsInOrderEachOnItsOwnPage)
{
    writeFixtures();
    options.clients = {{3, 0}, {1, 0}, {2, 0}};
    const PageDocument& doc = run();
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(pageOf(doc, "Client Name: Cole, Dana"), 1);
    EXPECT_EQ(pageOf(doc, "Client Name: Adams, Ann"), 2);
    EXPECT_EQ(pageOf(doc, "Client Name: Baker, Carl"), 3);
    // Dana's own holding and contract, none of Ann's.
    EXPECT_NE(doc.findText(1, "$777.00"), nullptr);
    EXPECT_EQ(doc.findText(1, "$1,250.50"), nullptr);
    EXPECT_NE(doc.findText(1, "$55.00"), nullptr);
    // Carl has nothing: the headings, empty tables and zero totals.
    EXPECT_NE(doc.findText(3, "Stocks/Mutual Funds"), nullptr);
    EXPECT_NE(doc.findText(3, "Variable Annuity"), nullptr);
    EXPECT_EQ(lineStartingWith(3, "Totals: $0.00   $0.00"), "Totals: $0.00   $0.00");
    EXPECT_EQ(lineStartingWith(3, "Totals: $0.00 $0.00"), "Totals: $0.00 $0.00");
    EXPECT_NE(doc.findText(3, "Paul O\"Neil"), nullptr);
}

// Many holdings: a band never splits, the page test keeps 9 lines, every
// value is on some page and the total is their sum.
TEST_F(CustomSummaryAReportTest, LongHoldingListBreaksBetweenBands)
{
    QList<QVariantMap> rows;
    double sum = 0;
    for (int i = 1; i <= 40; ++i) {
        rows << stock(1, i, QString("N%1").arg(i, 3, 10, QChar('0')), "Co", i * 10.25);
        sum += i * 10.25;
    }
    write(DemoTable::Stock, rows);
    const PageDocument& doc = run();
    ASSERT_GE(doc.pageCount(), 2);
    for (int i = 1; i <= 40; ++i) {
        const QString number = QString("N%1").arg(i, 3, 10, QChar('0'));
        const int page = pageOf(doc, number);
        ASSERT_GT(page, 0) << number.toStdString();
        // Line 1 of the band is on the same page as line 2.
        EXPECT_NE(doc.findText(page, formatNumber("\"$\"#,##0.00", i * 10.25)), nullptr)
            << number.toStdString();
    }
    // The headings are not repeated on the next page.
    EXPECT_EQ(doc.findText(2, "Current Value/"), nullptr);
    const int last = pageOf(doc, "Variable Annuity");
    ASSERT_GT(last, 1);
    EXPECT_NE(doc.findText(pageOf(doc, "Totals:"), formatNumber("\"$\"#,##0.00", sum)), nullptr);
}

// Database text stays in its cell and line; identifiers print whole.
TEST_F(CustomSummaryAReportTest, DatabaseTextNeverMovesAndIdentifiersAreWhole)
{
    const QString longNumber = QString(20, 'W'); // wider than the 1.25 in and 2 in cells
    write(DemoTable::Stock, {stock(1, 1, longNumber, "Big\tFund\nCo", 1)});
    write(DemoTable::Vann, {contract(1, longNumber, "Ann\tAdams")});
    const PageDocument& doc = run();
    EXPECT_NE(doc.findText(1, longNumber), nullptr);
    int whole = 0;
    for (const QString& t : doc.texts(1))
        whole += t == longNumber;
    EXPECT_EQ(whole, 2); // the holding's and the contract's
    EXPECT_NE(doc.findText(1, "Big Fund Co"), nullptr);
    EXPECT_NE(doc.findText(1, "Ann Adams"), nullptr);
}

// A first summary of one client on an empty cache reads the client's rows
// straight from the large tables and prints what whole copies print; one of
// several clients copies them whole.
TEST_F(CustomSummaryAReportTest, ClientRowsReadFromTheFilesPrintTheSameReport)
{
    writeFixtures();
    const QStringList large = {"SDeposit"};
    for (const QList<ClientKey>& clients : {QList<ClientKey> {{1, 0}}, {{3, 0}, {1, 0}}}) {
        options.clients = clients;
        const EmptyCacheRun sliced = expectSlicesPrintAsCopies(
            dirs, database, large, [&]() -> auto& { return run(); });
        EXPECT_EQ(sliced.copied, clients.size() == 1 ? QStringList() : large);
        // Ann's purchases, from her deposits alone.
        const QString bought = shortDate(QDate(2024, 1, 15));
        EXPECT_TRUE(sliced.lines.contains(
            "Adams, Ann " + bought + " Growth Co Roth 1000 $1,120.00   $1,250.50"))
            << sliced.lines.join('\n').toStdString();
    }
}
