#include "output/PageCanvas.h"

#include "output/FontResolver.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr double kEps = 1e-9;

QColor blend(const QColor& color, int percent)
{
    const double f = std::clamp(percent, 0, 100) / 100.0;
    auto mix = [f](int c) { return int(std::lround(255 + (c - 255) * f)); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

} // namespace

PageCanvas::PageCanvas(PaperSize paper, Orientation orientation)
    : m_doc(paper)
    , m_paper(paper)
    , m_orientation(orientation)
{
    fontChanged();
    startPage();
}

PageCanvas::~PageCanvas() = default;

PageDocument PageCanvas::takeDocument()
{
    return std::move(m_doc);
}

void PageCanvas::checkAbort() const
{
    if (m_aborted)
        throw ReportAborted {};
}

Page& PageCanvas::currentPage()
{
    return m_doc.page(m_doc.pageCount());
}

void PageCanvas::fontChanged()
{
    m_fontIndex = m_doc.fontIndex(m_font);
    if (m_measures.size() <= size_t(m_fontIndex))
        m_measures.resize(size_t(m_fontIndex) + 1);
    auto& measure = m_measures[size_t(m_fontIndex)];
    if (!measure)
        measure = std::make_unique<TextMeasure>(m_font, kMeasureDpi);
    m_measure = measure.get();
    if (m_fresh)
        homeCursor();
}

void PageCanvas::homeCursor()
{
    m_x = m_marginLeft;
    m_y = m_marginTop + LineHeight();
}

void PageCanvas::handOver()
{
    if (!m_sink || m_doc.pageCount() == 0)
        return;
    Page& page = currentPage();
    m_sink(m_doc, page);
    // The page stays counted; its drawing is gone.
    std::vector<PageOp>().swap(page.ops);
}

void PageCanvas::startPage()
{
    handOver();
    m_doc.addPage(PageWidth(), PageHeight(), m_orientation);
    m_fresh = true;
    m_nextTab = 0;
    m_pendingStop.reset();
    homeCursor();
}

void PageCanvas::beginReport()
{
    if (m_begun)
        return;
    m_begun = true;
    fireEvent(m_header);
}

void PageCanvas::endReport()
{
    checkAbort();
    if (m_ended)
        return;
    fireEvent(m_footer);
    checkAbort();
    m_ended = true;
    handOver();
}

// ---- text -----------------------------------------------------------------

double PageCanvas::TextWidth(const QString& text) const
{
    return m_measure->width(text) / kMeasureDpi;
}

QString PageCanvas::FitText(const QString& text, double width) const
{
    if (TextWidth(text) <= width + kEps)
        return text;
    // Widths grow with the prefix length: find the longest prefix that fits.
    qsizetype lo = 0, hi = text.size() - 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (TextWidth(text.left(mid)) <= width + kEps)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

void PageCanvas::addText(const QString& text, double x, double width, double blockWidth)
{
    m_fresh = false;
    if (text.isEmpty())
        return;
    TextOp op;
    op.text = text;
    op.x = x;
    op.y = m_y;
    op.width = width;
    op.font = m_fontIndex;
    op.blockWidth = blockWidth;
    currentPage().ops.emplace_back(std::move(op));
}

void PageCanvas::addCell(const TabStop& stop)
{
    if (stop.width <= 0 || (stop.boxLines == 0 && stop.shade <= 0))
        return;
    const double ascent = m_measure->ascent() / kMeasureDpi;
    const double descent = m_measure->descent() / kMeasureDpi;
    const double lead = (LineHeight() - ascent - descent) / 2;
    const double bottom = m_y + descent + lead;
    CellOp cell;
    cell.rect = QRectF(stop.position, bottom - LineHeight(), stop.width, LineHeight());
    cell.boxLines = stop.boxLines & BoxAll;
    if (stop.shade > 0)
        cell.shade = blend(m_shadeColor, stop.shade);
    currentPage().ops.emplace_back(cell);
    m_fresh = false;
}

double PageCanvas::placeInStop(const TabStop& stop, double textWidth, double* blockWidth) const
{
    const Justify j = m_tabJustify != Justify::None ? m_tabJustify : stop.justify;
    const double p = stop.position, w = stop.width, m = stop.margin;
    *blockWidth = 0;
    if (w <= 0) {
        // A stop without width aligns on its position.
        if (j == Justify::Center)
            return p - textWidth / 2;
        if (j == Justify::Right)
            return p - textWidth;
        return p;
    }
    switch (j) {
    case Justify::Center:
        return p + w / 2 - textWidth / 2;
    case Justify::Right:
        return p + w - m - textWidth;
    case Justify::Block:
        *blockWidth = std::max(0.0, w - 2 * m);
        return p + m;
    case Justify::Left:
    case Justify::None:
        break;
    }
    return p + m;
}

void PageCanvas::tabToNextStop()
{
    m_pendingStop.reset();
    if (m_nextTab >= m_tabs.size())
        return; // no stop left: the piece continues at XPos
    m_pendingStop = m_tabs[m_nextTab++];
    addCell(*m_pendingStop);
    m_x = m_pendingStop->position;
}

void PageCanvas::placePiece(const QString& piece)
{
    const double width = TextWidth(piece);
    if (!m_pendingStop) {
        addText(piece, m_x, width);
        m_x += width;
        return;
    }
    double blockWidth = 0;
    const double x = placeInStop(*m_pendingStop, width, &blockWidth);
    m_pendingStop.reset();
    // A single word cannot be spread; it sits at the left of the block.
    if (blockWidth > 0 && !piece.trimmed().contains(QLatin1Char(' ')))
        blockWidth = 0;
    addText(piece, x, width, blockWidth);
    m_x = x + (blockWidth > 0 ? blockWidth : width);
}

void PageCanvas::Print(const QString& text)
{
    checkAbort();
    // The pieces between tabs, without a list of copies: a row prints many.
    for (qsizetype start = 0;;) {
        const qsizetype tab = text.indexOf(u'\t', start);
        const qsizetype end = tab < 0 ? text.size() : tab;
        if (end > start || m_pendingStop)
            placePiece(start == 0 && end == text.size() ? text : text.sliced(start, end - start));
        if (tab < 0)
            break;
        tabToNextStop();
        start = tab + 1;
    }
}

void PageCanvas::PrintLine(const QString& text)
{
    Print(text);
    NewLine();
}

void PageCanvas::PrintTab(const QString& text)
{
    checkAbort();
    tabToNextStop();
    if (m_pendingStop && m_pendingStop->width > 0)
        placePiece(FitText(text, m_pendingStop->width - 2 * m_pendingStop->margin));
    else
        placePiece(text);
}

void PageCanvas::PrintLeft(const QString& text, double x)
{
    checkAbort();
    const double w = TextWidth(text);
    addText(text, x, w);
    m_x = x + w;
}

void PageCanvas::PrintCenter(const QString& text, double x)
{
    checkAbort();
    const double w = TextWidth(text);
    addText(text, x - w / 2, w);
    m_x = x + w / 2;
}

void PageCanvas::PrintRight(const QString& text, double x)
{
    checkAbort();
    const double w = TextWidth(text);
    addText(text, x - w, w);
    m_x = x;
}

void PageCanvas::PrintRaw(const QString&)
{
    checkAbort();
}

// ---- tab stops ------------------------------------------------------------

void PageCanvas::SetTab(
    double position, Justify justify, double width, int margin, int boxLines, int shade)
{
    m_tabs.add(position, justify, width, margin, boxLines, shade, m_marginLeft);
}

void PageCanvas::ClearTabs()
{
    m_tabs.clear();
    m_nextTab = 0;
    m_pendingStop.reset();
}

void PageCanvas::ClearAllTabs()
{
    ClearTabs();
    m_tabs.clearAll();
}

void PageCanvas::SaveTabs(int set)
{
    m_tabs.save(set);
}

void PageCanvas::RestoreTabs(int set)
{
    m_tabs.restore(set);
    m_nextTab = 0;
    m_pendingStop.reset();
}

void PageCanvas::TabJustify(Justify justify)
{
    m_tabJustify = justify;
}
void PageCanvas::ShadeColor(const QColor& color)
{
    m_shadeColor = color;
}

// ---- lines and pages ------------------------------------------------------

double PageCanvas::LineHeight() const
{
    return 1.2 * m_font.size / 72.0;
}

void PageCanvas::NewLine()
{
    checkAbort();
    m_x = m_marginLeft;
    m_y += LineHeight();
    m_nextTab = 0;
    m_pendingStop.reset();
    m_fresh = false;
}

void PageCanvas::NewPage()
{
    checkAbort();
    fireEvent(m_footer);
    checkAbort();
    startPage();
    fireEvent(m_header);
}

int PageCanvas::LinesLeft() const
{
    const double bottom = PageHeight() - m_marginBottom;
    if (m_y > bottom + kEps)
        return 0;
    return int(std::trunc((bottom - m_y) / LineHeight() + kEps)) + 1;
}

void PageCanvas::MoveToLastLine()
{
    checkAbort();
    const int left = LinesLeft();
    if (left > 1)
        m_y += (left - 1) * LineHeight();
    m_x = m_marginLeft;
    m_nextTab = 0;
    m_pendingStop.reset();
    m_fresh = false;
}

void PageCanvas::SetXPos(double x)
{
    checkAbort();
    m_x = x;
    m_pendingStop.reset();
}

void PageCanvas::SetYPos(double y)
{
    checkAbort();
    m_y = y;
    m_fresh = false;
}

// ---- paper and margins ----------------------------------------------------

double PageCanvas::PageWidth() const
{
    return m_orientation == Orientation::Portrait ? paperWidth(m_paper) : paperHeight(m_paper);
}

double PageCanvas::PageHeight() const
{
    return m_orientation == Orientation::Portrait ? paperHeight(m_paper) : paperWidth(m_paper);
}

void PageCanvas::SetMarginTop(double v)
{
    m_marginTop = v;
    if (m_fresh)
        homeCursor();
}

void PageCanvas::SetMarginBottom(double v)
{
    m_marginBottom = v;
}

void PageCanvas::SetMarginLeft(double v)
{
    m_marginLeft = v;
    if (m_fresh)
        homeCursor();
}

void PageCanvas::SetMarginRight(double v)
{
    m_marginRight = v;
}

void PageCanvas::SetOrientation(Orientation o)
{
    // Applies to the current page while it is still blank, else from the next.
    m_orientation = o;
    if (m_fresh) {
        Page& p = currentPage();
        p.width = PageWidth();
        p.height = PageHeight();
        p.orientation = o;
    }
}

// ---- fonts ----------------------------------------------------------------

void PageCanvas::SetFont(const QString& name, double size)
{
    FontSpec f;
    f.name = name;
    f.size = size > 0 ? size : m_font.size;
    m_font = f;
    fontChanged();
}

void PageCanvas::AssignFont(const FontSpec& font)
{
    m_font = font;
    if (m_font.size <= 0)
        m_font.size = 10.0;
    if (!m_font.color.isValid())
        m_font.color = Qt::black;
    fontChanged();
}

void PageCanvas::SetBold(bool on)
{
    m_font.bold = on;
    fontChanged();
}

void PageCanvas::SetItalic(bool on)
{
    m_font.italic = on;
    fontChanged();
}

void PageCanvas::SetUnderline(bool on)
{
    m_font.underline = on;
    fontChanged();
}

void PageCanvas::SetFontName(const QString& name)
{
    m_font.name = name;
    fontChanged();
}

void PageCanvas::SetFontSize(double size)
{
    if (size > 0)
        m_font.size = size;
    fontChanged();
}

void PageCanvas::SetFontColor(const QColor& color)
{
    m_font.color = color.isValid() ? color : QColor(Qt::black);
    fontChanged();
}

// ---- graphics -------------------------------------------------------------

void PageCanvas::SetPen(const QColor& color, double width, Qt::PenStyle style)
{
    m_penColor = color.isValid() ? color : QColor(Qt::black);
    m_penWidth = width > 0 ? width : 1.0;
    m_penStyle = style;
}

void PageCanvas::MoveTo(double x, double y)
{
    checkAbort();
    m_penX = x;
    m_penY = y;
}

void PageCanvas::LineTo(double x, double y)
{
    checkAbort();
    currentPage().ops.emplace_back(
        LineOp {m_penX, m_penY, x, y, m_penColor, m_penWidth, m_penStyle});
    m_penX = x;
    m_penY = y;
    m_fresh = false;
}

void PageCanvas::DrawPicture(
    const QPicture& picture, double left, double top, double right, double bottom)
{
    checkAbort();
    if (picture.isNull() || picture.boundingRect().isEmpty())
        throw std::invalid_argument("The picture cannot be drawn: it is empty.");
    const QRectF rect = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    if (rect.isEmpty())
        throw std::invalid_argument("The picture cannot be drawn: its rectangle is empty.");
    currentPage().ops.emplace_back(PictureOp {picture, rect});
    m_fresh = false;
}
