#pragma once

#include <QString>

class ReportCanvas;

// Amounts and identifiers are never cut on the page. When such a text is
// wider than the room its column gives it, it prints in a smaller size of the
// same font, shrunk in half points until it fits, but never below minSize
// (below that it prints whole at minSize). The canvas font is the same again
// afterwards.

// The point size at which text fits width in the canvas font (the font's own
// size when it fits already).
double UncutFontSize(ReportCanvas& canvas, const QString& text, double width, double minSize = 5.0);

// TAB + text at the next stop, shrunk to width when needed.
void PrintTabUncut(ReportCanvas& canvas, const QString& text, double width, double minSize = 5.0);
