#pragma once

#include "output/PageDocument.h"

#include <QImage>
#include <QString>
#include <QStringList>

// Pages as pictures: one image per page, white paper.
class PngRenderer {
public:
    static QImage renderPage(const PageDocument& doc, int number, double dpi);
    // Writes page-001.png, page-002.png ... into dir (created when missing) and
    // returns the file paths. Throws RenderError when a file cannot be written.
    static QStringList write(const PageDocument& doc, const QString& dir, double dpi = 150);
};
