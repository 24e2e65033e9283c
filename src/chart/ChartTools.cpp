/*
 * Connects Chart to the rest of the report code. It fills series from parallel text lists, gives a
 * chart's proportional height, and prints a chart's picture onto a ReportCanvas.
 */
#include "chart/ChartTools.h"

#include "chart/Chart.h"
#include "chart/SeriesColor.h"
#include "output/ReportCanvas.h"

#include <QLocale>
#include <QPicture>

#include <algorithm>

static double parseValue(const QString& text)
{
    bool ok = false;
    // The C locale always reads '.' as the decimal point, whatever the user's locale. The error
    // message quotes the untrimmed text.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw ChartValueError(
            QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
    return value;
}

void fillChartFromLists(const QStringList& labels, const QStringList& values, Chart& chart, int n)
{
    const int count = int(std::min(labels.size(), values.size()));
    QList<double> numbers;
    // Every value is parsed before any point is added, so a throw leaves the chart unchanged.
    for (int i = 0; i < count; ++i)
        numbers << parseValue(values.at(i));
    // For example, a negative n fills no series and a large n fills them all.
    const int seriesCount = std::clamp(n, 0, chart.seriesCount());
    for (int i = 0; i < count; ++i) {
        for (int s = 0; s < seriesCount; ++s)
            chart.series(s).addPoint(numbers.at(i), labels.at(i), seriesColor(i));
    }
}

double chartHeightForWidth(const Chart& chart, double width)
{
    const QSize size = chart.pixelSize();
    // For example, 400 x 250 at width 6 gives 3.75; a zero width gives 0.
    return size.width() > 0 ? size.height() * width / size.width() : 0.0;
}

void printChart(
    ReportCanvas& canvas, Chart& chart, double left, double top, double right, double bottom)
{
    const QPicture picture = chart.picture();
    const double x = canvas.xPos(), y = canvas.yPos();
    canvas.drawPicture(picture, left, top, right, bottom);
    canvas.setXPos(x);
    canvas.setYPos(y);
}
