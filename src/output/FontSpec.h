#pragma once

#include <QColor>
#include <QString>

// A font as the reports name it: face, point size, colour and style. Faces are
// resolved to installed ones only when text is measured or drawn (FontResolver).
struct FontSpec {
    QString name = QStringLiteral("Arial");
    double size = 10.0; // points
    QColor color = Qt::black;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontSpec& o) const = default;
};
