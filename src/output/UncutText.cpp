/*
 * Prints amounts and identifiers whole by shrinking the canvas font instead of cutting the text.
 * UncutFontSize searches for a size that fits. PrintTabUncut prints at that size and then restores
 * the canvas font.
 */
#include "output/UncutText.h"

#include "output/ReportCanvas.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kEps = 1e-9;
}

double UncutFontSize(ReportCanvas& canvas, const QString& text, double width, double minSize)
{
    const FontSpec font = canvas.Font();
    const double full = canvas.TextWidth(text);
    // The font size is kept when the text fits already, has no width to scale by, or is at or
    // below minSize.
    if (full <= width + kEps || full <= 0 || font.size <= minSize)
        return font.size;
    // Text widths scale almost linearly with the size: start there, then step
    // down while hinting keeps it a little too wide.
    double size = std::max(minSize, std::floor(font.size * width / full * 2) / 2);
    // The first guess scales the size by the width ratio. For example, size 10, full width 100 and
    // room 80 give floor(10*80/100*2)/2 = 8. The loop ends once the text fits or minSize is
    // reached, so it always terminates.
    for (;;) {
        canvas.SetFontSize(size);
        if (canvas.TextWidth(text) <= width + kEps || size <= minSize)
            break;
        size = std::max(minSize, size - 0.5);
    }
    // The search changed the canvas font, so the saved font is put back before returning.
    canvas.AssignFont(font);
    return size;
}

void PrintTabUncut(ReportCanvas& canvas, const QString& text, double width, double minSize)
{
    const FontSpec font = canvas.Font();
    const double size = UncutFontSize(canvas, text, width, minSize);
    // An unchanged size prints directly, without touching the canvas font.
    if (size == font.size) {
        canvas.Print(u'\t' + text);
        return;
    }
    canvas.SetFontSize(size);
    canvas.Print(u'\t' + text);
    canvas.AssignFont(font);
}
