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
// HTML-escaped; only PrintRaw writes markup.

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
    void setOutput(QIODevice* device) { m_out = device; }

    void setUseTrueTypeNames(bool on) { m_trueTypeNames = on; }
    // A style sheet for the document's head (cell fonts, padding); none by default.
    void setStyleSheet(const QString& css) { m_styleSheet = css; }

    void Print(const QString& text) override;
    void PrintLine(const QString& text) override;
    void PrintTab(const QString& text) override;
    void PrintLeft(const QString& text, double x) override;
    void PrintCenter(const QString& text, double x) override;
    void PrintRight(const QString& text, double x) override;
    void PrintRaw(const QString& text) override;
    QString FitText(const QString& text, double width) const override;
    double TextWidth(const QString& text) const override;

    void SetTab(double position, Justify justify, double width = 0, int margin = 0,
        int boxLines = 0, int shade = 0) override;
    void ClearTabs() override;
    void ClearAllTabs() override;
    void SaveTabs(int set) override;
    void RestoreTabs(int set) override;
    void TabJustify(Justify justify) override { m_tabJustify = justify; }
    void ShadeColor(const QColor&) override { }

    void NewLine() override;
    void NewPage() override;
    int LinesLeft() const override;
    double LineHeight() const override { return 1.2 * m_font.size / 72.0; }
    void MoveToLastLine() override { }
    int CurrentPage() const override { return 1; }

    double XPos() const override { return m_x; }
    double YPos() const override { return m_y; }
    void SetXPos(double x) override { m_x = x; }
    void SetYPos(double y) override { m_y = y; }

    double PageWidth() const override;
    double PageHeight() const override;
    void SetMarginTop(double v) override { m_margins[0] = v; }
    void SetMarginBottom(double v) override { m_margins[1] = v; }
    void SetMarginLeft(double v) override { m_margins[2] = v; }
    void SetMarginRight(double v) override { m_margins[3] = v; }
    double MarginTop() const override { return m_margins[0]; }
    double MarginBottom() const override { return m_margins[1]; }
    double MarginLeft() const override { return m_margins[2]; }
    double MarginRight() const override { return m_margins[3]; }
    void SetOrientation(Orientation o) override { m_orientation = o; }
    Orientation GetOrientation() const override { return m_orientation; }

    void SetFont(const QString& name, double size) override;
    void AssignFont(const FontSpec& font) override { m_font = font; }
    FontSpec Font() const override { return m_font; }
    void SetBold(bool on) override { m_font.bold = on; }
    void SetItalic(bool on) override { m_font.italic = on; }
    void SetUnderline(bool on) override { m_font.underline = on; }
    void SetFontName(const QString& name) override { m_font.name = name; }
    void SetFontSize(double size) override { m_font.size = size; }
    void SetFontColor(const QColor& color) override { m_font.color = color; }

    void SetPen(const QColor&, double = 1.0, Qt::PenStyle = Qt::SolidLine) override { }
    void MoveTo(double, double) override { }
    void LineTo(double, double) override { }
    void DrawPicture(const QPicture&, double, double, double, double) override { }

    void Abort() override { m_aborted = true; }
    bool Aborted() const override { return m_aborted; }

    void setPageHeaderEvent(PageEvent event) override { m_header = std::move(event); }
    void setPageFooterEvent(PageEvent event) override { m_footer = std::move(event); }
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

    QString m_title;
    QString m_styleSheet;
    QString m_body;
    QIODevice* m_out = nullptr;
    QByteArray m_pending; // written to m_out in large blocks
    bool m_headWritten = false;
    bool m_bodyOpen = false;
    bool m_ended = false;
    bool m_trueTypeNames = false;
    // Text measures by font, made once: building one per call made the HTML
    // edition of a long report slow.
    const TextMeasure& measure() const;
    mutable std::vector<std::pair<FontSpec, std::unique_ptr<TextMeasure>>> m_measures;
    FontSpec m_font;
    TabStops m_tabs;
    Justify m_tabJustify = Justify::None;
    Line m_line;
    double m_x = 0;
    double m_y = 0;
    std::array<double, 4> m_margins {}; // top, bottom, left, right
    Orientation m_orientation = Orientation::Portrait;
    bool m_aborted = false;
    PageEvent m_header;
    PageEvent m_footer;
};
