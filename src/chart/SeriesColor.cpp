/*
 * Maps any int onto one of ten fixed colours, kept in a static array built on the first call.
 */
#include "chart/SeriesColor.h"

#include <array>

QColor seriesColor(int index)
{
    static const std::array<QColor, 10> palette {QColor(0, 0, 255), QColor(255, 0, 0),
        QColor(0, 128, 128), QColor(255, 255, 0), QColor(0, 128, 0), QColor(128, 0, 0),
        QColor(0, 0, 128), QColor(0, 255, 255), QColor(128, 128, 0), QColor(128, 0, 128)};
    // Adding 10 before the second % makes negative indexes wrap: -3 % 10 is -3, and (-3 + 10) % 10
    // = 7.
    return palette.at(size_t((index % 10 + 10) % 10));
}
