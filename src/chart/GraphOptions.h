#pragma once

#include "chart/Chart.h"

#include <QStringList>

#include <cstdint>
#include <memory>

// The class chart's options, as an asset allocation window keeps them.
// Colours are Windows colour numbers (blue x 65536 + green x 256 + red).
struct GraphOptions {
    int chartType = 1; // 1 pie, 2 line, 3 bar, 4 horizontal bar
    int elevation = 315; // 0..360
    int perspective = 0; // 0..100
    int tilt = 0; // 0..100
    int fillColor = 16777215;
    bool useGradient = false;
    int gradientStart = 16777215;
    int gradientEnd = 16777215;
    std::uint8_t gradientDirection = 6; // 0 top-bottom, 2 left-right, 4 centre, 6 bottom-left
    bool view3D = false;

    bool operator==(const GraphOptions&) const = default;
};

// The stored lines of a new user (nine lines: no View3D line).
QStringList defaultGraphOptionStrings();

// Reads the stored lines into an existing record. Lines 0..6 are whole
// numbers; a missing or non-numeric one leaves its field as it was. Line 7
// sets the direction only for "tb", "lr", "fc" or "bl"; line 8 is true only
// for the exact text "True"; line 9 (View3D) is read only when present.
void stringsToGraphOptions(const QStringList& lines, GraphOptions& options);
// Always writes ten lines.
void graphOptionsToStrings(const GraphOptions& options, QStringList& lines);

// The class chart: pie, line, bar and horizontal bar series (in that order),
// 593 x 329 pixels.
std::unique_ptr<Chart> createClassChart();
// One series active (the one of chartType; none for another value), fill,
// gradient and 3D settings.
void applyGraphOptions(Chart& chart, const GraphOptions& options);

// GradientDirection codes of the record (0, 2, 4, 6) and the chart's directions.
GradientDirection gradientDirectionOf(std::uint8_t code);
std::uint8_t gradientDirectionCode(GradientDirection direction);

// The balance line chart: one red line series, 704 x 326 pixels, value axis
// with a fixed maximum of 568 (callers adjust title and maximum).
std::unique_ptr<Chart> createLineChart();
