#pragma once

#include "output/FontResolver.h"
#include "output/ReportCanvas.h"
#include "output/TabStops.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The HTML edition of a report: the same calls as on paper, written as an
// HTML document. A line printed through tab stops becomes a one-row table
// (cell widths at 96 pixels an inch, border 1 when a stop has box lines),
// other text a one-cell table; fonts become font, b, i and u tags, Courier a
// pre block. Lines and pictures write nothing and pages never break. Text is
// HTML-escaped; only printRaw writes markup.

class HtmlCanvas : public ReportCanvas {
public:
    explicit HtmlCanvas(QString title = {});

    // The document, complete once endReport() has run (not kept when it is
    // written to an output device).
    QString html() const;
    // Writes html() to path, whole or not at all; false with a message on failure.
    bool writeFile(const QString& path, QString* error = nullptr) const;
    // Writes the document to device as it is printed, in UTF-8, instead of
    // keeping it: set before anything is printed; complete once endReport()
    // has run. A failed write throws RenderError.
    void setOutput(QIODevice* device) { out_ = device; }

    void setUseTrueTypeNames(bool on) { trueTypeNames_ = on; }
    // A style sheet for the document's head (cell fonts, padding); none by default.
    void setStyleSheet(const QString& css) { styleSheet_ = css; }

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
    void tabJustify(Justify justify) override { tabJustify_ = justify; }
    void shadeColor(const QColor&) override { }

    void newLine() override;
    void newPage() override;
    int linesLeft() const override;
    double lineHeight() const override { return 1.2 * font_.size / 72.0; }
    void moveToLastLine() override { }
    int currentPage() const override { return 1; }

    double xPos() const override { return x_; }
    double yPos() const override { return y_; }
    void setXPos(double x) override { x_ = x; }
    void setYPos(double y) override { y_ = y; }

    double pageWidth() const override;
    double pageHeight() const override;
    void setMarginTop(double v) override { margins_[0] = v; }
    void setMarginBottom(double v) override { margins_[1] = v; }
    void setMarginLeft(double v) override { margins_[2] = v; }
    void setMarginRight(double v) override { margins_[3] = v; }
    double marginTop() const override { return margins_[0]; }
    double marginBottom() const override { return margins_[1]; }
    double marginLeft() const override { return margins_[2]; }
    double marginRight() const override { return margins_[3]; }
    void setOrientation(Orientation o) override { orientation_ = o; }
    Orientation getOrientation() const override { return orientation_; }

    void setFont(const QString& name, double size) override;
    void assignFont(const FontSpec& font) override { font_ = font; }
    FontSpec font() const override { return font_; }
    void setBold(bool on) override { font_.bold = on; }
    void setItalic(bool on) override { font_.italic = on; }
    void setUnderline(bool on) override { font_.underline = on; }
    void setFontName(const QString& name) override { font_.name = name; }
    void setFontSize(double size) override { font_.size = size; }
    void setFontColor(const QColor& color) override { font_.color = color; }

    void setPen(const QColor&, double = 1.0, Qt::PenStyle = Qt::SolidLine) override { }
    void moveTo(double, double) override { }
    void lineTo(double, double) override { }
    void drawPicture(const QPicture&, double, double, double, double) override { }

    void abort() override { aborted_ = true; }
    bool aborted() const override { return aborted_; }

    void setPageHeaderEvent(PageEvent event) override { header_ = std::move(event); }
    void setPageFooterEvent(PageEvent event) override { footer_ = std::move(event); }
    void beginReport() override;
    void endReport() override;

    // The font tag size (1..7) for a point size.
    static int fontTagSize(double points);

private:
    // The text of the line being printed: before the first TAB, then one
    // cell for each stop reached.
    struct Line {
        QString lead;
        std::vector<QString> cells;
        bool tabbed = false;
        Justify align = Justify::Left;
        bool empty() const { return !tabbed && lead.isEmpty(); }
    };

    void checkAbort() const;
    void placePiece(const QString& markup);
    QString styled(const QString& text) const;
    void flushLine();
    QString tabRow() const;
    Justify cellJustify(const TabStop& stop) const;
    void write(const QString& markup);
    void append(const QString& text);
    void flushOutput();
    QString head() const;

    QString title_;
    QString styleSheet_;
    QString body_;
    QIODevice* out_ = nullptr;
    QByteArray pending_; // written to out_ in large blocks
    bool headWritten_ = false;
    bool bodyOpen_ = false;
    bool ended_ = false;
    bool trueTypeNames_ = false;
    // Text measures by font, made once: building one per call made the HTML
    // edition of a long report slow.
    const TextMeasure& measure() const;
    mutable std::vector<std::pair<FontSpec, std::unique_ptr<TextMeasure>>> measures_;
    FontSpec font_;
    TabStops tabs_;
    Justify tabJustify_ = Justify::None;
    Line line_;
    double x_ = 0;
    double y_ = 0;
    std::array<double, 4> margins_ {}; // top, bottom, left, right
    Orientation orientation_ = Orientation::Portrait;
    bool aborted_ = false;
    PageEvent header_;
    PageEvent footer_;
};
