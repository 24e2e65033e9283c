/*
 * Converts the asset allocation graph options between stored text lines and GraphOptions, and
 * applies them to charts made here. Gradient direction appears three ways: as the record codes 0,
 * 2, 4 and 6, as two-letter text codes, and as the chart's GradientDirection. kDirections and the
 * two switch functions keep these aligned, and unknown values fall back to bottom-left. Reading
 * fills an existing record, so fields that a short or bad list lacks keep their values.
 * createClassChart orders its series so that chartType minus one picks one in applyGraphOptions.
 */
#include "chart/GraphOptions.h"

#include "chart/Chart.h"

#include <array>

namespace {

struct DirectionCode {
    const char* code;
    std::uint8_t value;
};
constexpr std::array<DirectionCode, 4> kDirections {{{"tb", 0}, {"lr", 2}, {"fc", 4}, {"bl", 6}}};

void readInt(const QStringList& lines, int index, int& field)
{
    // Text is trimmed before parsing, so " 315 " reads as 315.
    if (index >= lines.size())
        return;
    bool ok = false;
    const int value = lines.at(index).trimmed().toInt(&ok);
    if (ok)
        field = value;
}

QString directionCode(std::uint8_t value)
{
    for (const DirectionCode& d : kDirections)
        if (d.value == value)
            return QLatin1String(d.code);
    // An unknown value writes "bl", which reads back as 6.
    return QStringLiteral("bl");
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QStringList defaultGraphOptionStrings()
{
    // These values equal the GraphOptions defaults, so reading them into a fresh record changes
    // nothing.
    return {"1", "0", "315", "0", "16777215", "16777215", "16777215", "bl", "False"};
}

void stringsToGraphOptions(const QStringList& lines, GraphOptions& options)
{
    readInt(lines, 0, options.chartType);
    readInt(lines, 1, options.perspective);
    readInt(lines, 2, options.elevation);
    readInt(lines, 3, options.tilt);
    readInt(lines, 4, options.fillColor);
    readInt(lines, 5, options.gradientStart);
    readInt(lines, 6, options.gradientEnd);
    if (lines.size() > 7) {
        // Matching is exact and case-sensitive; text that matches no code leaves the direction
        // unchanged.
        for (const DirectionCode& d : kDirections)
            if (lines.at(7) == QLatin1String(d.code))
                options.gradientDirection = d.value;
    }
    if (lines.size() > 8)
        options.useGradient = lines.at(8) == QLatin1String("True");
    if (lines.size() > 9)
        options.view3D = lines.at(9) == QLatin1String("True");
}

void graphOptionsToStrings(const GraphOptions& options, QStringList& lines)
{
    // The order matches stringsToGraphOptions, so a round trip gives an equal record whenever the
    // direction is 0, 2, 4 or 6.
    lines = {QString::number(options.chartType), QString::number(options.perspective),
        QString::number(options.elevation), QString::number(options.tilt),
        QString::number(options.fillColor), QString::number(options.gradientStart),
        QString::number(options.gradientEnd), directionCode(options.gradientDirection),
        boolText(options.useGradient), boolText(options.view3D)};
}

std::unique_ptr<Chart> createClassChart()
{
    auto chart = std::make_unique<Chart>();
    chart->setPixelSize(QSize(593, 329));
    chart->titleLines = {QStringLiteral("Investment Class Allocation")};
    chart->titleFont = QFont(QStringLiteral("Arial"), 10, QFont::Bold);
    chart->titleColor = Qt::black;
    chart->legendVisible = false;
    chart->axesVisible = false;
    chart->frameVisible = false;
    chart->backgroundColor = Qt::white;
    // In field order: enabled, elevation 315, perspective 0, tilt 0, rotation 360, the current
    // depth, zoom 108, not orthogonal.
    chart->view3D = {true, 315, 0, 0, 360, chart->view3D.depth, 108, false};
    // The series order pie, line, bar, horizontal bar matches chartType values 1 to 4.
    chart->addSeries(SeriesKind::Pie).showLabels = true;
    chart->addSeries(SeriesKind::Line);
    chart->addSeries(SeriesKind::Bar).showLabels = true;
    chart->addSeries(SeriesKind::HorizontalBar).colorEachPoint = true;
    return chart;
}

void applyGraphOptions(Chart& chart, const GraphOptions& options)
{
    // For example, chartType 3 activates only the bar series, while 0 or 5 deactivates all of them
    // and no data is drawn.
    for (int i = 0; i < chart.seriesCount(); ++i)
        chart.series(i).setActive(i == options.chartType - 1);
    chart.gradient.direction = gradientDirectionOf(options.gradientDirection);
    chart.gradient.enabled = options.useGradient;
    // Record colours are Windows numbers, so each passes through colorFromWin.
    chart.gradient.start = colorFromWin(options.gradientStart);
    chart.gradient.end = colorFromWin(options.gradientEnd);
    chart.backgroundColor = colorFromWin(options.fillColor);
    // Drawing reads only view3D.enabled and depth; perspective, elevation and tilt are stored but
    // not drawn.
    chart.view3D.perspective = options.perspective;
    chart.view3D.elevation = options.elevation;
    chart.view3D.tilt = options.tilt;
    chart.view3D.enabled = options.view3D;
}

std::unique_ptr<Chart> createLineChart()
{
    auto chart = std::make_unique<Chart>();
    chart->setPixelSize(QSize(704, 326));
    chart->titleLines = {QStringLiteral("Month End Balance History")};
    chart->legendVisible = false;
    chart->valueAxisAutoMax = false;
    // valueAxisMaximum returns this as is; with the pattern set, ticks fall at steps from
    // niceAxisStep up to 568.
    chart->valueAxisMax = 568;
    chart->valueLabelPattern = QStringLiteral("\"$\"#,##0"); // balances
    chart->backgroundColor = Qt::white;
    // A 3D line by default; its depth comes from the line graph settings.
    chart->view3D.enabled = true;
    ChartSeries& line = chart->addSeries(SeriesKind::Line);
    // This overrides the palette colour that attach chose; no other series exists to clash with.
    line.setColor(Qt::red);
    return chart;
}

GradientDirection gradientDirectionOf(std::uint8_t code)
{
    // Codes 1, 3, 5, 7 and above all fall back to bottom-left.
    switch (code) {
    case 0:
        return GradientDirection::TopToBottom;
    case 2:
        return GradientDirection::LeftToRight;
    case 4:
        return GradientDirection::FromCenter;
    default:
        return GradientDirection::FromBottomLeft;
    }
}

std::uint8_t gradientDirectionCode(GradientDirection direction)
{
    // The inverse of gradientDirectionOf for the codes 0, 2, 4 and 6.
    switch (direction) {
    case GradientDirection::TopToBottom:
        return 0;
    case GradientDirection::LeftToRight:
        return 2;
    case GradientDirection::FromCenter:
        return 4;
    default:
        return 6;
    }
}
