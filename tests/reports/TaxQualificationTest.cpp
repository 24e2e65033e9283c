#include "TaxQualificationFixture.h"

TEST(TaxQualificationTagFilter, IncludeAndExcludeCases)
{
    struct Case {
        QString include, exclude, tags;
        bool passes;
    } cases[] = {
        {"", "", "", true},
        {"A,B", "", "B,C,A", true},
        {"A,B", "", "A", false},
        {"a", "", "B,C,A", true}, // letter case is ignored
        {"", "A,B", "A", true}, // only a client carrying both is left out
        {"", "A,B", "B,A", false},
        {"A", "C", "A,B", true},
        {"A", "B", "A,B", false},
        {"A,C", "", "A,B", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passesTagFilter(c.include, c.exclude, c.tags), c.passes)
            << c.include.toStdString() << " / " << c.exclude.toStdString() << " on "
            << c.tags.toStdString();
}

TEST_F(TaxQualificationFixture, TagFilterChoosesClientsAndSkippedOnesOnlyAdvanceTheProgress)
{
    struct Case {
        QString include, exclude;
        QStringList printed; // name lines, page by page
    } cases[] = {
        {"A,B", "", {"Ann Adams"}},
        {"", "A,B", {"Carl Baker", "Dana Cole"}},
        {"A", "C", {"Carl Baker"}},
        {"", "", {"Ann Adams", "Carl Baker", "Dana Cole"}},
    };
    const QStringList everyName = {"Ann Adams", "Carl Baker", "Dana Cole"};
    for (const Case& c : cases) {
        options.includeTags = c.include;
        options.excludeTags = c.exclude;
        status = TestStatus();
        run();
        QStringList printed;
        for (const QString& t : allTexts())
            if (everyName.contains(t))
                printed << t;
        EXPECT_EQ(printed, c.printed)
            << c.include.toStdString() << " / " << c.exclude.toStdString();
        // Each printed client starts a page with the title; no page is empty.
        int titles = 0;
        for (int p = 1; p <= doc().pageCount(); ++p) {
            EXPECT_FALSE(doc().page(p).ops.empty()) << p;
            titles += doc().findText(p, "Tax Qualification Report") != nullptr;
        }
        EXPECT_EQ(titles, c.printed.size());
        EXPECT_EQ(status.steps, 3);
        EXPECT_EQ(status.max, 2);
        EXPECT_EQ(status.info, QStringList {"Please Wait..."});
    }
}

TEST_F(TaxQualificationFixture, ColumnsAndTotalsOfTheThreeFamilies)
{
    options.clients = {{1, 0}};
    run();
    using L = QStringList;
    // Qualified in the fifth column, non-qualified in the sixth.
    EXPECT_EQ(
        line(0, "S-1"), (L {"S-1", "Acme", "Acme Fund", "Traditional", "$1,000.25", "3/15/2026"}));
    EXPECT_EQ(
        line(0, "S-2"), (L {"S-2", "Bolt", "Bolt Fund", "Not An IRA", "$500.50", "3/15/2026"}));
    EXPECT_NEAR(rightOf(0, "$1,000.25"), 8.5, 1e-6);
    EXPECT_NEAR(rightOf(0, "$500.50"), 9.5, 1e-6);
    EXPECT_NEAR(find("S-1")->x, 0.5, 1e-6);
    EXPECT_NEAR(find("Acme")->x, 2.25, 1e-6);
    EXPECT_NEAR(find("Traditional")->x, 6.5, 1e-6);
    // A contract's value adds its sub-accounts; its date is the last sub-account's.
    EXPECT_EQ(line(0, "V-1"),
        (L {"V-1", "Cedar Life", "Cedar Life Fund", "Traditional Rollover", "$500.10",
            "3/10/2026"}));
    EXPECT_NEAR(rightOf(0, "3/10/2026"), 10.25, 1e-6);
    // Without sub-accounts: $0.00 and no date rather than the zero date.
    EXPECT_EQ(line(0, "V-2"), (L {"V-2", "Dune Life", "Dune Life Fund", "Not An IRA", "$0.00"}));
    EXPECT_EQ(allTexts().filter("1899").size(), 0);
    // An unknown IRA type prints "error".
    EXPECT_EQ(line(0, "A-1"),
        (L {"A-1", "Elm Assurance", "Elm Assurance Fund", "error", "$12,345.50", "2/1/2026"}));
    EXPECT_EQ(line(0, "A-2"),
        (L {"A-2", "Fir Assurance", "Fir Assurance Fund", "Other", "$1,000.00", "1/31/2026"}));

    // Every figure in order: rows, then each section's qualified and
    // non-qualified totals; the fixed annuities' non-qualified total has no
    // thousands separator; then the grand totals.
    QStringList figures;
    for (const QString& t : allTexts())
        if (t.startsWith('$'))
            figures << t;
    EXPECT_EQ(figures,
        (L {"$1,000.25", "$500.50", "$1,000.25", "$500.50", "$500.10", "$0.00", "$500.10", "$0.00",
            "$12,345.50", "$1,000.00", "$1,000.00", "$12345.50", "$2,500.35", "$12,846.00"}));
    EXPECT_EQ(line(0, "Totals"), (L {"Totals", "$2,500.35", "$12,846.00"}));
    EXPECT_NEAR(rightOf(0, "$2,500.35"), 8.5, 1e-6);
    EXPECT_NEAR(rightOf(0, "$12,846.00"), 9.5, 1e-6);
    for (const char* title : {"Mutual Funds / Stocks", "Variable Annuities", "Annuities"})
        EXPECT_NE(find(title), nullptr) << title;
    EXPECT_NE(find("Values are not guaranteed."), nullptr);
    EXPECT_NE(find("03/15/2026"), nullptr);
}

TEST_F(TaxQualificationFixture, SectionTotalsCarryASingleRuleAndGrandTotalsADoubleOne)
{
    options.clients = {{1, 0}};
    options.chkVann = options.chkAnnuities = false;
    run();
    // "$1,000.25" three times: the row, the section total, the grand total.
    QList<const TextOp*> figures;
    for (const PageOp& op : doc().page(1).ops)
        if (const auto* t = std::get_if<TextOp>(&op); t && t->text == "$1,000.25")
            figures << t;
    ASSERT_EQ(figures.size(), 3);
    const double sectionY = figures[1]->y, grandY = figures[2]->y;
    // Rules 0.75 in long under the Qualified (ending 8.5) and Non-Qualified
    // (ending 9.5) columns, grouped by height.
    std::map<long, int> rulesAt;
    for (const LineOp& l : doc().lines(1)) {
        if (std::abs(l.x2 - 8.5) > 1e-6 && std::abs(l.x2 - 9.5) > 1e-6)
            continue;
        EXPECT_NEAR(l.x2 - l.x1, 0.75, 1e-6);
        ++rulesAt[std::lround(l.y1 * 1000)];
    }
    ASSERT_EQ(rulesAt.size(), 3u);
    auto it = rulesAt.begin();
    const double single = it->first / 1000.0;
    EXPECT_EQ(it->second, 2);
    const double upper = (++it)->first / 1000.0;
    EXPECT_EQ(it->second, 2);
    const double lower = (++it)->first / 1000.0;
    EXPECT_EQ(it->second, 2);
    // The single rule sits 0.03 in above the line before the section total;
    // the double rule 0.05 and 0.03 in above the line before the grand total.
    const double sectionLine = 1.2 * 10 / 72, totalsLine = sectionLine;
    EXPECT_NEAR(single, sectionY - sectionLine - 0.03, 0.001);
    EXPECT_NEAR(upper, grandY - totalsLine - 0.05, 0.001);
    EXPECT_NEAR(lower, grandY - totalsLine - 0.03, 0.001);
}

TEST_F(TaxQualificationFixture, UncheckedOrEmptySectionsPrintNothingButTheGrandTotals)
{
    options.clients = {{3, 0}};
    run();
    ASSERT_EQ(doc().pageCount(), 1);
    EXPECT_EQ(doc().findText(1, "Mutual Funds / Stocks"), nullptr);
    EXPECT_EQ(doc().findText(1, "Account #"), nullptr);
    EXPECT_EQ(line(1, "Totals"), (QStringList {"Totals", "$0.00", "$0.00"}));

    options.clients = {{1, 0}};
    options.chkStocks = false;
    run();
    EXPECT_EQ(doc().findText(1, "S-1"), nullptr);
    EXPECT_EQ(line(1, "Totals"), (QStringList {"Totals", "$1,500.10", "$12,345.50"}));
}

TEST_F(TaxQualificationFixture, LongListRepeatsTheHeadingOnTheNextPageInTheBodyFont)
{
    QList<QVariantMap> stocks;
    double qualified = 0;
    for (int i = 1; i <= 45; ++i) {
        stocks << holding(1, i, QString("N-%1").arg(i), "Acme", "1", true, i * 100.0);
        qualified += i * 100.0;
    }
    writeDemoTable(dirs, DemoTable::Stock, stocks);
    options.clients = {{1, 0}};
    options.chkVann = options.chkAnnuities = false;
    run();
    ASSERT_GE(doc().pageCount(), 2);
    // The first page ends with the disclaimer; the second opens with the heading.
    EXPECT_NE(doc().findText(1, "Values are not guaranteed."), nullptr);
    const TextOp* heading = doc().findText(2, "Mutual Funds / Stocks");
    const TextOp* columns = doc().findText(2, "Account #");
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(columns, nullptr);
    int onFirst = 0;
    for (int i = 1; i <= 45; ++i)
        if (doc().findText(1, QString("N-%1").arg(i)))
            ++onFirst;
    ASSERT_GT(onFirst, 0);
    ASSERT_LT(onFirst, 45);
    // Rows go on below the heading, in the body font (not bold).
    const TextOp* next = doc().findText(2, QString("N-%1").arg(onFirst + 1));
    ASSERT_NE(next, nullptr);
    EXPECT_GT(next->y, columns->y);
    EXPECT_FALSE(doc().font(next->font).bold);
    EXPECT_TRUE(doc().font(columns->font).bold);
    // The page kept ten lines free after its last row.
    const TextOp* last = doc().findText(1, QString("N-%1").arg(onFirst));
    const double lineHeight = 1.2 * 10 / 72;
    EXPECT_EQ(int(std::trunc((8.0 - last->y) / lineHeight + 1e-9)) + 1, 10);
    EXPECT_EQ(line(doc().pageCount(), "Totals").value(1), formatNumber("\"$\"#,##0.00", qualified));
}

TEST_F(TaxQualificationFixture, IdentifiersAreWholeAndLongNamesStopShortOfTheFigures)
{
    const QString number = "9876543210WWWWWWWWWW"; // 20 characters, wider than 1.5 in
    writeDemoTable(dirs, DemoTable::Stock, {holding(1, 1, number, "Acme", "E", true, 1234567.89)});
    options.clients = {{1, 0}};
    options.chkVann = options.chkAnnuities = false;
    run();
    EXPECT_NE(doc().findText(1, number), nullptr);
    const TextOp* figure = doc().findText(1, "$1,234,567.89");
    ASSERT_NE(figure, nullptr);
    const TextOp* ira = doc().findTextContaining(1, "401k Profit");
    ASSERT_NE(ira, nullptr);
    EXPECT_LT(ira->right(), figure->x);
}

TEST_F(TaxQualificationFixture, TabsAndLineBreaksInFieldsStayInTheirColumn)
{
    writeDemoTable(
        dirs, DemoTable::Stock, {holding(1, 1, "S-1", "Acme\tFunds\nInc", "1", true, 5.0)});
    options.clients = {{1, 0}};
    options.chkVann = options.chkAnnuities = false;
    run();
    EXPECT_EQ(line(1, "S-1").value(1), "Acme Funds Inc");
    EXPECT_NEAR(rightOf(1, "$5.00"), 8.5, 1e-6);
}
