/*
 * Tests for the line graph options dialog. The dialog previews twelve monthly totals as a line
 * chart in the colour and depth held by the process-wide `lineGraphSettings()`. Ok stores the
 * working colour and depth back into that shared object, and Cancel leaves it alone. Because the
 * shared object outlives each test, every test resets it with `resetLineGraphSettings()` so that
 * later tests start from the defaults.
 */
#include "ui/LineOptionsDialog.h"
#include "chart/Chart.h"
#include "chart/LineGraphSettings.h"

#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

// One total per month, January first. Only values above zero are shown: 100.5 for January, 250 for
// March and 75 for December. The -5 for April and all the zeros drop out.
const QStringList kTotals {"100.5", "0", "250", "-5", "0", "0", "0", "0", "0", "0", "0", "75"};

// Collects the point labels of series 0, which holds the line.
QStringList labels(const Chart& chart)
{
    QStringList out;
    for (const ChartPoint& p : chart.series(0).points())
        out << p.label;
    return out;
}

} // namespace

TEST(LineOptionsDialog, PreviewsMonthsAboveZeroInTheCurrentSettings)
{
    // The shared settings are set before construction, and the dialog reads them when it is built.
    lineGraphSettings() = {QColor(0, 128, 0), 40};
    LineOptionsDialog dialog(kTotals);
    EXPECT_EQ(dialog.windowTitle(), "Graph Options");
    const Chart& preview = dialog.previewChart();
    EXPECT_EQ(preview.titleLines, QStringList("Line Graph Preview"));
    EXPECT_FALSE(preview.legendVisible);
    EXPECT_EQ(labels(preview), QStringList({"January", "March", "December"}));
    EXPECT_DOUBLE_EQ(preview.series(0).points()[0].value, 100.5);
    for (const ChartPoint& p : preview.series(0).points())
        EXPECT_EQ(p.color, QColor(0, 128, 0));
    // The depth bar runs from 1 to 90, and the preview follows it live.
    EXPECT_EQ(dialog.depthBar()->minimum(), 1);
    EXPECT_EQ(dialog.depthBar()->maximum(), 90);
    EXPECT_EQ(dialog.depthBar()->value(), 40);
    EXPECT_EQ(preview.view3D.depth, 40);
    dialog.depthBar()->setValue(70);
    EXPECT_EQ(preview.view3D.depth, 70);
    resetLineGraphSettings();
}

TEST(LineOptionsDialog, OkStoresColourAndDepthCancelDoesNot)
{
    // After a reset, the colour is (255,0,0) and the depth is 15, which is what the cancel branch
    // expects to find again.
    for (bool ok : {true, false}) {
        resetLineGraphSettings();
        LineOptionsDialog dialog(kTotals);
        QColor offered;
        dialog.setColorPicker([&](QWidget*, const QColor& initial) {
            offered = initial;
            return QColor(0, 0, 255);
        });
        dialog.selectColorButton()->click();
        EXPECT_EQ(offered, QColor(255, 0, 0));
        EXPECT_EQ(dialog.previewChart().series(0).points()[0].color, QColor(0, 0, 255));
        dialog.depthBar()->setValue(33);
        (ok ? dialog.okButton() : dialog.cancelButton())->click();
        EXPECT_EQ(lineGraphSettings().color, ok ? QColor(0, 0, 255) : QColor(255, 0, 0)) << ok;
        EXPECT_EQ(lineGraphSettings().depth, ok ? 33 : 15) << ok;
    }
    resetLineGraphSettings();
}

TEST(LineOptionsDialog, ACancelledColourDialogKeepsTheColour)
{
    resetLineGraphSettings();
    LineOptionsDialog dialog(kTotals);
    // The picker returns an invalid colour, which counts as a cancelled colour dialog, so the
    // working colour stays red.
    dialog.setColorPicker([](QWidget*, const QColor&) { return QColor(); });
    dialog.selectColorButton()->click();
    EXPECT_EQ(dialog.workingColor(), QColor(255, 0, 0));
}
