/*
 * Tests the fund comparison chart at several levels. addFundToGraph adds one price line for a fund
 * between two dates. buildFundChart builds a whole chart from the options. printFundChart places
 * that chart on a landscape page. FundCompareWindow drives all of these through its buttons, chart
 * clicks and stored settings. FundCompareTest writes a CUSIP table and a price history, then opens
 * a ClientDatabase over them. FundCompareWindowTest adds the services swap, a config directory,
 * and captured info and confirm boxes whose answer a test can flip. The checks cover the exclusive
 * date bounds, date ordering, colour reuse, the depth limit, the fit on the page, and the settings
 * a second window reads back.
 */
#include "CustomSummaryAFixture.h"

#include "chart/Chart.h"
#include "chart/SeriesColor.h"
#include "core/Format.h"
#include "output/SettingsStore.h"
#include "reports/fund-compare/FundCompareReport.h"
#include "reports/fund-compare/FundCompareWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

// Prices of fund 111111111/A around 01/10 - 01/20/2026, written out of date
// order, with prices of the same CUSIP under another fund code; fund
// 222222222/B has prices, 333333333/C none.
class FundCompareTest : public CustomSummaryAFixture {
protected:
    void SetUp() override
    {
        CustomSummaryAFixture::SetUp();
        write(DemoTable::Cusip,
            {{{"CUSIP", "222222222"}, {"FundCode", "B"}},
                {{"CUSIP", "111111111"}, {"FundCode", "A"}},
                {{"CUSIP", "333333333"}, {"FundCode", "C"}}});
        write(DemoTable::DstSpHst,
            {price("111111111", "A", 15, 10.5), price("111111111", "A", 10, 9.0),
                price("111111111", "A", 12, 10.0), price("111111111", "A", 20, 11.0),
                price("111111111", "A", 11, 9.5), price("111111111", "Z", 13, 99),
                price("222222222", "B", 14, 20.0), price("333333333", "C", 25, 5.0)});
        // The database is opened only after both tables are written, so it sees these rows.
        database = std::make_unique<ClientDatabase>(dirs);
    }
    // Builds one price row dated January 2026 on the given day.
    static QVariantMap price(const QString& cusip, const QString& code, int day, double nav)
    {
        return {
            {"CUSIP", cusip}, {"FundCode", code}, {"PriceDate", QDate(2026, 1, day)}, {"Nav", nav}};
    }
    // from and to are used both as the chart period and as the dates the window is given.
    const QDate from {2026, 1, 10}, to {2026, 1, 20};
    const FundKey a {"111111111", "A"}, b {"222222222", "B"}, c {"333333333", "C"};
};

TEST_F(FundCompareTest, BoundsAreExcludedAndPointsRunInDateOrder)
{
    Chart chart;
    setUpChart(chart, true, 1);
    ASSERT_TRUE(addFundToGraph(chart, *database, a, from, to));
    ASSERT_EQ(chart.seriesCount(), 1);
    const ChartSeries& s = chart.series(0);
    // The series title is the CUSIP followed by the fund code in parentheses.
    EXPECT_EQ(s.title(), "111111111(A)");
    ASSERT_EQ(s.count(), 3); // 01/10 and 01/20 are the bounds; "Z" is another fund
    const QList<std::pair<int, double>> expected = {{11, 9.5}, {12, 10.0}, {15, 10.5}};
    for (int i = 0; i < 3; ++i) {
        // Each point is labelled with shortDate of its day and takes the line's colour,
        // seriesColor(0) for the first line.
        EXPECT_EQ(s.points()[i].label, shortDate(QDate(2026, 1, expected[i].first)));
        EXPECT_DOUBLE_EQ(s.points()[i].value, expected[i].second);
        EXPECT_EQ(s.points()[i].color, seriesColor(0));
    }
}

TEST_F(FundCompareTest, FundWithoutPricesLeavesTheChartUnchanged)
{
    Chart chart;
    setUpChart(chart, true, 1);
    ASSERT_TRUE(addFundToGraph(chart, *database, b, from, to));
    EXPECT_FALSE(addFundToGraph(chart, *database, c, from, to)); // its price is after the end
    // From the 10th to the 11th no day lies strictly between the bounds, so nothing is added even
    // though fund A has prices on both days.
    EXPECT_FALSE(addFundToGraph(chart, *database, {"111111111", "A"}, from, from.addDays(1)));
    ASSERT_EQ(chart.seriesCount(), 1);
    // Fund B's single price on the 14th is one point, and the two failed additions left the chart
    // with that one series.
    EXPECT_EQ(chart.series(0).count(), 1);
}

// Each addition is a new line in the first colour no line uses; the same
// fund may come twice.
TEST_F(FundCompareTest, NewLinesTakeTheFirstUnusedColour)
{
    Chart chart;
    setUpChart(chart, true, 1);
    for (const FundKey& f : {a, b, a})
        ASSERT_TRUE(addFundToGraph(chart, *database, f, from, to));
    // Three additions take colours 0, 1 and 2.
    EXPECT_EQ(chart.series(2).color(), seriesColor(2));
    // Removing the first line frees colour 0. The lines shift down, and the new line lands at
    // index 2 with colour 0 on the line and on its points.
    chart.removeSeries(0);
    ASSERT_TRUE(addFundToGraph(chart, *database, b, from, to));
    EXPECT_EQ(chart.series(2).color(), seriesColor(0));
    EXPECT_EQ(chart.series(2).points()[0].color, seriesColor(0));
}

TEST_F(FundCompareTest, ChartAloneOnTheLandscapePage)
{
    Chart chart;
    FundCompareOptions o;
    o.funds = {a, c, b};
    o.startDate = from;
    o.endDate = to;
    o.legend = false;
    o.depth = 150;
    // Returns the funds that produced no line. C's only price, on the 25th, falls after the end,
    // so C comes back while A and B become the two series.
    const QList<FundKey> without = buildFundChart(chart, *database, o);
    ASSERT_EQ(without.size(), 1);
    EXPECT_EQ(without[0].title(), "333333333(C)");
    EXPECT_EQ(chart.seriesCount(), 2);
    EXPECT_FALSE(chart.legendVisible);
    // The depth of 150 in the options ends up as 99 in view3D.
    EXPECT_EQ(chart.view3D.depth, 99);
    EXPECT_EQ(chart.titleLines, QStringList {"Performance History"});

    // The pixel size fixes the aspect ratio that the printed picture must keep.
    chart.setPixelSize(QSize(1000, 700));
    PageCanvas page(PaperSize::Letter, Orientation::Landscape);
    page.beginReport();
    printFundChart(page, chart);
    page.endReport();
    const std::vector<PictureOp> pictures = page.document().pictures(1);
    ASSERT_EQ(pictures.size(), 1u);
    const QRectF r = pictures[0].rect;
    // On a landscape letter page 11 wide and 8.5 high, the picture must stay inside the left,
    // right and bottom margins. The 1e-9 allowance absorbs floating-point rounding.
    EXPECT_GE(r.left(), page.marginLeft() - 1e-9);
    EXPECT_LE(r.right(), 11.0 - page.marginRight() + 1e-9);
    EXPECT_LE(r.bottom(), 8.5 - page.marginBottom() + 1e-9);
    // The picture keeps the chart's 1000:700 shape.
    EXPECT_NEAR(r.width() / r.height(), 1000.0 / 700.0, 1e-6);
}

class FundCompareWindowTest : public FundCompareTest {
protected:
    void SetUp() override
    {
        FundCompareTest::SetUp();
        qputenv("MERIVANE_CONFIG_DIR", root.filePath("config").toUtf8());
        saved = ReportWindow::services();
        // Only the database and error hooks are replaced. This window is not printed, so runJob
        // keeps its saved value.
        ReportWindow::services().database = database.get();
        ReportWindow::services().showError = [this](QWidget*, const QString& t) { errors << t; };
    }
    void TearDown() override
    {
        ReportWindow::services() = saved;
        qunsetenv("MERIVANE_CONFIG_DIR");
    }
    std::unique_ptr<FundCompareWindow> window()
    {
        auto w = std::make_unique<FundCompareWindow>();
        // Info boxes are only recorded. Confirm boxes are recorded and answered with answer, so a
        // test chooses Yes or No.
        w->infoBox = [this](const QString& t) { boxes << t; };
        w->confirmBox = [this](const QString& t) {
            boxes << t;
            return answer;
        };
        // Every window starts on the fixture's period, so additions find fund A's prices from the
        // 11th to the 15th.
        w->startDate->setDate(from);
        w->endDate->setDate(to);
        return w;
    }
    // Typing into the search box is what moves the current fund, as the checks after each pick
    // show.
    void pick(FundCompareWindow& w, const QString& search) { w.txtSearch->setText(search); }
    ReportWindow::Services saved;
    QStringList boxes, errors;
    bool answer = true;
};

TEST_F(FundCompareWindowTest, AddSearchAndDeleteLines)
{
    auto w = window();
    ASSERT_EQ(w->fundCount(), 3);
    EXPECT_EQ(w->currentFund()->CUSIP, "111111111"); // ordered by CUSIP
    pick(*w, "2222");
    EXPECT_EQ(w->currentFund()->CUSIP, "222222222");
    // Fund B is added first, so fund A's line is series 1.
    w->cmdAddToGraphClick();
    // "1" first matches 111111111, so fund A becomes the current fund.
    pick(*w, "1");
    w->cmdAddToGraphClick();
    ASSERT_EQ(w->chart().seriesCount(), 2);
    EXPECT_EQ(w->chart().series(1).title(), "111111111(A)");

    // No prices: the box, and the chart as it was.
    pick(*w, "333");
    w->cmdAddToGraphClick();
    EXPECT_EQ(boxes, QStringList {fundcompare::NoPrices});
    EXPECT_EQ(w->chart().seriesCount(), 2);

    // A click on a line asks first; No keeps it.
    answer = false;
    w->cChartClickSeries(0);
    EXPECT_EQ(w->chart().seriesCount(), 2);
    answer = true;
    w->cChartClickSeries(0);
    w->cChartClickSeries(0);
    // Three confirm questions were asked, one answered No and two Yes. Deleting both lines leaves
    // the title in place on the empty chart.
    EXPECT_EQ(boxes.count(fundcompare::DeleteSeries), 3);
    EXPECT_EQ(w->chart().seriesCount(), 0);
    EXPECT_EQ(w->chart().titleLines, QStringList {"Performance History"});
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FundCompareWindowTest, BitmapOnWhiteAndStoredSettings)
{
    const QString file = root.filePath("chart");
    {
        auto w = window();
        w->show(); // reads the (empty) store: today in both boxes
        // show loaded today into both boxes, so the period is set again before adding.
        w->startDate->setDate(from);
        w->endDate->setDate(to);
        w->cmdAddToGraphClick();
        ASSERT_EQ(w->chart().seriesCount(), 1);
        w->askBitmapFile = [&] { return QString(); }; // cancelled: nothing written
        w->cmdSaveBMPClick();
        EXPECT_FALSE(QFile::exists(file + ".bmp"));
        w->askBitmapFile = [&] { return file; };
        w->cmdSaveBMPClick();
        // The window appends ".bmp" to the path askBitmapFile returns.
        QImage image(file + ".bmp");
        ASSERT_FALSE(image.isNull());
        // A white pixel near the corner shows the bitmap's background is painted white.
        EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::white));
        w->chkLegend->setChecked(false);
        // The scroll bar sets the chart's 3D depth directly.
        w->ScrollBar1->setValue(40);
        EXPECT_EQ(w->chart().view3D.depth, 40);
        EXPECT_FALSE(w->chart().legendVisible);
        // Closing stores the legend, depth and dates, which the second window reads back on show.
        w->close();
    }
    auto again = window();
    again->show();
    EXPECT_FALSE(again->chkLegend->isChecked());
    EXPECT_EQ(again->ScrollBar1->value(), 40);
    EXPECT_EQ(again->startDate->date(), from);
    EXPECT_EQ(again->endDate->date(), to);
}
