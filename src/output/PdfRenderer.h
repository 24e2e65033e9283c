#pragma once

#include "output/OutputFile.h"
#include "output/PageDocument.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QPdfWriter;
class QPainter;
class Renderer;

// Writes a report as a PDF file, whole or not at all (see OutputFile). Throws
// RenderError naming the file when it cannot be written.
//
// The writer works at 1200 dpi, the resolution the layout is measured at: text
// advances then come out exactly as laid out, and PDF content is vector, so the
// resolution costs nothing in file size.
//
// A long report is written page by page while it is recorded: construct the
// renderer first (an unwritable file is found then), hand it each finished
// page and finish() it; the pages need not be kept.
class PdfRenderer {
public:
    static constexpr int kResolution = 1200;

    // What the document says about itself.
    struct Info {
        QString title;
        bool archival = false; // PDF/A-1b: fonts embedded, metadata in XMP
        QString subject; // the options of the run that made it
    };

    static void write(
        const PageDocument& doc, const QString& path, const QString& title = QString());

    static void write(const PageDocument& doc, const QString& path, const Info& info);
    // The XMP packet of an archival file.
    static QByteArray archivalXmp(const Info& info, const QDateTime& created);

    PdfRenderer(const QString& path, const QString& title);
    PdfRenderer(const QString& path, const Info& info);
    ~PdfRenderer();
    PdfRenderer(const PdfRenderer&) = delete;
    PdfRenderer& operator=(const PdfRenderer&) = delete;

    // doc is the document the page belongs to (its fonts); the same for every page.
    void addPage(const PageDocument& doc, const Page& page);
    int pageCount() const { return pages_; }
    // Completes the file and puts it in place of the target.
    void finish();

private:
    OutputFile file_;
    Info info_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<Renderer> renderer_;
    int pages_ = 0;
};
