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
