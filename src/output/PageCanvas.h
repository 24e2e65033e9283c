#pragma once

#include "output/PageDocument.h"
#include "output/ReportCanvas.h"
#include "output/TabStops.h"

#include "output/FontResolver.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Records a report as a PageDocument, doing all layout itself. Text is
// measured with Qt font metrics at a fixed resolution (1200 dpi), so the
// layout is the same on every machine and every output device.
//
// With a page sink the canvas hands each page over as soon as it is finished
// (the next page started, or the report ended) and then lets its drawing go:
// a long report written to a file needs the memory of one page, not of all.
class PageCanvas : public ReportCanvas {
public:
    static constexpr double kMeasureDpi = 1200.0;
    // Called with the document (its fonts) and a finished page; may throw,
    // which ends the report.
    using PageSink = std::function<void(const PageDocument& doc, const Page& page)>;

    explicit PageCanvas(
        PaperSize paper = PaperSize::Letter, Orientation orientation = Orientation::Portrait);
    ~PageCanvas() override;

    const PageDocument& document() const { return doc_; }
    PageDocument takeDocument();

    void setPageSink(PageSink sink) { sink_ = std::move(sink); }

    void print(const QString& text) override;
    void printLine(const QString& text) override;
    void printTab(const QString& text) override;
    void printLeft(const QString& text, double x) override;
    void printCenter(const QString& text, double x) override;
    void printRight(const QString& text, double x) override;
    void printRaw(const QString& text) override;
    QString fitText(const QString& text, double width) const override;
    double textWidth(const QString& text) const override;

    void setTab(double position, Justify justify, double width = 0, int margin = 0,
        int boxLines = 0, int shade = 0) override;
    void clearTabs() override;
    void clearAllTabs() override;
    void saveTabs(int set) override;
    void restoreTabs(int set) override;
    void tabJustify(Justify justify) override;
    void shadeColor(const QColor& color) override;

    void newLine() override;
    void newPage() override;
    int linesLeft() const override;
    double lineHeight() const override;
    void moveToLastLine() override;
    int currentPage() const override { return doc_.pageCount(); }

    double xPos() const override { return x_; }
    double yPos() const override { return y_; }
    void setXPos(double x) override;
    void setYPos(double y) override;

    double pageWidth() const override;
    double pageHeight() const override;
    void setMarginTop(double v) override;
    void setMarginBottom(double v) override;
    void setMarginLeft(double v) override;
    void setMarginRight(double v) override;
    double marginTop() const override { return marginTop_; }
    double marginBottom() const override { return marginBottom_; }
    double marginLeft() const override { return marginLeft_; }
    double marginRight() const override { return marginRight_; }
    void setOrientation(Orientation o) override;
    Orientation getOrientation() const override { return orientation_; }

    void setFont(const QString& name, double size) override;
    void assignFont(const FontSpec& font) override;
    FontSpec font() const override { return font_; }
    void setBold(bool on) override;
    void setItalic(bool on) override;
    void setUnderline(bool on) override;
    void setFontName(const QString& name) override;
    void setFontSize(double size) override;
    void setFontColor(const QColor& color) override;

    void setPen(
        const QColor& color, double width = 1.0, Qt::PenStyle style = Qt::SolidLine) override;
    void moveTo(double x, double y) override;
    void lineTo(double x, double y) override;
    void drawPicture(
        const QPicture& picture, double left, double top, double right, double bottom) override;

    void abort() override { aborted_ = true; }
    bool aborted() const override { return aborted_; }

    void setPageHeaderEvent(PageEvent event) override { header_ = std::move(event); }
    void setPageFooterEvent(PageEvent event) override { footer_ = std::move(event); }
    void beginReport() override;
    void endReport() override;

    const std::vector<TabStop>& tabs() const { return tabs_.stops(); }

private:
    void checkAbort() const;
    void fontChanged();
    void startPage();
    void handOver();
    void homeCursor();
    void tabToNextStop();
    void placePiece(const QString& piece);
    void addText(const QString& text, double x, double width, double blockWidth = 0);
    void addCell(const TabStop& stop);
    double placeInStop(const TabStop& stop, double textWidth, double* blockWidth) const;
    Page& openPage(); // the page being drawn, made when first drawn on

    PageDocument doc_;
    PaperSize paper_;
    Orientation orientation_;
    double marginTop_ = 0, marginBottom_ = 0, marginLeft_ = 0, marginRight_ = 0;
    double x_ = 0, y_ = 0;
    bool fresh_ = true; // nothing drawn and the cursor not moved on this page

    FontSpec font_;
    int fontIndex_ = 0;
    const TextMeasure* measure_ = nullptr;
    std::vector<std::unique_ptr<TextMeasure>> measures_; // by font index

    TabStops tabs_;
    size_t nextTab_ = 0;
    std::optional<TabStop> pendingStop_;
    Justify tabJustify_ = Justify::None;
    QColor shadeColor_ = Qt::black;

    QColor penColor_ = Qt::black;
    double penWidth_ = 1.0;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    double penX_ = 0, penY_ = 0;

    bool aborted_ = false;
    bool begun_ = false;
    bool ended_ = false;
    PageSink sink_;
    PageEvent header_;
    PageEvent footer_;
};
