#pragma once

#include "output/PageDocument.h"

#include <QString>

// Writes a finished document as a PDF file. Throws RenderError when the file
// cannot be written.
//
// The writer works at 1200 dpi, the resolution the layout is measured at: text
// advances then come out exactly as laid out, and PDF content is vector, so the
// resolution costs nothing in file size.
class PdfRenderer {
public:
    static constexpr int kResolution = 1200;

    static void write(
        const PageDocument& doc, const QString& path, const QString& title = QString());
};
