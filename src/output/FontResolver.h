#pragma once

#include "output/FontSpec.h"

#include <QFont>
#include <QString>

// Maps the faces the reports name to installed, metric-compatible ones:
// Arial and MS Sans Serif -> Liberation Sans, Times New Roman -> Liberation
// Serif, Courier New -> Liberation Mono. A face that is neither mapped nor
// installed falls back to Liberation Sans, so a report never depends on the
// fonts of the machine it runs on.
class FontResolver {
public:
    static QString resolveFamily(const QString& requested);
    static bool isInstalled(const QString& family);
    // A QFont for the spec; its point size converts on the device it is used on.
    static QFont toQFont(const FontSpec& spec);
};

#include <QFontMetricsF>

#include <vector>

// Text widths of one font at a fixed resolution, fast enough to lay out a
// thousand pages a second. Latin-1 text is measured from cached glyph advances
// plus a cached correction per character pair (kerning, two-letter ligatures),
// which gives the shaper's own result; other text goes through the shaper.
class TextMeasure {
public:
    TextMeasure(const FontSpec& spec, double dpi);

    double width(QStringView text) const; // in device pixels
    double shapedWidth(QStringView text) const; // always through the shaper
    double ascent() const { return metrics_.ascent(); }
    double descent() const { return metrics_.descent(); }

private:
    double advance(char16_t c) const;
    double pairCorrection(char16_t a, char16_t b) const;

    QFontMetricsF metrics_;
    mutable std::vector<double> advances_; // 256, NaN until measured
    mutable std::vector<double> pairs_; // 65536, allocated on first use
};
