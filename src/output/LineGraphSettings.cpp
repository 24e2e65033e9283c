/*
 * Holds one shared line-graph settings object, resettable to defaults, whose depth is copied into
 * a chart's 3D view.
 */
#include "output/LineGraphSettings.h"

#include "output/Chart.h"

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
