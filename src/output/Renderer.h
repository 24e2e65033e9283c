#pragma once

#include "output/PageDocument.h"

#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

class QPainter;

// A failure to write or print a finished document (file, directory, printer).
class RenderError : public std::runtime_error {
public:
    explicit RenderError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromStdString(what()); }
};

// Paints the recorded pages of a document with a QPainter. The painter's device
// must report its resolution (logicalDpiX/Y), which converts inches and points.
class Renderer {
public:
    explicit Renderer(const PageDocument& doc);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Paints page `number` (from 1) with its top-left corner at the painter's origin.
    void paintPage(QPainter& painter, int number, double dpi);
    // The same for a page of the document handed over while it is recorded.
    void paintPage(QPainter& painter, const Page& page, double dpi);

    // On a PDF device each string is shaped once and painted as a glyph run,
    // which writes what drawText() writes; off, every string goes through
    // drawText() (to compare the two).
    void setGlyphRunCache(bool on) { glyphRunCache_ = on; }

private:
    void paintText(QPainter& painter, const TextOp& op, double dpi);
    void paintCell(QPainter& painter, const CellOp& op, double dpi);
    void paintLine(QPainter& painter, const LineOp& op, double dpi);
    void paintPicture(QPainter& painter, const PictureOp& op, double dpi);
    void useFont(QPainter& painter, int index);
    void drawString(QPainter& painter, const QPointF& baseline, const QString& text);
    void flushGlyphs(QPainter& painter);

    class GlyphRuns;

    const PageDocument& doc_;
    std::vector<QFont> fonts_;
    std::vector<std::unique_ptr<GlyphRuns>> runs_; // by font index, PDF only
    const QPaintDevice* runDevice_ = nullptr;
    Qt::LayoutDirection runDirection_ = Qt::LayoutDirectionAuto;
    bool glyphRunCache_ = true;
    QRawFont batchFont_; // of the glyphs not yet painted
    std::vector<quint32> batchGlyphs_;
    std::vector<QPointF> batchPositions_;
    int currentFont_ = -1;
    QColor currentColor_;
};
