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

    const PageDocument& document() const { return m_doc; }
    PageDocument takeDocument();

    void setPageSink(PageSink sink) { m_sink = std::move(sink); }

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
    void TabJustify(Justify justify) override;
    void ShadeColor(const QColor& color) override;

    void NewLine() override;
    void NewPage() override;
    int LinesLeft() const override;
    double LineHeight() const override;
    void MoveToLastLine() override;
    int CurrentPage() const override { return m_doc.pageCount(); }

    double XPos() const override { return m_x; }
    double YPos() const override { return m_y; }
    void SetXPos(double x) override;
    void SetYPos(double y) override;

    double PageWidth() const override;
    double PageHeight() const override;
    void SetMarginTop(double v) override;
    void SetMarginBottom(double v) override;
    void SetMarginLeft(double v) override;
    void SetMarginRight(double v) override;
    double MarginTop() const override { return m_marginTop; }
    double MarginBottom() const override { return m_marginBottom; }
    double MarginLeft() const override { return m_marginLeft; }
    double MarginRight() const override { return m_marginRight; }
    void SetOrientation(Orientation o) override;
    Orientation GetOrientation() const override { return m_orientation; }

    void SetFont(const QString& name, double size) override;
    void AssignFont(const FontSpec& font) override;
    FontSpec Font() const override { return m_font; }
    void SetBold(bool on) override;
    void SetItalic(bool on) override;
    void SetUnderline(bool on) override;
    void SetFontName(const QString& name) override;
    void SetFontSize(double size) override;
    void SetFontColor(const QColor& color) override;

    void SetPen(
        const QColor& color, double width = 1.0, Qt::PenStyle style = Qt::SolidLine) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void DrawPicture(
        const QPicture& picture, double left, double top, double right, double bottom) override;

    void Abort() override { m_aborted = true; }
    bool Aborted() const override { return m_aborted; }

    void setPageHeaderEvent(PageEvent event) override { m_header = std::move(event); }
    void setPageFooterEvent(PageEvent event) override { m_footer = std::move(event); }
    void beginReport() override;
    void endReport() override;

    const std::vector<TabStop>& tabs() const { return m_tabs.stops(); }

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
    Page& currentPage();

    PageDocument m_doc;
    PaperSize m_paper;
    Orientation m_orientation;
    double m_marginTop = 0, m_marginBottom = 0, m_marginLeft = 0, m_marginRight = 0;
    double m_x = 0, m_y = 0;
    bool m_fresh = true; // nothing drawn and the cursor not moved on this page

    FontSpec m_font;
    int m_fontIndex = 0;
    const TextMeasure* m_measure = nullptr;
    std::vector<std::unique_ptr<TextMeasure>> m_measures; // by font index

    TabStops m_tabs;
    size_t m_nextTab = 0;
    std::optional<TabStop> m_pendingStop;
    Justify m_tabJustify = Justify::None;
    QColor m_shadeColor = Qt::black;

    QColor m_penColor = Qt::black;
    double m_penWidth = 1.0;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    double m_penX = 0, m_penY = 0;

    bool m_aborted = false;
    bool m_begun = false;
    bool m_ended = false;
    PageSink m_sink;
    PageEvent m_header;
    PageEvent m_footer;
};
