/*
 * Tests the history parts of the Year to Date report: the month and year tables, the month and
 * year graphs, and how they share pages with the disclaimer. The YtdHistory fixture writes two
 * funds with month-end history, and monthTableLines reads back the four lines under the month
 * table's title. Some tests print a whole report through run(). Others build a YtdReport directly
 * on a fresh PageCanvas after db() to inspect a single chart or tab layout. The last test checks
 * that rows read straight from the large tables print the same page as full copies of those
 * tables.
 */
#include "YtdFixture.h"
#include "support/EmptyCacheRun.h"

#include "chart/Chart.h"
#include "chart/LineGraphSettings.h"

class YtdHistory : public YtdFixture {
protected:
    // Two funds with history for every month of 2025 and the first two of
    // 2026: fund 1 has 100 x month, fund 2 has 1000 + month.
    void writeHistory()
    {
        write(DemoTable::Stock, {stock(1, 1, "Acme", 5000), stock(1, 2, "Bolt", 3000)});
        QList<QVariantMap> rows;
        // 2025 gets all twelve months and 2026 gets January to March, so March 2026 history exists
        // even though it is the report month.
        for (int year : {2025, 2026})
            for (int m = 1; m <= (year == 2025 ? 12 : 3); ++m) {
                // Fund 1 has two rows per month, and the day-28 row replaces the day-15 value of
                // 1. Month m therefore totals 100·m + 1000 + m; February gives 200 + 1002 = 1,202.
                rows << balance(1, 1, "S1", 3, year, m, 15, 1) // superseded by the 28th
                     << balance(1, 1, "S1", 3, year, m, 28, 100.0 * m)
                     << balance(1, 2, "S2", 3, year, m, 28, 1000.0 + m);
            }
        write(DemoTable::PrBalHst, rows);
        options.selectedProducts = {"1", "2"};
    }

    QStringList monthTableLines()
    {
        QStringList out;
        const PageDocument& doc = canvas->document();
        for (int p = 1; p <= doc.pageCount(); ++p) {
            const QStringList lines = doc.textLines(p);
            // If the title appears on more than one page, the last one wins; mid(at + 1, 4) takes
            // the two heading rows and their two figure rows, or fewer if the page runs out.
            const qsizetype at = lines.indexOf(ytd::MonthTableTitle);
            if (at >= 0)
                out = lines.mid(at + 1, 4);
        }
        return out;
    }
};

TEST_F(YtdHistory, MonthTableInTheCurrentYearStopsBeforeTheCurrentMonth)
{
    writeHistory();
    options.monthTable = true;
    run();
    // Report month March 2026: January and February show 1,101 and 1,202, while March and later
    // print $0.00 even though March rows exist, because only months before the current one are
    // read.
    EXPECT_EQ(monthTableLines(),
        QStringList(
            {"January February March April May June", "$1,101.00 $1,202.00 $0.00 $0.00 $0.00 $0.00",
                "July August September October November December",
                "$0.00 $0.00 $0.00 $0.00 $0.00 $0.00"}));
    const TextOp* march = canvas->document().findText(1, "March");
    ASSERT_NE(march, nullptr);
    // The third month heading starts 3.25 in from the page edge.
    EXPECT_NEAR(march->x, 3.25, 1e-6);
}

TEST_F(YtdHistory, MonthTableOfAPastYearReadsEveryMonth)
{
    writeHistory();
    options.monthTable = true;
    // For a past year every month is read and each month totals 101·m + 1000; December gives 1212
    // + 1000 = 2,212.
    options.year = 2025;
    run();
    EXPECT_EQ(monthTableLines(),
        QStringList({"January February March April May June",
            "$1,101.00 $1,202.00 $1,303.00 $1,404.00 $1,505.00 $1,606.00",
            "July August September October November December",
            "$1,707.00 $1,808.00 $1,909.00 $2,010.00 $2,111.00 $2,212.00"}));
}

TEST_F(YtdHistory, YearTableRowSplits)
{
    struct Case {
        int from, to;
        QList<QList<int>> rows;
    };
    // Spans of nine, six and eleven years fill rows of five before the remainder, a four-year span
    // splits into three and one, and reversed bounds give the same rows as ordered ones.
    for (const Case& c :
        {Case {1994, 2002, {{1994, 1995, 1996, 1997, 1998}, {1999, 2000, 2001, 2002}}},
            Case {1997, 2002, {{1997, 1998, 1999, 2000, 2001}, {2002}}},
            Case {2000, 2003, {{2000, 2001, 2002}, {2003}}}, Case {2010, 2010, {{2010}}},
            Case {2003, 2000, {{2000, 2001, 2002}, {2003}}},
            Case {2016, 2026,
                {{2016, 2017, 2018, 2019, 2020}, {2021, 2022, 2023, 2024, 2025}, {2026}}}}) {
        const QList<QList<int>>& expected = c.rows;
        const QList<QList<int>> rows = yearTableRows(c.from, c.to);
        EXPECT_EQ(rows, expected) << c.from << "-" << c.to;
        QList<int> all;
        for (const QList<int>& r : rows)
            all += r;
        QList<int> want;
        for (int y = std::min(c.from, c.to); y <= std::max(c.from, c.to); ++y)
            want << y;
        // Flattened, the rows must hold every year from the lower bound to the upper in order,
        // with none missing or repeated.
        EXPECT_EQ(all, want) << c.from << "-" << c.to;
    }
}

TEST_F(YtdHistory, YearTablePrintsFiguresOrNotAvailable)
{
    writeHistory();
    options.yearTable = true;
    options.yearFrom = 2020;
    options.yearTo = 2026;
    run();
    const PageDocument& doc = canvas->document();
    const QStringList lines = doc.textLines(1);
    // Years 2020 to 2024 have no rows and print Not Available. 2025 shows December's 2,212 and
    // 2026 shows March's 300 + 1003 = 1,303. The disclaimer and today's date follow the table.
    const qsizetype at = lines.indexOf(ytd::YearTableTitle);
    ASSERT_GE(at, 0) << lines.join("\n").toStdString();
    // Span 6: one row of five years, then 2025 and 2026 (their latest months).
    EXPECT_EQ(lines.mid(at + 1),
        QStringList({"2020 2021 2022 2023 2024",
            "Not Available Not Available Not Available Not Available Not Available", "2025 2026",
            "$2,212.00 $1,303.00", "Values are not guaranteed.", "03/15/2026"}));
    const TextOp* y2020 = doc.findText(1, "2020");
    ASSERT_NE(y2020, nullptr);
    // The first year heading starts at the 0.5 in margin in bold; the figures beneath are not
    // bold.
    EXPECT_NEAR(y2020->x, 0.5, 1e-6);
    EXPECT_TRUE(doc.font(y2020->font).bold);
    // Two cells of 4 in: the second is right-justified, ending at 7.5 in.
    const TextOp* last = doc.findText(1, "$1,303.00");
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->right(), 7.5, 1e-6);
    EXPECT_FALSE(doc.font(last->font).bold);
}

TEST_F(YtdHistory, YearTableStopsForThreeYears)
{
    // db() is called before YtdReport is built so the report has the fixture's database to work
    // with.
    db();
    PageCanvas page;
    YtdReport report(page, ctx, options);
    // Three-year tab stops: the first column starts at 0.5 in, the second is centred on 4 in and
    // the third ends at 7.5 in.
    report.setYearHistoryTabs(3);
    page.print("\tA\tB\tC");
    const PageDocument& doc = page.document();
    EXPECT_NEAR(doc.findText(1, "A")->x, 0.5, 1e-6);
    // B's centre, its x plus half its width, must land on 4.0 in.
    EXPECT_NEAR(doc.findText(1, "B")->x + doc.findText(1, "B")->width / 2, 4.0, 1e-6);
    EXPECT_NEAR(doc.findText(1, "C")->right(), 7.5, 1e-6);
}

TEST_F(YtdHistory, MonthGraphAxisRule)
{
    writeHistory();
    struct Case {
        int year;
        double sectionTotal;
        double max;
        QStringList labels;
    };
    // All figures below 568 keep 568; a larger figure or the current total
    // raises the maximum; in the current year the current month plots the
    // section total and later months are left out.
    write(DemoTable::PrBalHst,
        {balance(1, 1, "S1", 3, 2026, 1, 28, 200), balance(1, 1, "S1", 3, 2026, 2, 28, 300),
            balance(1, 1, "S1", 3, 2025, 6, 28, 9000)});
    // Resetting the database makes the db() call in each case read the history rows just written.
    database.reset();
    // Case one: 200, 300 and the total of 100 are all under 568, so the axis keeps 568. Case two:
    // the total of 7000 raises it to 7000. Case three: 2025 has only June at 9000, which sets the
    // maximum and is the only label.
    for (const Case& c : {Case {2026, 100, 568, {"January", "February", "March"}},
             Case {2026, 7000, 7000, {"January", "February", "March"}},
             Case {2025, 7000, 9000, {"June"}}}) {
        options.year = c.year;
        db();
        PageCanvas page;
        YtdReport report(page, ctx, options);
        // SectionValueTotal is set by hand here, since no section is printed before the chart is
        // built.
        report.SectionValueTotal = c.sectionTotal;
        const std::unique_ptr<Chart> chart = report.monthHistoryChart(3);
        EXPECT_FALSE(chart->valueAxisAutoMax);
        EXPECT_DOUBLE_EQ(chart->valueAxisMax, c.max) << c.year << " " << c.sectionTotal;
        QStringList labels;
        for (const ChartPoint& p : chart->series(0).points())
            labels << p.label;
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(chart->titleLines,
            QStringList({QString("Month End Balance History for %1").arg(c.year)}));
        // Only in the current year is the last point the section total; in 2025 the last point is
        // June's stored figure.
        if (c.year == 2026) {
            EXPECT_DOUBLE_EQ(chart->series(0).points().last().value, c.sectionTotal);
        }
    }
}

TEST_F(YtdHistory, YearGraphPlotsEveryYearInTheLineColour)
{
    writeHistory();
    // The line graph colour is a global setting, so it is reset right after the chart is built,
    // before any ASSERT could end the test and leave the colour behind.
    lineGraphSettings().color = Qt::blue;
    options.yearFrom = 2024;
    options.yearTo = 2026;
    db();
    PageCanvas page;
    YtdReport report(page, ctx, options);
    const std::unique_ptr<Chart> chart = report.yearHistoryChart(3);
    resetLineGraphSettings();
    ASSERT_EQ(chart->series(0).count(), 3);
    // 2024 has no history and plots 0, 2025 plots December's 2,212, and the 2026 point carries the
    // set colour; unlike the month graph, the axis maximum stays automatic.
    EXPECT_EQ(chart->series(0).points()[0].value, 0);
    EXPECT_EQ(chart->series(0).points()[1].value, 2212);
    EXPECT_EQ(chart->series(0).points()[2].label, "2026");
    EXPECT_EQ(chart->series(0).points()[2].color, QColor(Qt::blue));
    EXPECT_TRUE(chart->valueAxisAutoMax);
    EXPECT_EQ(chart->titleLines, QStringList({"Year End Balances for: 2024 - 2026"}));
}

TEST_F(YtdHistory, BothGraphsNeverOverlap)
{
    writeHistory();
    // With all four sections on, both graphs must fit without covering each other or the tables.
    options.monthTable = options.yearTable = options.monthGraph = options.yearGraph = true;
    run();
    EXPECT_TRUE(result.monthGraphPrinted);
    const PageDocument& doc = canvas->document();
    std::vector<std::pair<int, QRectF>> pictures;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const PictureOp& op : doc.pictures(p))
            pictures.push_back({p, op.rect});
    // Exactly two pictures, one for each graph; each is 7 in by 3.5 in from the 0.5 in margin and
    // starts no lower than 6 in down the page.
    ASSERT_EQ(pictures.size(), 2u);
    for (const auto& [page, rect] : pictures) {
        EXPECT_NEAR(rect.left(), 0.5, 1e-6);
        EXPECT_NEAR(rect.width(), 7.0, 1e-6);
        EXPECT_NEAR(rect.height(), 3.5, 1e-6);
        EXPECT_LE(rect.top(), 6.0 + 1e-6);
    }
    // Overlap can only happen when both graphs land on the same page.
    if (pictures[0].first == pictures[1].first) {
        EXPECT_FALSE(pictures[0].second.intersects(pictures[1].second));
    }
    // Each page ends with the disclaimer.
    for (int p = 1; p <= doc.pageCount(); ++p)
        EXPECT_NE(doc.findText(p, "Values are not guaranteed."), nullptr) << p;
}

TEST_F(YtdHistory, LongYearTableBreaksBeforeTheDisclaimer)
{
    writeHistory();
    options.monthTable = options.yearTable = true;
    options.yearFrom = 1985;
    options.yearTo = 2027;
    run();
    const PageDocument& doc = canvas->document();
    ASSERT_GE(doc.pageCount(), 2);
    int years = 0;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const TextOp* disclaimer = doc.findText(p, "Values are not guaranteed.");
        ASSERT_NE(disclaimer, nullptr) << p;
        for (int y = 1985; y <= 2027; ++y)
            if (const TextOp* t = doc.findText(p, QString::number(y))) {
                ++years;
                // Each year heading sits more than two lines above its page's disclaimer, and the
                // count summed over the pages must equal the 43 years from 1985 to 2027.
                EXPECT_LT(t->y, disclaimer->y - 2 * canvas->lineHeight()) << y;
            }
    }
    EXPECT_EQ(years, 2027 - 1985 + 1);
}

// After the year table breaks its page the table goes on in Arial 10, and the
// old page's disclaimer stands where it stands on every other page.
TEST_F(YtdHistory, YearTableBreakKeepsItsFontAndTheDisclaimerPlace)
{
    writeHistory();
    ctx.DisclaimerLines = {"Values are not guaranteed.", "Two.", "Three.", "Four."};
    options.monthTable = options.yearTable = true;
    options.yearFrom = 1960;
    options.yearTo = 2027;
    run();
    const PageDocument& doc = canvas->document();
    ASSERT_GE(doc.pageCount(), 2);
    // Every row of figures keeps a free line above the disclaimer.
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const TextOp* disclaimer = doc.findText(p, "Values are not guaranteed.");
        ASSERT_NE(disclaimer, nullptr) << p;
        for (const PageOp& op : doc.page(p).ops) {
            const auto* t = std::get_if<TextOp>(&op);
            if (t && (t->text == ytd::NotAvailable || t->text.startsWith('$'))) {
                // 1.5 × 1.2 × 10 / 72 = 0.25 in, one and a half 10 pt lines at 1.2 spacing.
                EXPECT_LT(t->y, disclaimer->y - 1.5 * 1.2 * 10 / 72)
                    << p << " " << t->text.toStdString();
            }
        }
    }
    const TextOp* first = doc.findText(1, "Values are not guaranteed.");
    ASSERT_NE(first, nullptr);
    for (int p = 2; p <= doc.pageCount(); ++p) {
        const TextOp* disclaimer = doc.findText(p, "Values are not guaranteed.");
        ASSERT_NE(disclaimer, nullptr) << p;
        // Every later page puts its disclaimer at the same height as page 1.
        EXPECT_NEAR(disclaimer->y, first->y, 1e-6) << p;
    }
    int checked = 0;
    for (int p = 2; p <= doc.pageCount(); ++p)
        for (int y = 1960; y <= 2027; ++y)
            if (const TextOp* t = doc.findText(p, QString::number(y))) {
                // Year headings on every page after the first must be Arial 10.
                EXPECT_EQ(doc.font(t->font).size, 10) << y;
                EXPECT_EQ(doc.font(t->font).name, "Arial") << y;
                ++checked;
            }
    EXPECT_GT(checked, 0);
}

// "Year End Balances" comes three Arial 10 line feeds under the month table's
// last line; only the title itself is Arial 12 bold.
TEST_F(YtdHistory, YearTableTitleSitsThreeLinesDown)
{
    writeHistory();
    options.monthTable = options.yearTable = true;
    run();
    const PageDocument& doc = canvas->document();
    // The December figure's line is one line under "December".
    const TextOp* december = doc.findText(1, "December");
    const TextOp* title = doc.findText(1, ytd::YearTableTitle);
    ASSERT_NE(december, nullptr);
    ASSERT_NE(title, nullptr);
    // 4 × 1.2 × 10 / 72 ≈ 0.667 in: one line down to the December figures, then three 10 pt line
    // feeds.
    EXPECT_NEAR(title->y - december->y, 4 * 1.2 * 10 / 72, 1e-6);
    EXPECT_EQ(doc.font(title->font).size, 12);
    EXPECT_TRUE(doc.font(title->font).bold);
}

// A first report on an empty cache reads the client's rows straight from the
// large tables; the page is the one a full copy of them prints.
TEST_F(YtdHistory, ClientRowsReadFromTheFilesPrintTheSameReport)
{
    // Client 2's rows are mixed in with client 1's, so only a read filtered by client can give the
    // same page; SDeposit holds two rows for client 1's first product.
    write(DemoTable::Stock,
        {stock(2, 1, "Other", 10), stock(1, 1, "Acme", 5000), stock(2, 2, "Other", 20),
            stock(1, 2, "Bolt", 3000)});
    write(DemoTable::SDeposit,
        {deposit(1, 1, 12.5), deposit(2, 1, 99), deposit(1, 2, 40), deposit(1, 1, 2.25)});
    QList<QVariantMap> rows;
    // Within each month client 2 is written before client 1, and fund 2's figure also grows with
    // the year, so each year's total differs.
    for (int year : {2021, 2022, 2023, 2024, 2025, 2026})
        for (int m = 1; m <= (year == 2026 ? 3 : 12); ++m)
            for (int client : {2, 1})
                rows << balance(client, 1, "S1", 3, year, m, 15, 1)
                     << balance(client, 1, "S1", 3, year, m, 28, 100.0 * m + client)
                     << balance(client, 2, "S2", 3, year, m, 28, 1000.0 + m + year);
    write(DemoTable::PrBalHst, rows);
    options.selectedProducts = {"1", "2"};
    options.monthTable = options.yearTable = true;
    options.yearFrom = 2021;
    options.yearTo = 2025;

    const QStringList large = {"PrBalHst", "SDeposit"};
    // The helper runs the report on an empty cache, reading PrBalHst and SDeposit straight from
    // the files, and compares the page with one printed from full copies; copied must list neither
    // table.
    const EmptyCacheRun sliced = expectSlicesPrintAsCopies(
        dirs, database, large, [&]() -> auto& { return run(); });
    EXPECT_EQ(sliced.copied, QStringList());
    EXPECT_TRUE(sliced.lines.contains("Year End Balances"))
        << sliced.lines.join('\n').toStdString();
}
