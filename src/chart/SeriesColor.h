#pragma once

#include <QColor>

// The series colour palette: blue, red, teal, yellow, green, maroon, navy,
// aqua, olive, purple, repeated. Every index wraps onto the ten colours
// (index mod 10, negative indexes too), so callers may number classes freely.
QColor seriesColor(int index);
