/*
 * Runs printTransactionBlotter and its helpers against the fixture's January data and checks the
 * recorded pages. Each test edits the fixture's options, calls run(), and reads texts, positions
 * in inches and fonts back from the document. Choosing types, clients, agents and families decides
 * which rows print. The last tests cover page breaks with repeated headings, lookups over many
 * clients through uniqueClientList, and cancelling through the shared status.
 */
#include "TransactionBlotterFixture.h"

TEST(TransactionBlotterTypes, RestrictionOnlyWhenNotEveryTypeIsChosen)
{
    const QStringList all = {"100", "200", "300"};
    struct Case {
        QStringList chosen, expected;
    } cases[] = {
        {{"100", "200", "300"}, {}},
        {{"300", "100", "200"}, {}},
        {{"100"}, {"100"}},
        {{"300", "100"}, {"300", "100"}},
        {{"100", " 100 ", "200"}, {"100", "200"}},
        {{"a1"}, {"a1"}},
    };
    // restrictedTypes gives an empty list when the choice covers every type. Otherwise it keeps
    // the chosen order, trims and drops duplicates (" 100 " after "100"), and keeps unknown codes
    // such as "a1".
    for (const Case& c : cases)
        EXPECT_EQ(restrictedTypes(c.chosen, all), c.expected) << c.chosen.join(',').toStdString();
    // Codes are compared ignoring letter case, so {"a1","B2"} covers {"A1","b2"} and gives no
    // restriction.
    EXPECT_EQ(restrictedTypes({"a1", "B2"}, {"A1", "b2"}), QStringList());
}

TEST_F(TransactionBlotterFixture, HeadingDatesAndAgent)
{
    options.chkUseAgent = true;
    options.agentName = "Mary Jones";
    run();
    const TextOp* title = doc().findText(1, "Detailed Transactions List");
    ASSERT_NE(title, nullptr);
    // The title's centre is at 5.5 in, half of an 11 in landscape page.
    EXPECT_NEAR((title->x + title->right()) / 2, 5.5, 1e-6);
    EXPECT_TRUE(doc().font(title->font).bold);
    EXPECT_EQ(doc().font(title->font).size, 14);
    EXPECT_NE(
        doc().findText(1, shortDate({2026, 1, 1}) + " - " + shortDate({2026, 1, 31})), nullptr);
    EXPECT_NE(doc().findText(1, "Agent / Representative: Mary Jones"), nullptr);
}

TEST_F(TransactionBlotterFixture, BothEndsOfTheRangeWithAllOrSomeTypes)
{
    const QString first = shortDate({2026, 1, 1}), mid = shortDate({2026, 1, 15}),
                  last = shortDate({2026, 1, 31});
    options.selectedNames = {"Adams, Ann"};
    run();
    // Ann's 12/31 and 2/1 deposits are left out, and both 1/1 and 1/31 print, so both ends of the
    // range count.
    EXPECT_EQ(printedDates(), (QStringList {first, mid, last}));
    options.txTypes = {"100", "300"};
    run();
    // Types 100 and 300 drop the 1/15 sale, which is type 200.
    EXPECT_EQ(printedDates(), (QStringList {first, last}));
    // Every type chosen is no restriction.
    options.txTypes = {"450", "300", "200", "100"};
    run();
    // Ann has no 450 deposit, but choosing all four codes still means no restriction.
    EXPECT_EQ(printedDates(), (QStringList {first, mid, last}));
}

TEST_F(TransactionBlotterFixture, OneChosenTypeInEachFamily)
{
    options.selectedNames = {"Adams, Ann"};
    options.txTypes = {"200"};
    for (TransactionFamily f :
        {TransactionFamily::Stocks, TransactionFamily::Vann, TransactionFamily::VLife}) {
        options.family = f;
        run();
        // Code 200 is the 1/15 stock sale in the stock family and the 1/20 redemption in both
        // contract families.
        EXPECT_EQ(printedDates(),
            (QStringList {f == TransactionFamily::Stocks ? shortDate({2026, 1, 15})
                                                         : shortDate({2026, 1, 20})}))
            << int(f);
    }
}

TEST_F(TransactionBlotterFixture, StockRowLayoutAndFigures)
{
    options.selectedNames = {"Adams, Ann"};
    run();
    using L = QStringList;
    EXPECT_EQ(line(1, "ACC-1", 0),
        (L {"ACC-1", "Acme Funds", "Growth", "Buy", "10.0000", "$12.50", "$125.00",
            shortDate({2026, 1, 1})}));
    // Negative shares print as "Sell", with the units and the amount negative: -2 × 13 = -26.
    EXPECT_EQ(line(1, "ACC-1", 1),
        (L {"ACC-1", "Acme Funds", "Growth", "Sell", "-2.0000", "$13.00", "-$26.00",
            shortDate({2026, 1, 15})}));
    // The third deposit is 1.5 shares at $14, which gives $21.00.
    EXPECT_EQ(line(1, "ACC-1", 2).mid(4, 3), (L {"1.5000", "$14.00", "$21.00"}));
    const auto right = [this](const QString& t) { return doc().findText(1, t)->right(); };
    // Buy/Sell starts at 5.75 in, and units, price, amount and date end at 7, 8, 9 and 10 in.
    EXPECT_NEAR(doc().findText(1, "Buy")->x, 5.75, 1e-6);
    EXPECT_NEAR(right("10.0000"), 7.0, 1e-6);
    EXPECT_NEAR(right("$12.50"), 8.0, 1e-6);
    EXPECT_NEAR(right("$125.00"), 9.0, 1e-6);
    EXPECT_NEAR(right(shortDate({2026, 1, 1})), 10.0, 1e-6);
    // The client heading and the column headings above the rows.
    const TextOp* name = doc().findText(1, "Adams, Ann");
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->x, 0.5, 1e-6);
    EXPECT_EQ(doc().font(name->font).size, 12);
    EXPECT_TRUE(doc().font(name->font).bold);
    EXPECT_EQ(line(1, "Number"),
        (L {"Number", "Company", "Product Type", "Buy/Sell", "Units", "Unit Price", "Amount",
            "Date"}));
    EXPECT_LT(doc().findText(1, "Number")->y, doc().findText(1, "ACC-1")->y);
}

TEST_F(TransactionBlotterFixture, ContractRowsOfEachContractInDateOrder)
{
    options.family = TransactionFamily::Vann;
    options.selectedNames = {"Adams, Ann"};
    run();
    using L = QStringList;
    EXPECT_EQ(line(1, "VA-1", 0),
        (L {"VA-1", "Cedar Life", "Horizon VA", "2.5000", "$10.00", "$25.00",
            shortDate({2026, 1, 1})}));
    // Contract rows have no Buy/Sell column, so units start at the fourth piece.
    EXPECT_EQ(line(1, "VA-1", 1).mid(3, 3), (L {"-1.0000", "$11.00", "-$11.00"}));
    EXPECT_EQ(line(1, "Number"),
        (L {"Number", "Company", "Product Type", "Units", "Unit Price", "Amount", "Date"}));
    EXPECT_EQ(status.info, QStringList {"Printing Variable Annuities..."});
}

TEST_F(TransactionBlotterFixture, AgentFilterKeepsTheDepositsOwnPriceAndHidesOtherAgentsClients)
{
    options.chkUseAgent = true;
    options.agentName = "Mary Jones";
    run();
    const QStringList texts = allTexts();
    // Dana Cole's only deposit is Tom Reed's: no heading, no row.
    EXPECT_FALSE(texts.contains("Cole, Dana"));
    EXPECT_FALSE(texts.contains("ACC-4"));
    // The unit price is the deposit's, not the holding's InitialPrice ($99.00).
    EXPECT_FALSE(texts.contains("$99.00"));
    EXPECT_EQ(line(1, "ACC-1", 0).mid(5, 2), (QStringList {"$12.50", "$125.00"}));
    // Agent names compare exactly.
    options.agentName = "mary jones";
    run();
    EXPECT_FALSE(allTexts().contains("ACC-1"));
}

TEST_F(TransactionBlotterFixture, TwoClientsSharingANameArePrintedWhenEitherIsChosen)
{
    // The lowercase name matches both ClientID 2 and ClientID 3.
    options.selectedNames = {"baker, carl"};
    run();
    const QStringList texts = allTexts();
    EXPECT_EQ(texts.count("Baker, Carl"), 2);
    EXPECT_TRUE(texts.contains("ACC-2"));
    EXPECT_TRUE(texts.contains("ACC-3"));
    EXPECT_FALSE(texts.contains("ACC-1"));
    // Each block once, ClientID 2 before 3.
    EXPECT_EQ(texts.count("ACC-2"), 1);
    EXPECT_LT(doc().findText(1, "ACC-2")->y, doc().findText(1, "ACC-3")->y);
}

// A name holding a tab or a line break is chosen as it is shown (a space in
// their place), and the client's rows print; chosen by key, the other client
// of a shared name stays out.
TEST_F(TransactionBlotterFixture, ClientsAreChosenByKeyWhateverTheirNameHolds)
{
    writeDemoTable(dirs, DemoTable::LClient,
        {client(1, "Adams,\tAnn"), client(2, "Baker, Carl"), client(3, "Baker, Carl"),
            client(4, "Cole,\r\nDana")});
    const struct {
        QStringList names;
        // Keys, when present, decide the clients. In the third case the name matches both Bakers,
        // but only key 2 prints.
        std::optional<QList<ClientKey>> keys;
        QStringList printed, notPrinted;
    } cases[] = {
        {{"Adams, Ann", "cole, dana"}, {}, {"ACC-1", "ACC-4"}, {"ACC-2", "ACC-3"}},
        {{}, QList<ClientKey> {{1, 0}, {3, 0}}, {"ACC-1", "ACC-3"}, {"ACC-2", "ACC-4"}},
        {{"Baker, Carl"}, QList<ClientKey> {{2, 0}}, {"ACC-2"}, {"ACC-3", "ACC-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join('|').toStdString());
        options.selectedNames = c.names;
        options.selectedClients = c.keys;
        run();
        const QStringList texts = allTexts();
        for (const QString& number : c.printed)
            EXPECT_TRUE(texts.contains(number)) << number.toStdString();
        for (const QString& number : c.notPrinted)
            EXPECT_FALSE(texts.contains(number)) << number.toStdString();
    }
}

TEST_F(TransactionBlotterFixture, SeparatePagesWithoutATrailingBreak)
{
    // Ann and the two Carl Bakers give three pages and two page advances, with no advance after
    // the last client.
    options.chkSeperate = true;
    // Dana Cole comes after the chosen clients, with transactions, unchosen.
    options.selectedNames = {"Adams, Ann", "Baker, Carl"};
    run();
    ASSERT_EQ(doc().pageCount(), 3);
    EXPECT_NE(doc().findText(1, "ACC-1"), nullptr);
    EXPECT_NE(doc().findText(2, "ACC-2"), nullptr);
    EXPECT_NE(doc().findText(3, "ACC-3"), nullptr);
    for (int p = 1; p <= 3; ++p)
        EXPECT_NE(doc().findText(p, "Detailed Transactions List"), nullptr) << p;
    EXPECT_EQ(status.pageAdvances, 2);

    // A chosen last client whose rows all belong to another agent adds no page.
    options.selectedNames = {"Adams, Ann", "Cole, Dana"};
    options.chkUseAgent = true;
    options.agentName = "Mary Jones";
    run();
    EXPECT_EQ(doc().pageCount(), 1);
}

TEST_F(TransactionBlotterFixture, NoChosenClientPrintsTheHeadingOnly)
{
    options.selectedNames.clear();
    run();
    // With no client chosen, only the title and the date range print.
    EXPECT_EQ(allTexts(),
        (QStringList {"Detailed Transactions List",
            shortDate({2026, 1, 1}) + " - " + shortDate({2026, 1, 31})}));
}

TEST_F(TransactionBlotterFixture, ABlockRunningOverAPageGetsItsHeadingOnEachPage)
{
    QList<QVariantMap> deposits;
    // Two deposits a day over 31 days give 62 rows on Ann's one stock.
    for (int day = 1; day <= 31; ++day)
        for (int k = 0; k < 2; ++k)
            deposits << deposit(1, {2026, 1, day}, 1 + k, 10, "100");
    writeDemoTable(dirs, DemoTable::SDeposit, deposits);
    options.selectedNames = {"Adams, Ann"};
    run();
    ASSERT_GE(doc().pageCount(), 2);
    int rows = 0;
    const double lineHeight = 1.2 * 10 / 72;
    for (int p = 1; p <= doc().pageCount(); ++p) {
        const TextOp* name = doc().findText(p, "Adams, Ann");
        const TextOp* headings = doc().findText(p, "Buy/Sell");
        ASSERT_NE(name, nullptr) << p;
        ASSERT_NE(headings, nullptr) << p;
        double firstRow = 99, lastRow = 0;
        for (const PageOp& op : doc().page(p).ops)
            if (const auto* t = std::get_if<TextOp>(&op); t && t->text == "ACC-1") {
                ++rows;
                firstRow = std::min(firstRow, t->y);
                lastRow = std::max(lastRow, t->y);
            }
        EXPECT_LT(name->y, headings->y);
        EXPECT_LT(headings->y, firstRow) << p;
        // Rows stop while seven lines are left.
        if (p < doc().pageCount()) {
            // The number of lines left below the last row is (8.0 - y) / line height, plus one.
            // The 1e-9 keeps truncation from losing a whole line to rounding.
            EXPECT_EQ(int(std::trunc((8.0 - lastRow) / lineHeight + 1e-9)) + 1, 7) << p;
        }
    }
    EXPECT_EQ(rows, 62);
    // Each page break advances the progress once.
    EXPECT_EQ(status.pageAdvances, doc().pageCount() - 1);
}

TEST_F(TransactionBlotterFixture, ManyClientsHaveNoLimit)
{
    QList<QVariantMap> clients, stocks, deposits;
    QStringList names;
    for (int id = 1; id <= 10050; ++id) {
        // Names are padded with zeros, so their sort order matches the ids.
        clients << client(id, QString("Client %1").arg(id, 5, 10, QChar('0')));
        stocks << stock(id, QString("N%1").arg(id), "Mary Jones");
        deposits << deposit(id, {2026, 1, 2}, 1, 1, "100");
    }
    writeDemoTable(dirs, DemoTable::LClient, clients);
    writeDemoTable(dirs, DemoTable::Stock, stocks);
    writeDemoTable(dirs, DemoTable::SDeposit, deposits);
    const QList<TransactionClient> list
        = uniqueClientList(db(), TransactionFamily::Stocks, {2026, 1, 1}, {2026, 1, 31});
    ASSERT_EQ(list.size(), 10050);
    EXPECT_EQ(list.last().searchName, "Client 10050");
    // Many chosen names are filtered from every client, a few looked up by
    // name: the same clients either way, letter case ignored.
    QStringList many;
    for (int id = 1; id <= 600; ++id)
        many << list[id - 1].searchName.toUpper();
    const QList<TransactionClient> filtered
        = uniqueClientList(db(), TransactionFamily::Stocks, {2026, 1, 1}, {2026, 1, 31}, &many);
    ASSERT_EQ(filtered.size(), 600);
    EXPECT_EQ(filtered.last().key.ClientID, 600);
    const QStringList few = {"client 10050", "Client 00007", "Nobody"};
    const QList<TransactionClient> looked
        = uniqueClientList(db(), TransactionFamily::Stocks, {2026, 1, 1}, {2026, 1, 31}, &few);
    // "Nobody" matches nothing. The rest come back in name order, 00007 before 10050.
    ASSERT_EQ(looked.size(), 2);
    EXPECT_EQ(looked[0].key.ClientID, 7);
    EXPECT_EQ(looked[1].searchName, "Client 10050");
    options.selectedNames = {"Client 10050"};
    run();
    EXPECT_TRUE(allTexts().contains("N10050"));
}

TEST_F(TransactionBlotterFixture, CancelEndsTheReport)
{
    // Setting cancel before the run makes it throw ReportAborted.
    status.cancel = true;
    EXPECT_THROW(run(), ReportAborted);
}
