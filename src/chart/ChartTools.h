#pragma once

#include <QStringList>

#include <stdexcept>

class Chart;
class ReportCanvas;

// A value text that is not a number; nothing has been added to the chart.
class ChartValueError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// For each index i of the lists, adds (value, label, seriesColor(i)) to each of
// the chart's first n series. Values are read as plain decimal numbers (a
// thousands comma is allowed); a text that is not one throws ChartValueError
// before any point is added. Extra entries of the longer list are ignored.
void fillChartFromLists(const QStringList& labels, const QStringList& values, Chart& chart, int n);

// The chart's height for the given width (any unit), keeping its proportions.
double chartHeightForWidth(const Chart& chart, double width);

// Draws the chart's picture stretched into the rectangle (inches); the
// canvas cursor does not move.
void printChart(
    ReportCanvas& canvas, Chart& chart, double left, double top, double right, double bottom);
