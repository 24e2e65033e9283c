#pragma once

#include "output/FontSpec.h"
#include "output/ReportCanvas.h"

#include <QColor>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

// A finished report: pages of drawing operations with final positions in
// inches. Layout is done when the document is recorded; renderers only paint.

struct TextOp {
    QString text;
    double x = 0; // start of the text
    double y = 0; // baseline
    double width = 0; // measured advance
    int font = 0; // index into PageDocument::fonts()
    double blockWidth = 0; // > 0: spread the words across this width
    double right() const { return x + (blockWidth > 0 ? blockWidth : width); }
};

struct LineOp {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QColor color = Qt::black;
    double width = 1.0; // points
    Qt::PenStyle style = Qt::SolidLine;
};

// A tab stop's cell: shade first, then its box lines.
struct CellOp {
    QRectF rect;
    int boxLines = 0;
    QColor shade; // invalid when the cell is not shaded
};

struct PictureOp {
    QPicture picture;
    QRectF rect;
};

using PageOp = std::variant<TextOp, LineOp, CellOp, PictureOp>;

struct Page {
    double width = 8.5;
    double height = 11.0;
    Orientation orientation = Orientation::Portrait;
    std::vector<PageOp> ops;
};

class PageDocument {
public:
    explicit PageDocument(PaperSize paper = PaperSize::Letter);

    PaperSize paperSize() const { return paper_; }
    int pageCount() const { return int(pages_.size()); }
    // Pages are numbered from 1, as the report numbers them.
    const Page& page(int number) const;
    Page& page(int number);
    const std::vector<Page>& pages() const { return pages_; }
    Page& addPage(double width, double height, Orientation orientation);

    int fontIndex(const FontSpec& font);
    const FontSpec& font(int index) const { return fonts_.at(size_t(index)); }
    const std::vector<FontSpec>& fonts() const { return fonts_; }

    // Query helpers for tests and tools.
    const TextOp* findText(int page, const QString& text) const;
    const TextOp* findTextContaining(int page, const QString& part) const;
    QStringList texts(int page) const;
    std::vector<LineOp> lines(int page) const;
    std::vector<CellOp> cells(int page) const;
    std::vector<PictureOp> pictures(int page) const;
    // Texts of a page joined line by line (same baseline), left to right.
    QStringList textLines(int page) const;

private:
    PaperSize paper_;
    std::vector<Page> pages_;
    std::vector<FontSpec> fonts_;
};

// Paper sizes in inches, portrait.
double paperWidth(PaperSize paper);
double paperHeight(PaperSize paper);
