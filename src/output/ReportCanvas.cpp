#include "output/ReportCanvas.h"

#include <QStringBuilder>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSizeStep = 0.5;
constexpr double kEps = 1e-9;
} // namespace

double ReportCanvas::UncutSize(const QString& text, double width, double minSize)
{
    const FontSpec font = Font();
    const double full = TextWidth(text);
    if (width <= 0 || full <= width + kEps || font.size <= minSize)
        return font.size;
    const auto fits = [&](double size) {
        SetFontSize(size);
        return TextWidth(text) <= width + kEps;
    };
    // Widths scale almost linearly with the size: start from that guess, then
    // move in half points to the largest size that fits, as hinting decides.
    double size = std::max(minSize,
        std::min(
            std::floor(font.size * width / full / kSizeStep) * kSizeStep, font.size - kSizeStep));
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
    AssignFont(font);
    return size;
}

void ReportCanvas::PrintTabUncut(const QString& text, double width, double minSize)
{
    const FontSpec font = Font();
    const double size = UncutSize(text, width, minSize);
    if (size != font.size)
        SetFontSize(size);
    Print(QLatin1Char('\t') % text);
    if (size != font.size)
        AssignFont(font);
}
