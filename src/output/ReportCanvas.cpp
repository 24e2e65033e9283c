#include "output/ReportCanvas.h"

#include <algorithm>

namespace {
constexpr double kSizeStep = 0.5;
constexpr double kEps = 1e-9;
} // namespace

double ReportCanvas::IdentifierSize(const QString& text, double width)
{
    const FontSpec font = Font();
    double size = font.size;
    if (width <= 0 || TextWidth(text) <= width + kEps)
        return size;
    while (size > kSmallestIdentifierSize) {
        size = std::max(kSmallestIdentifierSize, size - kSizeStep);
        SetFontSize(size);
        if (TextWidth(text) <= width + kEps)
            break;
    }
    SetFontSize(font.size);
    return size;
}

void ReportCanvas::PrintIdentifier(const QString& text, double width)
{
    const double size = Font().size;
    const double fitted = IdentifierSize(text, width);
    if (fitted == size) {
        Print(u'\t' + text);
        return;
    }
    SetFontSize(fitted);
    Print(u'\t' + text);
    SetFontSize(size);
}
