/*
 * Checks how graph options travel between a list of text lines and a GraphOptions record, and how
 * those options are then applied to charts built from the class and line templates.
 * stringsToGraphOptions reads lines by position into an existing record and keeps any field whose
 * line is missing or unreadable. graphOptionsToStrings writes ten lines, with the 3D flag last.
 * applyGraphOptions turns the record into chart state: one active series chosen by chart type,
 * fill and gradient colours, gradient direction and 3D view numbers. The template tests pin the
 * starting state those calls work on, and the last test resets the shared line-graph settings.
 */
#include "chart/GraphOptions.h"
#include "chart/Chart.h"
#include "chart/LineGraphSettings.h"

#include <QChart>

#include <gtest/gtest.h>

TEST(GraphOptions, NewUserDefaultsReadWithView3DOffAndWriteTenLines)
{
    GraphOptions options; // a newly opened window
    // Reading the default lines into a default record must change nothing, so the default strings
    // and the record's initial values agree.
    stringsToGraphOptions(defaultGraphOptionStrings(), options);
    EXPECT_EQ(options, GraphOptions());
    EXPECT_FALSE(options.view3D);

    QStringList lines;
    // The default list has nine lines and writing adds the 3D flag as a tenth, so only the first
    // nine are compared with the defaults and the last must be the text False.
    graphOptionsToStrings(options, lines);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.mid(0, 9), defaultGraphOptionStrings());
    EXPECT_EQ(lines.last(), "False");
}

TEST(GraphOptions, WritesEveryFieldOnItsLineAndReadsItBack)
{
    GraphOptions options;
    // Lines are written in this order: chart type, perspective, elevation, tilt, fill, gradient
    // start, gradient end, direction, gradient flag, 3D flag. Direction 2 is written as lr and
    // true booleans as True.
    options.chartType = 3;
    options.perspective = 40;
    options.elevation = 200;
    options.tilt = 7;
    options.fillColor = 255;
    options.gradientStart = 65280;
    options.gradientEnd = 16711680;
    options.gradientDirection = 2;
    options.useGradient = true;
    options.view3D = true;
    QStringList lines;
    graphOptionsToStrings(options, lines);
    EXPECT_EQ(lines,
        QStringList({"3", "40", "200", "7", "255", "65280", "16711680", "lr", "True", "True"}));
    GraphOptions back;
    stringsToGraphOptions(lines, back);
    EXPECT_EQ(back, options);
}

TEST(GraphOptions, DirectionCodes)
{
    // Direction text maps tb to 0, lr to 2, fc to 4 and bl to 6. Any other text, including upper
    // case, an empty line or a bare digit, ends with 2.
    const struct {
        const char* line;
        int expected;
    } cases[]
        = {{"tb", 0}, {"lr", 2}, {"fc", 4}, {"bl", 6}, {"xx", 2}, {"", 2}, {"TB", 2}, {"4", 2}};
    for (const auto& c : cases) {
        QStringList lines = defaultGraphOptionStrings();
        // Index 7 is the direction line.
        lines[7] = c.line;
        GraphOptions options;
        options.gradientDirection = 2;
        stringsToGraphOptions(lines, options);
        EXPECT_EQ(options.gradientDirection, c.expected) << c.line;
    }
}

TEST(GraphOptions, OnlyTheExactTextTrueIsTrue)
{
    // Each text goes on the gradient line (index 8) and is also appended as the tenth, 3D line, so
    // one pass checks both boolean readers. Only the exact, case-sensitive True with no trailing
    // space reads as true.
    for (const char* text : {"True", "true", "TRUE", "1", "True ", "Yes"}) {
        QStringList lines = defaultGraphOptionStrings();
        lines[8] = text;
        lines << text;
        GraphOptions options;
        stringsToGraphOptions(lines, options);
        const bool expected = QString(text) == "True";
        EXPECT_EQ(options.useGradient, expected) << text;
        EXPECT_EQ(options.view3D, expected) << text;
    }
}

TEST(GraphOptions, AMissingView3DLineKeepsTheRecordsValue)
{
    // The nine default lines have no tenth line, so the record's view3D stays true instead of
    // being reset.
    GraphOptions options;
    options.view3D = true;
    stringsToGraphOptions(defaultGraphOptionStrings(), options);
    EXPECT_TRUE(options.view3D);
}

TEST(GraphOptions, ShortOrNonNumericListsKeepTheFieldsTheyCannotRead)
{
    GraphOptions options;
    options.tilt = 9;
    options.fillColor = 255;
    // Chart type reads 2 and perspective reads 10. "abc" is not a number, so elevation keeps its
    // default 315. Tilt and later fields have no line, so tilt keeps 9 and fill keeps 255.
    stringsToGraphOptions({"2", "10", "abc"}, options);
    EXPECT_EQ(options.chartType, 2);
    EXPECT_EQ(options.perspective, 10);
    EXPECT_EQ(options.elevation, 315); // "abc"
    EXPECT_EQ(options.tilt, 9); // missing
    EXPECT_EQ(options.fillColor, 255);
    EXPECT_FALSE(options.useGradient);

    // An empty list reads nothing, so the chart type set by the previous read stays 2.
    stringsToGraphOptions({}, options);
    EXPECT_EQ(options.chartType, 2);
}

TEST(ApplyGraphOptions, OnlyTheSeriesOfTheChartTypeIsActive)
{
    // Chart types 1 to 4 pick series 0 to 3 of the class template. Types 0, 5 and -1 leave all
    // four inactive, and nothing is drawn.
    const struct {
        int chartType;
        int active; // series index, -1 none
        QAbstractSeries::SeriesType drawn;
    } cases[] = {
        {1, 0, QAbstractSeries::SeriesTypePie},
        {2, 1, QAbstractSeries::SeriesTypeLine},
        {3, 2, QAbstractSeries::SeriesTypeStackedBar},
        {4, 3, QAbstractSeries::SeriesTypeHorizontalStackedBar},
        {0, -1, {}},
        {5, -1, {}},
        {-1, -1, {}},
    };
    for (const auto& c : cases) {
        auto chart = createClassChart();
        // Every series gets a point so that the active one has something to draw after refresh.
        for (int s = 0; s < 4; ++s)
            chart->series(s).addPoint(10, "Cash");
        GraphOptions options;
        options.chartType = c.chartType;
        applyGraphOptions(*chart, options);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(chart->series(s).isActive(), s == c.active) << c.chartType;
        // refresh rebuilds the underlying QChart, whose series list then holds only the active
        // series, or none.
        chart->refresh();
        const auto drawn = chart->qchart()->series();
        if (c.active < 0) {
            EXPECT_TRUE(drawn.isEmpty()) << c.chartType;
        } else {
            ASSERT_EQ(drawn.size(), 1) << c.chartType;
            EXPECT_EQ(drawn.first()->type(), c.drawn) << c.chartType;
        }
    }
}

TEST(ApplyGraphOptions, FillGradientAndThreeDSettings)
{
    auto chart = createClassChart();
    GraphOptions options;
    options.fillColor = 255; // Windows colour numbers: red
    options.useGradient = true;
    options.gradientStart = 65280; // green
    options.gradientEnd = 16711680; // blue
    // Direction code 4 maps to FromCenter.
    options.gradientDirection = 4;
    options.perspective = 30;
    options.elevation = 90;
    options.tilt = 12;
    options.view3D = true;
    applyGraphOptions(*chart, options);
    EXPECT_EQ(chart->backgroundColor, QColor(255, 0, 0));
    EXPECT_TRUE(chart->gradient.enabled);
    EXPECT_EQ(chart->gradient.start, QColor(0, 255, 0));
    EXPECT_EQ(chart->gradient.end, QColor(0, 0, 255));
    EXPECT_EQ(chart->gradient.direction, GradientDirection::FromCenter);
    EXPECT_EQ(chart->view3D.perspective, 30);
    EXPECT_EQ(chart->view3D.elevation, 90);
    EXPECT_EQ(chart->view3D.tilt, 12);
    EXPECT_TRUE(chart->view3D.enabled);

    // The same chart is reused, so each apply must overwrite the direction left by the one before.
    const struct {
        std::uint8_t code;
        GradientDirection direction;
    } directions[] = {{0, GradientDirection::TopToBottom}, {2, GradientDirection::LeftToRight},
        {6, GradientDirection::FromBottomLeft}};
    for (const auto& d : directions) {
        options.gradientDirection = d.code;
        applyGraphOptions(*chart, options);
        EXPECT_EQ(chart->gradient.direction, d.direction) << int(d.code);
    }
}

TEST(ChartTemplates, ClassChart)
{
    auto chart = createClassChart();
    // The class template fixes the size at 593 by 329, a bold 10-point title, and no legend, axes
    // or frame. It also sets 3D view numbers, some of which applyGraphOptions later overrides.
    EXPECT_EQ(chart->pixelSize(), QSize(593, 329));
    EXPECT_EQ(chart->titleLines, QStringList("Investment Class Allocation"));
    EXPECT_TRUE(chart->titleFont.bold());
    EXPECT_EQ(chart->titleFont.pointSize(), 10);
    EXPECT_FALSE(chart->legendVisible);
    EXPECT_FALSE(chart->axesVisible);
    EXPECT_FALSE(chart->frameVisible);
    EXPECT_EQ(chart->backgroundColor, QColor(Qt::white));
    EXPECT_EQ(chart->view3D.elevation, 315);
    EXPECT_EQ(chart->view3D.perspective, 0);
    EXPECT_EQ(chart->view3D.rotation, 360);
    EXPECT_EQ(chart->view3D.zoom, 108);
    EXPECT_FALSE(chart->view3D.orthogonal);
    ASSERT_EQ(chart->seriesCount(), 4);
    // The series order follows the chart-type mapping above: pie, line, bar, horizontal bar. Only
    // pie and bar show labels.
    const SeriesKind kinds[]
        = {SeriesKind::Pie, SeriesKind::Line, SeriesKind::Bar, SeriesKind::HorizontalBar};
    const bool labels[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chart->series(i).kind(), kinds[i]);
        EXPECT_EQ(chart->series(i).showLabels, labels[i]);
        EXPECT_FALSE(chart->series(i).showMarkers);
    }
    // The horizontal bar series colours each point on its own.
    EXPECT_TRUE(chart->series(3).colorEachPoint);
}

TEST(ChartTemplates, LineChart)
{
    auto chart = createLineChart();
    EXPECT_EQ(chart->pixelSize(), QSize(704, 326));
    EXPECT_EQ(chart->titleLines, QStringList("Month End Balance History"));
    EXPECT_FALSE(chart->legendVisible);
    // The line template fixes the value axis maximum at 568 instead of scaling it to the data.
    EXPECT_FALSE(chart->valueAxisAutoMax);
    EXPECT_DOUBLE_EQ(chart->valueAxisMax, 568);
    EXPECT_EQ(chart->backgroundColor, QColor(Qt::white));
    ASSERT_EQ(chart->seriesCount(), 1);
    EXPECT_EQ(chart->series(0).kind(), SeriesKind::Line);
    EXPECT_EQ(chart->series(0).color(), QColor(Qt::red));
    EXPECT_FALSE(chart->series(0).showLabels);
    EXPECT_FALSE(chart->series(0).showMarkers);
}

TEST(LineGraphSettings, ResetGivesRedAndFifteen)
{
    // lineGraphSettings returns a shared, writable object. Depth 60 is shown to reach the chart's
    // 3D view before the reset restores red and 15.
    lineGraphSettings() = {Qt::blue, 60};
    auto chart = createLineChart();
    applyLineGraphDepth(*chart);
    EXPECT_EQ(chart->view3D.depth, 60);
    resetLineGraphSettings();
    EXPECT_EQ(lineGraphSettings().color, QColor(255, 0, 0));
    EXPECT_EQ(lineGraphSettings().depth, 15);
}
