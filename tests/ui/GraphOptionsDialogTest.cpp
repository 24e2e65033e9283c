/*
 * Tests for the graph options dialog, which edits a caller's `GraphOptions`. The options are built
 * from the stored string list with `stringsToGraphOptions` and read back with
 * `graphOptionsToStrings`, so each test can compare exact stored lines. The dialog shows its
 * working state in a preview `Chart`. It writes to the caller's options only when Ok is clicked.
 * `setColorPicker` and `setQuestion` replace the modal colour and question prompts, so no window
 * blocks.
 */
#include "ui/GraphOptionsDialog.h"
#include "chart/Chart.h"
#include "chart/SeriesColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

GraphOptions storedOptions()
{
    // Field order, as the assertions show: type, perspective, elevation, tilt, fill colour,
    // gradient start, gradient end, direction code, gradient flag, 3D flag. Colours are integers
    // with red in the low byte: 255 is (255,0,0), 65280 is (0,255,0), 16711680 is (0,0,255).
    GraphOptions options;
    stringsToGraphOptions(
        {"3", "25", "200", "5", "255", "65280", "16711680", "lr", "True", "False"}, options);
    return options;
}

} // namespace

TEST(GraphOptionsDialog, OpensWithTheCallersOptionsOnTheFirstTab)
{
    GraphOptions options = storedOptions();
    GraphOptionsDialog dialog(options);
    EXPECT_EQ(dialog.windowTitle(), "Graph Options");
    // The dialog always opens on tab 0, whatever the options hold.
    EXPECT_EQ(dialog.tabs()->currentIndex(), 0);
    EXPECT_EQ(dialog.tabs()->tabText(1), "3D Settings");
    EXPECT_TRUE(dialog.typeButton(3)->isChecked());
    EXPECT_EQ(dialog.typeButton(3)->text(), "Bar Chart");
    EXPECT_EQ(dialog.elevationSlider()->value(), 200);
    EXPECT_EQ(dialog.perspectiveSlider()->value(), 25);
    EXPECT_EQ(dialog.tiltSlider()->value(), 5);
    EXPECT_EQ(dialog.directionList()->currentText(), "Left To Right");
    EXPECT_TRUE(dialog.useGradientBox()->isChecked());
    EXPECT_FALSE(dialog.chk3D()->isChecked());
    const Chart& preview = dialog.previewChart();
    // The preview's background is the fill colour, and its gradient starts at the second stored
    // colour.
    EXPECT_EQ(preview.backgroundColor, QColor(255, 0, 0));
    EXPECT_EQ(preview.gradient.start, QColor(0, 255, 0));
    // Chart type 3 turns on series 2 only; the OK test shows type 4 turning on series 3 in the
    // same way.
    EXPECT_TRUE(preview.series(2).isActive());
    EXPECT_FALSE(preview.series(0).isActive());
    EXPECT_FALSE(preview.view3D.enabled);
}

TEST(GraphOptionsDialog, DirectionEntriesAndTheirCodes)
{
    const struct {
        const char* code;
        const char* entry;
    } cases[] = {{"tb", "Bottom To Top"}, {"lr", "Left To Right"},
        {"bl", "Bottom Left To Top Right"}, {"fc", "From Center"}};
    for (const auto& c : cases) {
        GraphOptions options;
        // This list has nine entries, with no 3D flag. It still parses, and the closing test shows
        // the 3D flag written back as "False".
        stringsToGraphOptions({"1", "0", "315", "0", "0", "0", "0", c.code, "False"}, options);
        const GraphOptions before = options;
        GraphOptionsDialog dialog(options);
        EXPECT_EQ(dialog.directionList()->currentText(), c.entry);
        dialog.okButton()->click();
        // Clicking Ok without changes must store the same direction the code was read as, so each
        // code and its entry round-trip.
        EXPECT_EQ(options.gradientDirection, before.gradientDirection) << c.code;
    }
}

TEST(GraphOptionsDialog, WithoutDataShowsSixSamplePoints)
{
    GraphOptions options;
    // With no classes passed in, the preview makes up its own data, checked below for each of the
    // four series.
    GraphOptionsDialog dialog(options);
    for (int s = 0; s < 4; ++s) {
        const QList<ChartPoint>& points = dialog.previewChart().series(s).points();
        ASSERT_EQ(points.size(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(points[i].label, QString("Data %1").arg(i));
            EXPECT_EQ(points[i].color, seriesColor(i));
            EXPECT_GE(points[i].value, 0);
            EXPECT_LE(points[i].value, 29);
            // Values are whole numbers from 0 to 29, and point i takes `seriesColor(i)`, whatever
            // the series.
            EXPECT_EQ(points[i].value, int(points[i].value));
        }
    }
}

TEST(GraphOptionsDialog, ShowsTheCallersClasses)
{
    GraphOptions options;
    // Class names and values are passed as strings; "24.5" must come through as the number 24.5 in
    // series 3.
    GraphOptionsDialog dialog(options, {"Growth", "Other Assets"}, {"75.5", "24.5"});
    const QList<ChartPoint>& points = dialog.previewChart().series(3).points();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[1].label, "Other Assets");
    EXPECT_DOUBLE_EQ(points[1].value, 24.5);
    EXPECT_EQ(points[1].color, seriesColor(1));
}

TEST(GraphOptionsDialog, OkWritesTheDialogsState)
{
    GraphOptions options = storedOptions();
    GraphOptionsDialog dialog(options);
    QList<QColor> offered;
    // The picker records the colour it is offered and always returns (0,0,128). That colour is
    // stored as 128·65536 = 8388608.
    dialog.setColorPicker([&](QWidget*, const QColor& initial) {
        offered << initial;
        return QColor(0, 0, 128);
    });
    dialog.setQuestion([](QWidget*, const QString&) { return true; });
    // Choosing type 4 moves the active series in the preview from 2 to 3 at once, before Ok.
    dialog.typeButton(4)->click();
    EXPECT_TRUE(dialog.previewChart().series(3).isActive());
    EXPECT_FALSE(dialog.previewChart().series(2).isActive());
    dialog.chk3D()->setChecked(true);
    dialog.elevationSlider()->setValue(45);
    // The preview follows the elevation slider live.
    EXPECT_EQ(dialog.previewChart().view3D.elevation, 45);
    dialog.perspectiveSlider()->setValue(60);
    dialog.tiltSlider()->setValue(80);
    dialog.fillColorButton()->click();
    dialog.endColorButton()->click();
    dialog.directionList()->setCurrentText("From Center");
    dialog.useGradientBox()->setChecked(false);
    // The fill button offers the current fill colour, red, and the end button offers the stored
    // end colour, blue.
    EXPECT_EQ(offered, QList<QColor>({QColor(255, 0, 0), QColor(0, 0, 255)}));

    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QStringList lines;
    graphOptionsToStrings(options, lines);
    // Expected line by line: type 4, perspective 60, elevation 45, tilt 80, both picked colours
    // 8388608, the start colour unchanged, the "fc" code, the gradient off, and 3D on.
    EXPECT_EQ(lines,
        QStringList({"4", "60", "45", "80", "8388608", "65280", "8388608", "fc", "False", "True"}));
}

TEST(GraphOptionsDialog, ClosingWithoutOkLeavesTheOptions)
{
    const QStringList stored {"2", "10", "300", "20", "255", "0", "0", "tb", "True"};
    GraphOptions options;
    stringsToGraphOptions(stored, options);
    {
        GraphOptionsDialog dialog(options);
        dialog.setQuestion([](QWidget*, const QString&) { return true; });
        dialog.typeButton(1)->click();
        dialog.tiltSlider()->setValue(99);
        dialog.useGradientBox()->setChecked(false);
        // `reject` discards every edit, so the caller's options still hold exactly the stored
        // values.
        dialog.reject();
    }
    QStringList lines;
    graphOptionsToStrings(options, lines);
    // Writing back adds the tenth line, "False", for the 3D flag the nine-line list did not
    // contain.
    EXPECT_EQ(lines, stored + QStringList("False"));
}

TEST(GraphOptionsDialog, LeavingATabWithout3DAsks)
{
    const struct {
        bool answer;
        int tabAfter;
        bool checkedAfter;
    } cases[] = {{true, 2, true}, {false, 0, false}};
    for (const auto& c : cases) {
        GraphOptions options;
        GraphOptionsDialog dialog(options);
        QStringList asked;
        dialog.setQuestion([&](QWidget*, const QString& text) {
            asked << text;
            return c.answer;
        });
        dialog.tabs()->setCurrentIndex(2);
        // The question is asked exactly once per tab change, with the dialog's own `kQuestion`
        // text.
        EXPECT_EQ(asked, QStringList(GraphOptionsDialog::kQuestion));
        EXPECT_EQ(dialog.tabs()->currentIndex(), c.tabAfter);
        EXPECT_EQ(dialog.chk3D()->isChecked(), c.checkedAfter);
        EXPECT_EQ(dialog.previewChart().view3D.enabled, c.checkedAfter);
    }
    // Pins the exact question text, including its two carriage returns.
    EXPECT_EQ(GraphOptionsDialog::kQuestion,
        "Checked the 3 Dimensional box to adjust 3D settings\r\rShall I check it for you?");
}

TEST(GraphOptionsDialog, With3DOnTabsChangeWithoutAsking)
{
    GraphOptions options;
    options.view3D = true;
    GraphOptionsDialog dialog(options);
    int asked = 0;
    // Counts every question and answers no, so any prompt would show as a non-zero count.
    dialog.setQuestion([&](QWidget*, const QString&) { return ++asked, false; });
    dialog.tabs()->setCurrentIndex(1);
    dialog.tabs()->setCurrentIndex(0);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(dialog.tabs()->currentIndex(), 0);
}
