/*
 * Lays report calls out as drawing operations in a PageDocument. Text, cell boxes and shading,
 * lines and pictures become ops on the open page, placed in inches from the x_/y_ cursor. Each
 * font is registered with the document and gets a TextMeasure cached by its font index. On each
 * line TABs take the stops in order, and the piece after a TAB is placed inside the stop it took.
 * A new page fires the footer event, hands the finished page to the sink (which drops its ops),
 * adds a page and fires the header; fresh_ marks a page with nothing drawn yet, so margin, font
 * and orientation changes can still move its cursor or resize it.
 */
#include "output/PageCanvas.h"

#include "output/FontResolver.h"

#include <cmath>
#include <stdexcept>

namespace {

// Tolerance for floating-point comparisons of widths and positions.
constexpr double kEps = 1e-9;

// Mixes the colour with white: 0 % gives white and 100 % the colour itself. For a red of 200 at 50
// %, 255 + (200 − 255) × 0.5 = 227.5, which rounds to 228.
QColor blend(const QColor& color, int percent)
{
    const double f = std::clamp(percent, 0, 100) / 100.0;
    auto mix = [f](int c) { return int(std::lround(255 + (c - 255) * f)); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

} // namespace

PageCanvas::PageCanvas(PaperSize paper, Orientation orientation)
    : doc_(paper)
    , paper_(paper)
    , orientation_(orientation)
{
    // The default font is registered before the first page exists; handOver in startPage does
    // nothing while the page count is zero.
    fontChanged();
    startPage();
}

PageCanvas::~PageCanvas() = default;

PageDocument PageCanvas::takeDocument()
{
    return std::move(doc_);
}

void PageCanvas::checkAbort() const
{
    if (aborted_)
        throw ReportAborted {};
}

Page& PageCanvas::openPage()
{
    return doc_.page(doc_.pageCount());
}

void PageCanvas::fontChanged()
{
    fontIndex_ = doc_.fontIndex(font_);
    // The cache grows to cover the index, and a measure is built only once for each index.
    // measure_ points into the heap object, so it survives resizing.
    if (measures_.size() <= size_t(fontIndex_))
        measures_.resize(size_t(fontIndex_) + 1);
    auto& measure = measures_[size_t(fontIndex_)];
    if (!measure)
        measure = std::make_unique<TextMeasure>(font_, kMeasureDpi);
    measure_ = measure.get();
    // On a blank page the first baseline follows the new line height.
    if (fresh_)
        homeCursor();
}

void PageCanvas::homeCursor()
{
    x_ = marginLeft_;
    // With a 0.5 in top margin and a 10 pt font, y is 0.5 + 0.1667 = 0.6667 in.
    y_ = marginTop_ + lineHeight();
}

void PageCanvas::handOver()
{
    // Without a sink, every page keeps its ops in the document.
    if (!sink_ || doc_.pageCount() == 0)
        return;
    Page& page = openPage();
    sink_(doc_, page);
    // The page stays counted; its drawing is gone.
    std::vector<PageOp>().swap(page.ops);
}

void PageCanvas::startPage()
{
    handOver();
    doc_.addPage(pageWidth(), pageHeight(), orientation_);
    fresh_ = true;
    // Tab state is reset so the first TAB on the new page takes the first stop.
    nextTab_ = 0;
    pendingStop_.reset();
    homeCursor();
}

void PageCanvas::beginReport()
{
    // begun_ makes sure the header fires only once.
    if (begun_)
        return;
    begun_ = true;
    fireEvent(header_);
}

void PageCanvas::endReport()
{
    checkAbort();
    if (ended_)
        return;
    fireEvent(footer_);
    // A second check catches an abort raised inside the footer. The last page is handed over only
    // here.
    checkAbort();
    ended_ = true;
    handOver();
}

// ---- text -----------------------------------------------------------------

double PageCanvas::textWidth(const QString& text) const
{
    return measure_->width(text) / kMeasureDpi;
}

QString PageCanvas::fitText(const QString& text, double width) const
{
    if (textWidth(text) <= width + kEps)
        return text;
    // Widths grow with the prefix length: find the longest prefix that fits.
    qsizetype lo = 0, hi = text.size() - 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (textWidth(text.left(mid)) <= width + kEps)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

void PageCanvas::addText(const QString& text, double x, double width, double blockWidth)
{
    // Even empty text clears fresh_, although no op is added for it.
    fresh_ = false;
    if (text.isEmpty())
        return;
    TextOp op;
    op.text = text;
    op.x = x;
    op.y = y_;
    op.width = width;
    op.font = fontIndex_;
    op.blockWidth = blockWidth;
    openPage().ops.emplace_back(std::move(op));
}

void PageCanvas::addCell(const TabStop& stop)
{
    // Only a stop with width and either box lines or shade draws a cell.
    if (stop.width <= 0 || (stop.boxLines == 0 && stop.shade <= 0))
        return;
    const double ascent = measure_->ascent() / kMeasureDpi;
    const double descent = measure_->descent() / kMeasureDpi;
    const double lead = (lineHeight() - ascent - descent) / 2;
    // The cell is one line high, and its bottom sits below the baseline by the descent plus half
    // the leftover leading.
    const double bottom = y_ + descent + lead;
    CellOp cell;
    cell.rect = QRectF(stop.position, bottom - lineHeight(), stop.width, lineHeight());
    cell.boxLines = stop.boxLines & BoxAll;
    if (stop.shade > 0)
        cell.shade = blend(shadeColor_, stop.shade);
    openPage().ops.emplace_back(cell);
    fresh_ = false;
}

double PageCanvas::placeInStop(const TabStop& stop, double textWidth, double* blockWidth) const
{
    // A canvas-wide tabJustify overrides the stop's own justification.
    const Justify j = tabJustify_ != Justify::None ? tabJustify_ : stop.justify;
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
    // Centring ignores the margin, while Right and Left keep it. A stop at 2.0 in, 1.0 in wide
    // with a 0.05 in margin, puts 0.4 in of right-justified text at 2.55 in. Block reports the
    // width inside both margins.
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
    pendingStop_.reset();
    // Stops are taken in order; the walk restarts at newLine, at a new page and whenever the stops
    // change.
    if (nextTab_ >= tabs_.size())
        return; // no stop left: the piece continues at xPos
    pendingStop_ = tabs_[nextTab_++];
    // The cell is drawn when the TAB is reached, even if no text follows it.
    addCell(*pendingStop_);
    x_ = pendingStop_->position;
}

void PageCanvas::placePiece(const QString& piece)
{
    const double width = textWidth(piece);
    if (!pendingStop_) {
        addText(piece, x_, width);
        x_ += width;
        return;
    }
    double blockWidth = 0;
    const double x = placeInStop(*pendingStop_, width, &blockWidth);
    // Only the first piece after a TAB is aligned in the stop; later text flows on from x_.
    pendingStop_.reset();
    // A single word cannot be spread; it sits at the left of the block.
    if (blockWidth > 0 && !piece.trimmed().contains(QLatin1Char(' ')))
        blockWidth = 0;
    addText(piece, x, width, blockWidth);
    // x_ moves to the end of the spread block, or of the text when it is not spread.
    x_ = x + (blockWidth > 0 ? blockWidth : width);
}

void PageCanvas::print(const QString& text)
{
    checkAbort();
    // The pieces between tabs, without a list of copies: a row prints many.
    for (qsizetype start = 0;;) {
        const qsizetype tab = text.indexOf(u'\t', start);
        const qsizetype end = tab < 0 ? text.size() : tab;
        // An empty piece after a TAB is still placed, so the stop is used up and x_ moves to where
        // the stop aligns; when there are no TABs at all, the string is passed without a copy.
        if (end > start || pendingStop_)
            placePiece(start == 0 && end == text.size() ? text : text.sliced(start, end - start));
        if (tab < 0)
            break;
        tabToNextStop();
        start = tab + 1;
    }
}

void PageCanvas::printLine(const QString& text)
{
    print(text);
    newLine();
}

void PageCanvas::printTab(const QString& text)
{
    checkAbort();
    tabToNextStop();
    // The text is trimmed to the stop's width inside both margins; past the last stop it prints at
    // xPos, untrimmed.
    if (pendingStop_ && pendingStop_->width > 0)
        placePiece(fitText(text, pendingStop_->width - 2 * pendingStop_->margin));
    else
        placePiece(text);
}

void PageCanvas::printLeft(const QString& text, double x)
{
    checkAbort();
    // The print-at-position calls ignore tab stops and leave a pending stop for the next piece.
    const double w = textWidth(text);
    addText(text, x, w);
    x_ = x + w;
}

void PageCanvas::printCenter(const QString& text, double x)
{
    checkAbort();
    const double w = textWidth(text);
    addText(text, x - w / 2, w);
    x_ = x + w / 2;
}

void PageCanvas::printRight(const QString& text, double x)
{
    checkAbort();
    const double w = textWidth(text);
    addText(text, x - w, w);
    x_ = x;
}

void PageCanvas::printRaw(const QString&)
{
    // Paper has no markup, so raw text is dropped; only the abort check runs.
    checkAbort();
}

// ---- tab stops ------------------------------------------------------------

void PageCanvas::setTab(
    double position, Justify justify, double width, int margin, int boxLines, int shade)
{
    tabs_.add(position, justify, width, margin, boxLines, shade, marginLeft_);
}

void PageCanvas::clearTabs()
{
    tabs_.clear();
    // Resetting the walk keeps nextTab_ from pointing past a shorter set of stops.
    nextTab_ = 0;
    pendingStop_.reset();
}

void PageCanvas::clearAllTabs()
{
    clearTabs();
    tabs_.clearAll();
}

void PageCanvas::saveTabs(int set)
{
    tabs_.save(set);
}

void PageCanvas::restoreTabs(int set)
{
    tabs_.restore(set);
    // After a restore, the next TAB takes the first stop again.
    nextTab_ = 0;
    pendingStop_.reset();
}

void PageCanvas::tabJustify(Justify justify)
{
    tabJustify_ = justify;
}
void PageCanvas::shadeColor(const QColor& color)
{
    shadeColor_ = color;
}

// ---- lines and pages ------------------------------------------------------

double PageCanvas::lineHeight() const
{
    // A 10 pt font gives 1.2 × 10 / 72 = 0.1667 in.
    return 1.2 * font_.size / 72.0;
}

void PageCanvas::newLine()
{
    checkAbort();
    x_ = marginLeft_;
    // No page breaks here; callers check linesLeft first.
    y_ += lineHeight();
    nextTab_ = 0;
    pendingStop_.reset();
    fresh_ = false;
}

void PageCanvas::newPage()
{
    checkAbort();
    fireEvent(footer_);
    // An abort raised in the footer stops the report before a new page is added. The header then
    // prints on the new page.
    checkAbort();
    startPage();
    fireEvent(header_);
}

int PageCanvas::linesLeft() const
{
    const double bottom = pageHeight() - marginBottom_;
    // The current line is counted. On an 11 in page with a 0.5 in bottom margin, y at 10.0 in and
    // 10 pt lines: 0.5 / 0.1667 = 3, plus 1 gives 4 lines. Below the bottom the answer is 0.
    if (y_ > bottom + kEps)
        return 0;
    return int(std::trunc((bottom - y_) / lineHeight() + kEps)) + 1;
}

void PageCanvas::moveToLastLine()
{
    checkAbort();
    const int left = linesLeft();
    // Moves down to the last line that fits; with one line left or none, y stays where it is.
    if (left > 1)
        y_ += (left - 1) * lineHeight();
    x_ = marginLeft_;
    nextTab_ = 0;
    pendingStop_.reset();
    fresh_ = false;
}

void PageCanvas::setXPos(double x)
{
    checkAbort();
    x_ = x;
    // Dropping the pending stop makes the next piece print at the new x.
    pendingStop_.reset();
}

void PageCanvas::setYPos(double y)
{
    checkAbort();
    y_ = y;
    // After an explicit y, margin and font changes no longer move the cursor.
    fresh_ = false;
}

// ---- paper and margins ----------------------------------------------------

double PageCanvas::pageWidth() const
{
    return orientation_ == Orientation::Portrait ? paperWidth(paper_) : paperHeight(paper_);
}

double PageCanvas::pageHeight() const
{
    return orientation_ == Orientation::Portrait ? paperHeight(paper_) : paperWidth(paper_);
}

void PageCanvas::setMarginTop(double v)
{
    marginTop_ = v;
    // While the page is blank, the cursor follows the new margin.
    if (fresh_)
        homeCursor();
}

void PageCanvas::setMarginBottom(double v)
{
    // The bottom margin matters only to linesLeft.
    marginBottom_ = v;
}

void PageCanvas::setMarginLeft(double v)
{
    marginLeft_ = v;
    if (fresh_)
        homeCursor();
}

void PageCanvas::setMarginRight(double v)
{
    marginRight_ = v;
}

void PageCanvas::setOrientation(Orientation o)
{
    // Applies to the current page while it is still blank, else from the next.
    orientation_ = o;
    if (fresh_) {
        Page& p = openPage();
        p.width = pageWidth();
        p.height = pageHeight();
        p.orientation = o;
    }
}

// ---- fonts ----------------------------------------------------------------

void PageCanvas::setFont(const QString& name, double size)
{
    FontSpec f;
    f.name = name;
    // Style flags and colour return to the FontSpec defaults; a size of zero or less keeps the
    // current size.
    f.size = size > 0 ? size : font_.size;
    font_ = f;
    fontChanged();
}

void PageCanvas::assignFont(const FontSpec& font)
{
    font_ = font;
    // A missing size becomes 10 pt and a missing colour black.
    if (font_.size <= 0)
        font_.size = 10.0;
    if (!font_.color.isValid())
        font_.color = Qt::black;
    fontChanged();
}

void PageCanvas::setBold(bool on)
{
    font_.bold = on;
    fontChanged();
}

void PageCanvas::setItalic(bool on)
{
    font_.italic = on;
    fontChanged();
}

void PageCanvas::setUnderline(bool on)
{
    font_.underline = on;
    fontChanged();
}

void PageCanvas::setFontName(const QString& name)
{
    font_.name = name;
    fontChanged();
}

void PageCanvas::setFontSize(double size)
{
    // A size of zero or less is ignored, but the font is still registered again.
    if (size > 0)
        font_.size = size;
    fontChanged();
}

void PageCanvas::setFontColor(const QColor& color)
{
    font_.color = color.isValid() ? color : QColor(Qt::black);
    fontChanged();
}

// ---- graphics -------------------------------------------------------------

void PageCanvas::setPen(const QColor& color, double width, Qt::PenStyle style)
{
    // An invalid colour falls back to black and a width of zero or less to 1.
    penColor_ = color.isValid() ? color : QColor(Qt::black);
    penWidth_ = width > 0 ? width : 1.0;
    penStyle_ = style;
}

void PageCanvas::moveTo(double x, double y)
{
    checkAbort();
    penX_ = x;
    penY_ = y;
}

void PageCanvas::lineTo(double x, double y)
{
    checkAbort();
    openPage().ops.emplace_back(LineOp {penX_, penY_, x, y, penColor_, penWidth_, penStyle_});
    // The pen moves to the end point, so lineTo calls in a row draw a connected path.
    penX_ = x;
    penY_ = y;
    fresh_ = false;
}

void PageCanvas::drawPicture(
    const QPicture& picture, double left, double top, double right, double bottom)
{
    checkAbort();
    if (picture.isNull() || picture.boundingRect().isEmpty())
        throw std::invalid_argument("The picture cannot be drawn: it is empty.");
    // Normalising lets the corners come in any order; an empty picture or an empty rectangle
    // throws invalid_argument.
    const QRectF rect = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    if (rect.isEmpty())
        throw std::invalid_argument("The picture cannot be drawn: its rectangle is empty.");
    openPage().ops.emplace_back(PictureOp {picture, rect});
    fresh_ = false;
}
