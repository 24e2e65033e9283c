/*
 * A single function-local static LineGraphSettings serves every caller; reset assigns a
 * default-built one, and applyLineGraphDepth copies its depth onto a chart's view3D.
 */
#include "chart/LineGraphSettings.h"

#include "chart/Chart.h"

LineGraphSettings& lineGraphSettings()
{
    static LineGraphSettings settings;
    return settings;
}

void resetLineGraphSettings()
{
    lineGraphSettings() = LineGraphSettings();
}

void applyLineGraphDepth(Chart& chart)
{
    chart.view3D.depth = lineGraphSettings().depth;
}
