/*
 * Tests the Chart wrapper and its helpers. A Chart holds ChartSeries with points, colours and
 * active flags plus chart-wide options, and refresh() rebuilds the underlying QChart, so tests
 * inspect its series, axes and legend afterwards. Rendering is checked by painting into images and
 * pictures, and saving by file extension. Free helpers are covered too: the ten-colour palette,
 * filling series from string lists, height scaling for print, placing a chart picture on a
 * PageCanvas and choosing round axis steps.
 */
#include "chart/Chart.h"
#include "chart/ChartTools.h"
#include "chart/SeriesColor.h"
#include "core/MonthName.h"
#include "output/PageCanvas.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPicture>
#include <QPieSeries>
#include <QPieSlice>
#include <QTemporaryDir>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

// Returns the first QValueAxis or null; QCategoryAxis derives from QValueAxis, so a category-style
// value axis is found too.
QValueAxis* valueAxis(const Chart& chart)
{
    for (QAbstractAxis* axis : chart.qchart()->axes())
        if (auto* values = qobject_cast<QValueAxis*>(axis))
            return values;
    return nullptr;
}

// Filled with magenta first so any pixel the chart leaves unpainted stands out, then painted at
// the chart's own pixel size.
QImage renderImage(Chart& chart)
{
    QImage image(chart.pixelSize(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    chart.render(painter, QRectF(image.rect()));
    return image;
}

} // namespace

// Indexes wrap every ten: 57 gives the colour of 7, 122 that of 2, and -1 that of 9, so negative
// indexes wrap round as well.
TEST(SeriesColor, PaletteWrapsEveryTenIndexes)
{
    const struct {
        int index;
        QColor color;
    } cases[] = {
        {0, QColor(0, 0, 255)},
        {1, QColor(255, 0, 0)},
        {2, QColor(0, 128, 128)},
        {3, QColor(255, 255, 0)},
        {4, QColor(0, 128, 0)},
        {5, QColor(128, 0, 0)},
        {6, QColor(0, 0, 128)},
        {7, QColor(0, 255, 255)},
        {8, QColor(128, 128, 0)},
        {9, QColor(128, 0, 128)},
        {10, QColor(0, 0, 255)},
        {57, QColor(0, 255, 255)},
        {99, QColor(128, 0, 128)},
        {100, QColor(0, 0, 255)},
        {122, QColor(0, 128, 128)},
        {-1, QColor(128, 0, 128)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(seriesColor(c.index), c.color) << c.index;
}

// Series 0 takes colour 1, so the next series gets the lowest free colour, 0; the attached series
// asks for 0, which is taken, and gets 2.
TEST(Chart, NewSeriesTakeColoursNoOtherSeriesUses)
{
    Chart chart;
    chart.addSeries(SeriesKind::Pie).setColor(seriesColor(1));
    ChartSeries& second = chart.addSeries(SeriesKind::Line);
    EXPECT_EQ(second.color(), seriesColor(0));
    auto third = std::make_unique<ChartSeries>(SeriesKind::Bar);
    third->setColor(seriesColor(0)); // taken: attach picks another
    EXPECT_EQ(chart.attach(std::move(third)).color(), seriesColor(2));
    EXPECT_EQ(chart.series(2).chart(), &chart);

    // Removing series 1 frees colour 0, and takeUnusedColor moves the bar series, now at index 1,
    // from colour 2 to it.
    chart.removeSeries(1);
    ASSERT_EQ(chart.seriesCount(), 2);
    EXPECT_EQ(chart.series(1).kind(), SeriesKind::Bar);
    chart.series(1).takeUnusedColor();
    EXPECT_EQ(chart.series(1).color(), seriesColor(0));
}

TEST(Chart, PointsKeepOrderLabelsAndColours)
{
    Chart chart;
    ChartSeries& pie = chart.addSeries(SeriesKind::Pie);
    pie.addPoint(30, "Stocks", Qt::green);
    pie.addPoint(10, "Bonds", Qt::yellow);
    pie.addPoint(60, "Cash"); // no colour of its own
    chart.refresh();
    ASSERT_EQ(chart.qchart()->series().size(), 1);
    auto* drawn = qobject_cast<QPieSeries*>(chart.qchart()->series().first());
    ASSERT_NE(drawn, nullptr);
    const QList<QPieSlice*> slices = drawn->slices();
    ASSERT_EQ(slices.size(), 3);
    EXPECT_EQ(slices[0]->label(), "Stocks");
    EXPECT_EQ(slices[0]->color(), QColor(Qt::green));
    EXPECT_EQ(slices[1]->label(), "Bonds");
    EXPECT_EQ(slices[1]->color(), QColor(Qt::yellow));
    // The Cash slice, having no colour, is drawn in its series' colour.
    EXPECT_EQ(slices[2]->color(), pie.color());

    // Clearing keeps the pie series in the QChart, now with no slices.
    pie.clear();
    chart.refresh();
    EXPECT_EQ(qobject_cast<QPieSeries*>(chart.qchart()->series().first())->count(), 0);
}

TEST(Chart, InactiveSeriesAreNotDrawn)
{
    Chart chart;
    for (SeriesKind kind :
        {SeriesKind::Pie, SeriesKind::Line, SeriesKind::Bar, SeriesKind::HorizontalBar})
        chart.addSeries(kind).addPoint(5, "A");
    // Only series 2, the bar series, stays active, and it is drawn as a stacked bar series.
    for (int i = 0; i < 4; ++i)
        chart.series(i).setActive(i == 2);
    chart.refresh();
    ASSERT_EQ(chart.qchart()->series().size(), 1);
    EXPECT_EQ(chart.qchart()->series().first()->type(), QAbstractSeries::SeriesTypeStackedBar);

    chart.series(2).setActive(false);
    chart.refresh();
    EXPECT_TRUE(chart.qchart()->series().isEmpty());
}

TEST(Chart, ValueAxisFixedOrAutomaticMaximumAutomaticMinimum)
{
    for (SeriesKind kind : {SeriesKind::Line, SeriesKind::Bar}) {
        Chart chart;
        ChartSeries& series = chart.addSeries(kind);
        series.addPoint(120, "Jan");
        series.addPoint(900, "Feb");
        // A fixed maximum of 568 holds even though a point is 900.
        chart.valueAxisAutoMax = false;
        chart.valueAxisMax = 568;
        chart.refresh();
        ASSERT_NE(valueAxis(chart), nullptr);
        EXPECT_DOUBLE_EQ(valueAxis(chart)->max(), 568);
        // A line's minimum follows its data; bars grow from zero.
        EXPECT_DOUBLE_EQ(valueAxis(chart)->min(), kind == SeriesKind::Line ? 120 : 0);

        // With the automatic maximum the axis must cover both points, from 120 to 900.
        chart.valueAxisAutoMax = true;
        chart.refresh();
        EXPECT_GE(valueAxis(chart)->max(), 900);
        EXPECT_LE(valueAxis(chart)->min(), 120);
    }
}

TEST(Chart, ThreeDLineAddsADepthRibbonBehindTheLine)
{
    Chart chart;
    ChartSeries& line = chart.addSeries(SeriesKind::Line);
    line.addPoint(1, "Jan");
    line.addPoint(2, "Feb");
    chart.refresh();
    EXPECT_EQ(chart.qchart()->series().size(), 1);
    // Turning on 3D adds an area series, listed before the line, as its depth ribbon.
    chart.view3D.enabled = true;
    chart.view3D.depth = 40;
    chart.refresh();
    ASSERT_EQ(chart.qchart()->series().size(), 2);
    EXPECT_EQ(chart.qchart()->series().first()->type(), QAbstractSeries::SeriesTypeArea);
}

// The ribbon has no legend entry: one entry per line.
TEST(Chart, ThreeDRibbonsHaveNoLegendEntry)
{
    Chart chart;
    chart.view3D.enabled = true;
    for (const char* title : {"A", "B"}) {
        ChartSeries& line = chart.addSeries(SeriesKind::Line);
        line.setTitle(title);
        line.addPoint(1, "Jan");
        line.addPoint(2, "Feb");
    }
    chart.refresh();
    QStringList shown;
    // Only visible markers count, so the test expects exactly one per titled line and none for the
    // ribbons.
    for (QLegendMarker* m : chart.qchart()->legend()->markers())
        if (m->isVisible())
            shown << m->label();
    EXPECT_EQ(shown, QStringList({"A", "B"}));
}

// A daily line labels about a dozen of its points, from the first; a short
// one labels them all.
TEST(Chart, LongLinesLabelSomePoints)
{
    // 250 points across 1000 pixels keep 10 to 12 labels starting at d0; the second category ends
    // at 21, so labels fall about every 21 points.
    Chart chart;
    chart.setPixelSize({1000, 700});
    ChartSeries& line = chart.addSeries(SeriesKind::Line);
    for (int i = 0; i < 250; ++i)
        line.addPoint(i, QString("d%1").arg(i));
    chart.refresh();
    auto* axis = qobject_cast<QCategoryAxis*>(chart.qchart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    const QStringList labels = axis->categoriesLabels();
    EXPECT_LE(labels.size(), 12);
    EXPECT_GE(labels.size(), 10);
    EXPECT_EQ(labels.first(), "d0");
    EXPECT_DOUBLE_EQ(axis->endValue(labels[1]), 21.0);

    // A narrow chart labels fewer.
    chart.setPixelSize({400, 300});
    // At 400 pixels wide exactly five labels are kept.
    chart.refresh();
    axis = qobject_cast<QCategoryAxis*>(chart.qchart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categoriesLabels().size(), 5);

    // Twelve months keep every label, however narrow the chart.
    line.clear();
    // Twelve points switch the axis to a QBarCategoryAxis holding every label.
    for (int i = 0; i < 12; ++i)
        line.addPoint(i, QString("m%1").arg(i));
    chart.refresh();
    auto* all = qobject_cast<QBarCategoryAxis*>(chart.qchart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->count(), 12);
}

// Refreshed twice without an event loop (a window redraws, then prints), the
// chart shows only the new axis labels.
TEST(Chart, RefreshLeavesNoOldAxisLabels)
{
    Chart chart;
    chart.setPixelSize({400, 300});
    ChartSeries& line = chart.addSeries(SeriesKind::Line);
    line.addPoint(1000, "a");
    line.addPoint(2000, "b");
    chart.refresh();
    line.clear();
    line.addPoint(1, "a");
    line.addPoint(2, "b");
    // The data changed after the last refresh, and picture() is called with no event loop; the
    // expectations require the new range to show and no text from the old one.
    chart.picture();
    QStringList labels;
    for (QGraphicsItem* item : chart.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && item->isVisible())
            labels << text->toPlainText();
    EXPECT_FALSE(labels.contains("2000")) << labels.join(' ').toStdString();
    EXPECT_TRUE(labels.contains("2.00")) << labels.join(' ').toStdString();
}

TEST(Chart, TitleLinesAndLegend)
{
    Chart chart;
    chart.setPixelSize({400, 300});
    chart.addSeries(SeriesKind::Line).addPoint(1, "Jan");
    chart.legendVisible = false;
    chart.refresh();
    const double plotTopWithoutTitle = chart.qchart()->plotArea().top();
    // Lines are joined with an HTML line break and escaped, so & becomes &amp; in the title.
    chart.titleLines = {"Year End Balances", "A & B"};
    chart.refresh();
    EXPECT_EQ(chart.qchart()->title(), "Year End Balances<br>A &amp; B");
    EXPECT_FALSE(chart.qchart()->legend()->isVisible());
    // Laid out at once, without an event loop: the title takes room above the plot.
    EXPECT_GT(chart.qchart()->plotArea().top(), plotTopWithoutTitle + 10);
}

TEST(Chart, PointLabelsShowWithoutAxes)
{
    Chart chart;
    // With axes hidden, the category axis is still shown when point labels are on, so the labels
    // appear under the bars.
    chart.axesVisible = false;
    ChartSeries& bars = chart.addSeries(SeriesKind::Bar);
    bars.addPoint(3, "Cash (30%)");
    for (bool labels : {true, false}) {
        bars.showLabels = labels;
        chart.refresh();
        for (QAbstractAxis* axis : chart.qchart()->axes()) {
            const bool categories = qobject_cast<QBarCategoryAxis*>(axis) != nullptr;
            EXPECT_EQ(axis->isVisible(), categories && labels) << labels;
            if (auto* texts = qobject_cast<QBarCategoryAxis*>(axis)) {
                EXPECT_EQ(texts->categories(), QStringList("Cash (30%)"));
            }
        }
    }
}

TEST(Chart, GradientRunsInItsDirection)
{
    const struct {
        GradientDirection direction;
        // Each case samples a pixel near where the gradient starts (white) and one near where it
        // ends (black) on a 200 by 100 chart; the first must be over 100 grey levels lighter.
        QPoint light, dark; // near the start colour, near the end colour
    } cases[] = {
        {GradientDirection::TopToBottom, {100, 3}, {100, 96}},
        {GradientDirection::LeftToRight, {3, 50}, {196, 50}},
        {GradientDirection::FromCenter, {100, 50}, {3, 3}},
        {GradientDirection::FromBottomLeft, {3, 96}, {196, 3}},
    };
    for (const auto& c : cases) {
        Chart chart;
        chart.setPixelSize({200, 100});
        chart.frameVisible = false;
        chart.gradient = {true, Qt::white, Qt::black, c.direction};
        const QImage image = renderImage(chart);
        EXPECT_GT(qGray(image.pixel(c.light)), qGray(image.pixel(c.dark)) + 100)
            << int(c.direction);
    }
    Chart plain;
    plain.setPixelSize({200, 100});
    // Without a gradient the background colour fills the chart, so a pixel near the top edge is
    // exactly blue.
    plain.backgroundColor = Qt::blue;
    EXPECT_EQ(QColor(renderImage(plain).pixel(100, 3)), QColor(Qt::blue));
}

TEST(Chart, PictureHasTheChartsPixelSize)
{
    Chart chart;
    chart.setPixelSize({593, 329});
    chart.addSeries(SeriesKind::Bar).addPoint(12, "Cash");
    const QPicture picture = chart.picture();
    EXPECT_FALSE(picture.isNull());
    // Over 100 bytes shows that drawing commands were recorded, not just an empty picture.
    EXPECT_GT(picture.size(), 100u);
    EXPECT_EQ(picture.boundingRect(), QRect(0, 0, 593, 329));
}

TEST(Chart, SavesPngAndBmpByExtension)
{
    QTemporaryDir dir;
    Chart chart;
    chart.setPixelSize({320, 200});
    chart.addSeries(SeriesKind::Pie).addPoint(1, "One");
    for (const char* name : {"chart.png", "chart.BMP"}) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(chart.saveToFile(path)) << name;
        EXPECT_EQ(QImage(path).size(), QSize(320, 200)) << name;
    }
    // An unsupported extension and a missing directory both make saveToFile return false.
    EXPECT_FALSE(chart.saveToFile(dir.filePath("chart.gif")));
    EXPECT_FALSE(chart.saveToFile(dir.filePath("no-such-dir/chart.png")));
}

TEST(FillChartFromLists, AddsEachEntryToTheFirstNSeries)
{
    Chart chart;
    for (int i = 0; i < 3; ++i)
        chart.addSeries(SeriesKind::Bar);
    // Values read with thousands separators, so 1,234.5 becomes 1234.5; with a count of 2 only
    // series 0 and 1 are filled, and point i takes palette colour i.
    fillChartFromLists({"Stocks", "Bonds", "Cash"}, {"12.5", "1,234.5", "-3"}, chart, 2);
    for (int s = 0; s < 2; ++s) {
        const QList<ChartPoint>& points = chart.series(s).points();
        ASSERT_EQ(points.size(), 3);
        EXPECT_EQ(points[0].label, "Stocks");
        EXPECT_DOUBLE_EQ(points[0].value, 12.5);
        EXPECT_DOUBLE_EQ(points[1].value, 1234.5);
        EXPECT_DOUBLE_EQ(points[2].value, -3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(points[i].color, seriesColor(i));
    }
    EXPECT_EQ(chart.series(2).count(), 0);

    // Asking for ten series when three exist fills all three without failing.
    fillChartFromLists({"A"}, {"1"}, chart, 10); // more series asked than there are
    EXPECT_EQ(chart.series(2).count(), 1);
}

TEST(FillChartFromLists, ANonNumberAddsNothing)
{
    Chart chart;
    chart.addSeries(SeriesKind::Pie);
    // The test requires nothing to be added when any value fails, even though A with 1 came first.
    EXPECT_THROW(fillChartFromLists({"A", "B"}, {"1", "n/a"}, chart, 1), ChartValueError);
    EXPECT_EQ(chart.series(0).count(), 0);
}

// Height is the pixel height scaled by width over pixel width: 100 by 200 pixels at a width of 3
// gives 6.
TEST(ChartHeightForWidth, KeepsTheChartsProportions)
{
    const struct {
        QSize pixels;
        double width, height;
    } cases[] = {
        {{593, 329}, 6.5, 329 * 6.5 / 593},
        {{704, 326}, 7.0, 326 * 7.0 / 704},
        {{100, 200}, 3.0, 6.0},
    };
    for (const auto& c : cases) {
        Chart chart;
        chart.setPixelSize(c.pixels);
        EXPECT_DOUBLE_EQ(chartHeightForWidth(chart, c.width), c.height);
    }
}

TEST(PrintChart, RecordsThePictureInTheRectangleWithoutMovingTheCursor)
{
    PageCanvas canvas;
    canvas.beginReport();
    canvas.setYPos(2.25);
    canvas.setXPos(1.0);
    Chart chart;
    chart.setPixelSize({704, 326});
    chart.addSeries(SeriesKind::Line).addPoint(10, "Jan");
    // The arguments are the corners of the rectangle: 7.5 − 0.5 gives a width of 7.0 and 5.75 −
    // 2.25 a height of 3.5, as checked below, and the cursor stays at 1.0, 2.25.
    printChart(canvas, chart, 0.5, 2.25, 7.5, 5.75);
    EXPECT_DOUBLE_EQ(canvas.yPos(), 2.25);
    EXPECT_DOUBLE_EQ(canvas.xPos(), 1.0);
    const std::vector<PictureOp> pictures = canvas.document().pictures(1);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rect, QRectF(0.5, 2.25, 7.0, 3.5));
    EXPECT_EQ(pictures[0].picture.boundingRect(), QRect(0, 0, 704, 326));
}

// Month names that do not fit their slot shorten to three letters instead of
// being cut by the axis; names that fit stay whole.
TEST(Chart, MonthLabelsShortenWhenTheyDoNotFit)
{
    struct Case {
        int width;
        bool shortened;
    };
    // At 400 pixels twelve month names do not fit and shorten to three letters; at 2400 they stay
    // whole.
    for (const Case& c : {Case {400, true}, Case {2400, false}}) {
        Chart chart;
        chart.setPixelSize({c.width, 300});
        ChartSeries& line = chart.addSeries(SeriesKind::Line);
        for (int m = 1; m <= 12; ++m)
            line.addPoint(100.0 * m, monthName(m));
        chart.refresh();
        QStringList labels;
        for (QAbstractAxis* axis : chart.qchart()->axes())
            if (auto* texts = qobject_cast<QBarCategoryAxis*>(axis))
                labels = texts->categories();
        ASSERT_EQ(labels.size(), 12);
        EXPECT_EQ(labels[8], c.shortened ? "Sep" : "September") << c.width;
        EXPECT_EQ(labels[0], c.shortened ? "Jan" : "January") << c.width;
    }
}

// Balances read "$150,000" at round steps.
TEST(Chart, ValueAxisLabelsFollowThePatternAtRoundSteps)
{
    Chart chart;
    // The quoted $ is a literal prefix, and #,##0 groups thousands with no decimals.
    chart.valueLabelPattern = "\"$\"#,##0";
    ChartSeries& line = chart.addSeries(SeriesKind::Line);
    line.addPoint(154627, "2024");
    line.addPoint(168501, "2025");
    chart.refresh();
    auto* ticks = qobject_cast<QCategoryAxis*>(valueAxis(chart));
    ASSERT_NE(ticks, nullptr);
    const QStringList labels = ticks->categoriesLabels();
    ASSERT_GE(labels.size(), 3);
    for (const QString& label : labels)
        EXPECT_TRUE(label.startsWith("$")) << label.toStdString();
    EXPECT_TRUE(labels.contains("$160,000")) << labels.join(" ").toStdString();
    // Adjacent ticks differ by the step niceAxisStep gives for the axis span split into about
    // five.
    const double step = ticks->endValue(labels[1]) - ticks->endValue(labels[0]);
    EXPECT_DOUBLE_EQ(step, niceAxisStep(ticks->max() - ticks->min(), 5));
    EXPECT_LE(ticks->min(), 154627);
    EXPECT_GE(ticks->max(), 168501);

    // A fixed maximum stays where it is.
    chart.valueAxisAutoMax = false;
    chart.valueAxisMax = 568;
    line.clear();
    line.addPoint(120, "Jan");
    chart.refresh();
    EXPECT_DOUBLE_EQ(valueAxis(chart)->max(), 568);
}

TEST(Chart, NiceAxisSteps)
{
    struct Case {
        double span;
        double step;
    };
    // The cases fit the smallest of 1, 2, 2.5 or 5 times a power of ten that is at least span/5:
    // 13874/5 is about 2775, giving 5000; 568/5 is 113.6, giving 200; 12000/5 is 2400, giving
    // 2500.
    for (const Case& c :
        {Case {13874, 5000}, Case {100, 20}, Case {568, 200}, Case {1, 0.2}, Case {12000, 2500}})
        EXPECT_DOUBLE_EQ(niceAxisStep(c.span, 5), c.step) << c.span;
}
