#include "output/Renderer.h"

#include "output/FontResolver.h"

#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QRawFont>
#include <QTextLayout>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// Text whose shaping does not depend on the direction or on fallback fonts:
// printable Latin.
bool plainLatin(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad || u >= 0x250)
            return false;
    }
    return true;
}

} // namespace

// The PDF engine spends most of a drawText() shaping the string again, and a
// report prints the same dates, names and headings thousands of times. Each
// string is shaped once per font; its glyph run shows what drawText() shows
// (the same glyphs at the same 1/64-pixel positions).
class Renderer::GlyphRuns {
public:
    GlyphRuns(const QFont& font, const QPaintDevice* device, Qt::LayoutDirection direction)
        : font_(font, device)
        , device_(device)
        , direction_(direction)
        , raw_(QRawFont::fromFont(font_))
    {
    }

    const QRawFont& rawFont() const { return raw_; }

    // Adds the glyphs of `text` drawn with its baseline origin at `origin`;
    // false (and nothing added) when the text must be drawn with drawText().
    bool append(const QString& text, const QPointF& origin, std::vector<quint32>& glyphs,
        std::vector<QPointF>& positions)
    {
        if (compose(text, origin, glyphs, positions))
            return true;
        const QGlyphRun* run = find(text);
        if (!run)
            return false;
        const QList<quint32> indexes = run->glyphIndexes();
        const QList<QPointF> offsets = run->positions();
        glyphs.insert(glyphs.end(), indexes.begin(), indexes.end());
        for (const QPointF& p : offsets)
            positions.push_back(origin + p);
        return true;
    }

private:
    static constexpr qsizetype kGeneration = 8192;
    // Figures and their punctuation: amounts and units are mostly printed
    // once, so they are put together from each pair's shaping, not kept.
    static constexpr std::u16string_view kFigures = u"0123456789.,-+$()%/: ";
    static constexpr size_t kN = kFigures.size();
    static constexpr quint32 kNoGlyph = 0xffffffff;

    static const QGlyphRun* valid(const QGlyphRun& run) { return run.isEmpty() ? nullptr : &run; }

    static int figure(QChar c)
    {
        static const auto table = [] {
            std::array<int8_t, 128> t;
            t.fill(-1);
            for (size_t i = 0; i < kN; ++i)
                t[kFigures[i]] = int8_t(i);
            return t;
        }();
        return c.unicode() < 128 ? table[c.unicode()] : -1;
    }

    // The run of `text` with its baseline origin at (0, 0), shaped once;
    // nullptr when the text must be drawn with drawText().
    const QGlyphRun* find(const QString& text)
    {
        if (auto it = recent_.constFind(text); it != recent_.constEnd())
            return valid(*it);
        QGlyphRun run;
        if (auto it = older_.constFind(text); it != older_.constEnd())
            run = *it;
        else
            run = shape(text);
        // Two generations keep the strings in use without growing with the report.
        if (recent_.size() >= kGeneration) {
            older_ = std::move(recent_);
            recent_ = QHash<QString, QGlyphRun>();
        }
        return valid(*recent_.insert(text, run));
    }

    bool compose(const QString& text, const QPointF& origin, std::vector<quint32>& glyphs,
        std::vector<QPointF>& positions)
    {
        if (text.isEmpty())
            return false;
        const size_t before = glyphs.size();
        QPointF at = origin;
        int c = figure(text[0]);
        for (qsizetype i = 0; c >= 0; ++i) {
            const quint32 g = glyph(size_t(c));
            if (g == kNoGlyph)
                break;
            glyphs.push_back(g);
            positions.push_back(at);
            if (i + 1 == text.size())
                return true;
            const int next = figure(text[i + 1]);
            if (next < 0)
                break;
            const double s = step(size_t(c), size_t(next));
            if (std::isnan(s))
                break;
            at.rx() += s;
            c = next;
        }
        glyphs.resize(before);
        positions.resize(before);
        return false;
    }

    // The figure's glyph when shaped alone, kNoGlyph when it is not one glyph.
    quint32 glyph(size_t c)
    {
        auto& g = glyphs_[c];
        if (!g) {
            const QGlyphRun run = shape(QString(QChar(kFigures[c])));
            g = run.glyphIndexes().size() == 1 && run.positions()[0] == QPointF(0, 0)
                ? run.glyphIndexes()[0]
                : kNoGlyph;
        }
        return *g;
    }

    // From a figure's origin to the next one's: its advance with the pair's
    // kerning; NaN when the pair does not shape as the two glyphs.
    double step(size_t a, size_t b)
    {
        auto& s = steps_[a * kN + b];
        if (!s) {
            s = std::numeric_limits<double>::quiet_NaN();
            const QChar pair[2] = {QChar(kFigures[a]), QChar(kFigures[b])};
            const QGlyphRun run = shape(QString(pair, 2));
            const QList<quint32> g = run.glyphIndexes();
            if (g.size() == 2 && g[0] == glyph(a) && g[1] == glyph(b)
                && run.positions()[0] == QPointF(0, 0))
                s = run.positions()[1].x();
        }
        return *s;
    }

    QGlyphRun shape(const QString& text) const
    {
        if (!raw_.isValid() || !plainLatin(text) || font_.underline() || font_.strikeOut()
            || font_.overline())
            return {};
        QTextLayout layout(text, font_, const_cast<QPaintDevice*>(device_));
        QTextOption option;
        option.setTextDirection(direction_);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (layout.lineCount() != 1 || line.textLength() != text.size())
            return {};
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (runs.size() != 1 || runs[0].rawFont() != raw_ || runs[0].isRightToLeft())
            return {};
        QGlyphRun run = runs[0];
        QList<QPointF> positions = run.positions();
        const double baseline = line.y() + line.ascent();
        for (QPointF& p : positions) {
            p.ry() -= baseline;
            // Off the baseline, or not on the 1/64 grid drawText() keeps: not ours.
            if (p.y() != 0 || p.x() * 64 != std::round(p.x() * 64))
                return {};
        }
        run.setPositions(positions);
        return run;
    }

    QFont font_; // at the device's resolution
    const QPaintDevice* device_;
    Qt::LayoutDirection direction_; // as drawText() would lay out
    QRawFont raw_;
    QHash<QString, QGlyphRun> recent_;
    QHash<QString, QGlyphRun> older_;
    std::array<std::optional<quint32>, kN> glyphs_;
    std::array<std::optional<double>, kN * kN> steps_;
};

Renderer::Renderer(const PageDocument& doc)
    : doc_(doc)
{
}

Renderer::~Renderer() = default;

void Renderer::paintPage(QPainter& painter, int number, double dpi)
{
    paintPage(painter, doc_.page(number), dpi);
}

void Renderer::paintPage(QPainter& painter, const Page& page, double dpi)
{
    currentFont_ = -1;
    currentColor_ = QColor();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PageOp& op : page.ops) {
        if (const TextOp* t = std::get_if<TextOp>(&op))
            paintText(painter, *t, dpi);
        else if (const CellOp* c = std::get_if<CellOp>(&op))
            paintCell(painter, *c, dpi);
        else if (const LineOp* l = std::get_if<LineOp>(&op))
            paintLine(painter, *l, dpi);
        else if (const PictureOp* p = std::get_if<PictureOp>(&op))
            paintPicture(painter, *p, dpi);
    }
    flushGlyphs(painter);
    painter.restore();
}

void Renderer::useFont(QPainter& painter, int index)
{
    const QColor& color = doc_.font(index).color;
    if (index != currentFont_ || color != currentColor_)
        flushGlyphs(painter);
    if (index != currentFont_) {
        currentFont_ = index;
        // A document still being recorded gains fonts as it goes.
        while (fonts_.size() <= size_t(index))
            fonts_.push_back(FontResolver::toQFont(doc_.font(int(fonts_.size()))));
        painter.setFont(fonts_[size_t(index)]);
    }
    if (color != currentColor_) {
        currentColor_ = color;
        painter.setPen(color);
    }
}

void Renderer::drawString(QPainter& painter, const QPointF& baseline, const QString& text)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!glyphRunCache_ || !engine || engine->type() != QPaintEngine::Pdf
        || painter.layoutDirection() == Qt::RightToLeft) {
        flushGlyphs(painter);
        painter.drawText(baseline, text);
        return;
    }
    if (painter.device() != runDevice_ || painter.layoutDirection() != runDirection_) {
        runs_.clear();
        runDevice_ = painter.device();
        runDirection_ = painter.layoutDirection();
    }
    if (runs_.size() <= size_t(currentFont_))
        runs_.resize(size_t(currentFont_) + 1);
    auto& runs = runs_[size_t(currentFont_)];
    if (!runs)
        runs = std::make_unique<GlyphRuns>(fonts_[size_t(currentFont_)], runDevice_, runDirection_);
    // Consecutive strings of one font go out as one run: the same glyphs at
    // the same places, without a text object of their own each.
    if (batchFont_ != runs->rawFont())
        flushGlyphs(painter);
    batchFont_ = runs->rawFont();
    // drawText() starts on the 1/64-pixel grid (cut, not rounded); the run's
    // offsets are on it.
    const QPointF origin(std::trunc(baseline.x() * 64) / 64, baseline.y());
    if (!runs->append(text, origin, batchGlyphs_, batchPositions_)) {
        flushGlyphs(painter);
        painter.drawText(baseline, text);
    }
}

void Renderer::flushGlyphs(QPainter& painter)
{
    if (batchGlyphs_.empty())
        return;
    QGlyphRun run;
    run.setRawFont(batchFont_);
    run.setRawData(batchGlyphs_.data(), batchPositions_.data(), int(batchGlyphs_.size()));
    painter.drawGlyphRun(QPointF(0, 0), run);
    batchGlyphs_.clear();
    batchPositions_.clear();
}

void Renderer::paintText(QPainter& painter, const TextOp& op, double dpi)
{
    useFont(painter, op.font);
    if (op.blockWidth <= 0) {
        drawString(painter, QPointF(op.x * dpi, op.y * dpi), op.text);
        return;
    }
    // Block: the words keep their widths, the spaces share what is left.
    const QStringList words = op.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QFontMetricsF fm(painter.font(), painter.device());
    double wordsWidth = 0;
    for (const QString& w : words)
        wordsWidth += fm.horizontalAdvance(w);
    const double gap
        = words.size() > 1 ? (op.blockWidth * dpi - wordsWidth) / double(words.size() - 1) : 0;
    double x = op.x * dpi;
    for (const QString& w : words) {
        drawString(painter, QPointF(x, op.y * dpi), w);
        x += fm.horizontalAdvance(w) + gap;
    }
}

void Renderer::paintCell(QPainter& painter, const CellOp& op, double dpi)
{
    flushGlyphs(painter);
    const QRectF r(
        op.rect.x() * dpi, op.rect.y() * dpi, op.rect.width() * dpi, op.rect.height() * dpi);
    if (op.shade.isValid())
        painter.fillRect(r, op.shade);
    if (op.boxLines == 0)
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, dpi / 72.0));
    if (op.boxLines & BoxLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (op.boxLines & BoxRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (op.boxLines & BoxTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (op.boxLines & BoxBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.restore();
    currentColor_ = QColor(); // the pen was replaced
}

void Renderer::paintLine(QPainter& painter, const LineOp& op, double dpi)
{
    flushGlyphs(painter);
    painter.save();
    painter.setPen(QPen(op.color, op.width * dpi / 72.0, op.style, Qt::FlatCap));
    painter.drawLine(QPointF(op.x1 * dpi, op.y1 * dpi), QPointF(op.x2 * dpi, op.y2 * dpi));
    painter.restore();
    currentColor_ = QColor();
}

void Renderer::paintPicture(QPainter& painter, const PictureOp& op, double dpi)
{
    flushGlyphs(painter);
    const QRectF source = op.picture.boundingRect();
    if (source.isEmpty())
        return;
    // Playing a picture scales it by the device's resolution over the picture's
    // own; undo that, so the picture fills exactly its rectangle at any dpi.
    const QPaintDevice* device = painter.device();
    const double kx = device ? double(device->logicalDpiX()) / op.picture.logicalDpiX() : 1.0;
    const double ky = device ? double(device->logicalDpiY()) / op.picture.logicalDpiY() : 1.0;
    painter.save();
    painter.translate(op.rect.x() * dpi, op.rect.y() * dpi);
    painter.scale(
        op.rect.width() * dpi / source.width() / kx, op.rect.height() * dpi / source.height() / ky);
    painter.translate(-source.left() * kx, -source.top() * ky);
    painter.drawPicture(0, 0, op.picture);
    painter.restore();
    currentFont_ = -1;
    currentColor_ = QColor();
}
