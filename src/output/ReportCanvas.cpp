/*
 * Finds the largest half-point size at which a text fits a width by setting trial sizes on the
 * canvas and measuring them, then puts the caller's font back; printTabUncut prints at that size.
 */
#include "output/ReportCanvas.h"

#include <QStringBuilder>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSizeStep = 0.5;
constexpr double kEps = 1e-9;
} // namespace

double ReportCanvas::uncutSize(const QString& text, double width, double minSize)
{
    const FontSpec font = this->font();
    const double full = textWidth(text);
    if (width <= 0 || full <= width + kEps || font.size <= minSize)
        return font.size;
    const auto fits = [&](double size) {
        setFontSize(size);
        return textWidth(text) <= width + kEps;
    };
    // Widths scale almost linearly with the size: start from that guess, then
    // move in half points to the largest size that fits, as hinting decides.
    double size = std::max(minSize,
        std::min(
            std::floor(font.size * width / full / kSizeStep) * kSizeStep, font.size - kSizeStep));
    // Example: a 10 pt text 2.4 in wide, fitted to 2.0 in, guesses floor(8.33 / 0.5) * 0.5 = 8.0;
    // if 8 fits, 8.5 up to 9.5 are tried, otherwise sizes drop toward minSize.
    if (fits(size)) {
        while (size + kSizeStep < font.size && fits(size + kSizeStep))
            size += kSizeStep;
    } else {
        while (size > minSize) {
            size = std::max(minSize, size - kSizeStep);
            if (fits(size))
                break;
        }
    }
    // fits() left the last trial size set on the canvas.
    assignFont(font);
    return size;
}

void ReportCanvas::printTabUncut(const QString& text, double width, double minSize)
{
    const FontSpec font = this->font();
    const double size = uncutSize(text, width, minSize);
    if (size != font.size)
        setFontSize(size);
    print(QLatin1Char('\t') % text);
    if (size != font.size)
        assignFont(font);
}
