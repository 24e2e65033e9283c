#pragma once

#include <QColor>

class Chart;

// The balance line graphs' look, shared by the whole application and not
// stored: a Year to Date window resets it when it is created.
struct LineGraphSettings {
    QColor color = Qt::red;
    int depth = 15; // 3D depth, percent
};

LineGraphSettings& lineGraphSettings();
void resetLineGraphSettings(); // red, 15

// The 3D depth of the settings on the chart.
void applyLineGraphDepth(Chart& chart);
