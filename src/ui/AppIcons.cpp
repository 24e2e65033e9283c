/*
 * Renders each Glyph as a pixmap drawn entirely with QPainter. pixmap() fills a transparent square
 * and scales the painter so all drawing happens in a fixed 32-by-32 design space. It then paints a
 * gradient tile coloured by styleOf, sets a white round-capped pen and lets drawGlyph dispatch to
 * one shape routine. The shape routines share that painter state: they stroke with the pen
 * pixmap() set, and those that fill set a white brush and reset it to NoBrush afterwards, so later
 * strokes stay hollow. icon() bundles a 16-pixel and a 32-pixel rendering so Qt can pick the
 * nearer size.
 */
#include "AppIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace AppIcons {
namespace {

// Per-glyph tile look: the base colour from which the gradient and outline shades are derived, and
// whether the tile is a circle.
struct Style {
    QColor tile;
    bool round; // round badge instead of a square tile
};

// Info, Question and Warning get round badges; every other listed glyph gets a rounded square. A
// Glyph value outside the listed enumerators falls out of the switch to the grey square below.
Style styleOf(Glyph g)
{
    switch (g) {
    case Glyph::Ledger:
        return {QColor(38, 98, 170), false};
    case Glyph::Pie:
        return {QColor(46, 139, 87), false};
    case Glyph::Bars:
        return {QColor(200, 120, 30), false};
    case Glyph::Shield:
        return {QColor(90, 70, 160), false};
    case Glyph::Percent:
        return {QColor(170, 50, 60), false};
    case Glyph::Arrows:
        return {QColor(20, 130, 140), false};
    case Glyph::Heart:
        return {QColor(190, 60, 110), false};
    case Glyph::People:
        return {QColor(70, 110, 60), false};
    case Glyph::Coins:
        return {QColor(170, 140, 20), false};
    case Glyph::Umbrella:
        return {QColor(50, 80, 130), false};
    case Glyph::TwoPies:
        return {QColor(30, 110, 100), false};
    case Glyph::LineChart:
        return {QColor(110, 60, 140), false};
    case Glyph::Info:
        return {QColor(40, 100, 190), true};
    case Glyph::Gear:
        return {QColor(100, 105, 115), false};
    case Glyph::Book:
        return {QColor(120, 70, 40), false};
    case Glyph::Scales:
        return {QColor(60, 60, 90), false};
    case Glyph::Cross:
        return {QColor(150, 80, 30), false};
    case Glyph::Cheque:
        return {QColor(40, 120, 70), false};
    case Glyph::Envelope:
        return {QColor(200, 90, 40), false};
    case Glyph::Summary:
        return {QColor(80, 90, 150), false};
    case Glyph::Folder:
        return {QColor(220, 170, 50), false};
    case Glyph::Compliance:
        return {QColor(60, 60, 90), false};
    case Glyph::Question:
        return {QColor(40, 100, 190), true};
    case Glyph::Warning:
        return {QColor(225, 160, 0), true};
    }
    return {Qt::gray, false};
}

void drawTile(QPainter& p, const Style& s)
{
    // The gradient spans the 32-unit design height, lighter at the top and darker at the bottom,
    // so it looks the same at any scale.
    QLinearGradient grad(0, 0, 0, 32);
    grad.setColorAt(0, s.tile.lighter(135));
    grad.setColorAt(1, s.tile.darker(115));
    // The outline is a darker shade of the tile colour. The 1.5 inset with a 29-unit size keeps
    // the 1-unit pen inside the square: its outer edge runs from 1.0 to 31.0.
    p.setPen(QPen(s.tile.darker(150), 1));
    p.setBrush(grad);
    if (s.round)
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    else
        p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
}

void drawLedger(QPainter& p)
{
    p.drawRect(QRectF(8, 6, 16, 20));
    // Three ruled lines, at y = 11, 16 and 21.
    for (int y = 11; y <= 21; y += 5)
        p.drawLine(QPointF(11, y), QPointF(21, y));
}

void drawPie(QPainter& p, QRectF r)
{
    // The disc is stroked with the current brush, which is NoBrush from pixmap(), so only its
    // outline shows. Then a white wedge is filled. Qt angles are in sixteenths of a degree, so
    // 90*16 starts at twelve o'clock and 100*16 sweeps 100 degrees counter-clockwise.
    p.drawEllipse(r);
    p.setBrush(Qt::white);
    p.drawPie(r, 90 * 16, 100 * 16);
    // Restored so that the shapes drawn after this one stay hollow. TwoPies relies on this between
    // its two pies.
    p.setBrush(Qt::NoBrush);
}

void drawBars(QPainter& p)
{
    // All three bars end at y = 25 (17+8, 11+14, 7+18), so they share a baseline and rise from
    // left to right.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 17, 4, 8));
    p.drawRect(QRectF(14, 11, 4, 14));
    p.drawRect(QRectF(20, 7, 4, 18));
    p.setBrush(Qt::NoBrush);
}

void drawShield(QPainter& p)
{
    QPainterPath path;
    path.moveTo(16, 6);
    path.lineTo(24, 9);
    path.cubicTo(24, 18, 21, 23, 16, 26);
    path.cubicTo(11, 23, 8, 18, 8, 9);
    path.closeSubpath();
    p.drawPath(path);
}

void drawPercent(QPainter& p)
{
    // Two small circles at opposite corners joined by a diagonal stroke.
    p.drawEllipse(QRectF(8, 8, 5, 5));
    p.drawEllipse(QRectF(19, 19, 5, 5));
    p.drawLine(QPointF(23, 8), QPointF(9, 24));
}

void drawArrows(QPainter& p)
{
    // The top arrow points right and the bottom arrow points left; each has two head strokes
    // meeting at its tip.
    p.drawLine(QPointF(8, 12), QPointF(24, 12));
    p.drawLine(QPointF(20, 8), QPointF(24, 12));
    p.drawLine(QPointF(20, 16), QPointF(24, 12));
    p.drawLine(QPointF(8, 21), QPointF(24, 21));
    p.drawLine(QPointF(12, 17), QPointF(8, 21));
    p.drawLine(QPointF(12, 25), QPointF(8, 21));
}

void drawHeart(QPainter& p)
{
    QPainterPath path;
    path.moveTo(16, 25);
    // Two cubic curves run from the bottom point (16,25) up to the notch at (16,12) and back down,
    // mirrored about x = 16.
    path.cubicTo(4, 17, 8, 6, 16, 12);
    path.cubicTo(24, 6, 28, 17, 16, 25);
    p.drawPath(path);
}

void drawPeople(QPainter& p)
{
    p.drawEllipse(QRectF(9, 8, 6, 6));
    p.drawEllipse(QRectF(18, 8, 6, 6));
    // The upper halves (0 to 180 degrees) of two circles form shoulders under the two heads.
    p.drawArc(QRectF(6, 16, 12, 12), 0, 180 * 16);
    p.drawArc(QRectF(15, 16, 12, 12), 0, 180 * 16);
}

void drawCoins(QPainter& p)
{
    // Three flattened ellipses stacked upward, at y = 19, 14 and 9.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QRectF(9, 19 - i * 5, 14, 6));
}

void drawUmbrella(QPainter& p)
{
    // A chord of the upper half closes the canopy with a straight edge. The handle drops from the
    // canopy to y = 24 and ends in a lower half-arc hook.
    p.drawChord(QRectF(6, 7, 20, 16), 0, 180 * 16);
    p.drawLine(QPointF(16, 15), QPointF(16, 24));
    p.drawArc(QRectF(16, 21, 5, 5), 180 * 16, 180 * 16);
}

void drawLineChart(QPainter& p)
{
    p.drawLine(QPointF(7, 7), QPointF(7, 25));
    p.drawLine(QPointF(7, 25), QPointF(25, 25));
    QPolygonF line({{9, 21}, {13, 15}, {17, 18}, {24, 9}});
    p.drawPolyline(line);
}

void drawLetter(QPainter& p, const QString& text, int px)
{
    // The text is centred in the full 32-unit square. px is in design units, so the letter scales
    // with the painter, and it is drawn in the white pen set by pixmap().
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(px);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, text);
}

void drawGear(QPainter& p)
{
    // Eight teeth every 45 degrees, each a radial stroke from radius 7 to radius 11 around
    // (16,16). For example, i = 2 gives 90 degrees, a stroke from (16,23) to (16,27), because y
    // grows downward.
    for (int i = 0; i < 8; ++i) {
        const double a = qDegreesToRadians(45.0 * i);
        p.drawLine(QPointF(16 + 7 * qCos(a), 16 + 7 * qSin(a)),
            QPointF(16 + 11 * qCos(a), 16 + 11 * qSin(a)));
    }
    // A rim at the teeth's inner radius, plus a small hub.
    p.drawEllipse(QPointF(16, 16), 7, 7);
    p.drawEllipse(QPointF(16, 16), 2.5, 2.5);
}

void drawBook(QPainter& p)
{
    p.drawRect(QRectF(9, 6, 14, 20));
    // A vertical spine near the left edge and one title line.
    p.drawLine(QPointF(12, 6), QPointF(12, 26));
    p.drawLine(QPointF(15, 11), QPointF(21, 11));
}

void drawScales(QPainter& p)
{
    p.drawLine(QPointF(16, 7), QPointF(16, 25));
    p.drawLine(QPointF(8, 10), QPointF(24, 10));
    p.drawLine(QPointF(11, 25), QPointF(21, 25));
    p.drawArc(QRectF(5, 12, 8, 6), 180 * 16, 180 * 16);
    p.drawArc(QRectF(19, 12, 8, 6), 180 * 16, 180 * 16);
}

void drawCross(QPainter& p)
{
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
    p.drawEllipse(QPointF(16, 16), 3, 3);
}

void drawCheque(QPainter& p)
{
    // A cheque outline with a signature line and an amount line.
    p.drawRect(QRectF(5, 10, 22, 13));
    p.drawLine(QPointF(8, 19), QPointF(17, 19));
    p.drawLine(QPointF(20, 14), QPointF(24, 14));
}

void drawEnvelope(QPainter& p)
{
    p.drawRect(QRectF(6, 9, 20, 14));
    // The flap is a V from the two top corners down to the middle.
    p.drawPolyline(QPolygonF({{6, 9}, {16, 17}, {26, 9}}));
}

void drawSummary(QPainter& p)
{
    p.drawRect(QRectF(7, 6, 18, 20));
    p.drawLine(QPointF(10, 11), QPointF(22, 11));
    p.drawLine(QPointF(10, 15), QPointF(18, 15));
    p.drawRect(QRectF(10, 18, 5, 5));
    p.drawRect(QRectF(17, 18, 5, 5));
}

void drawFolder(QPainter& p)
{
    QPainterPath path;
    path.moveTo(6, 10);
    path.lineTo(13, 10);
    path.lineTo(15, 12);
    path.lineTo(26, 12);
    path.lineTo(26, 24);
    path.lineTo(6, 24);
    path.closeSubpath();
    p.drawPath(path);
}

void drawWarning(QPainter& p)
{
    // Replaces the shared white pen with a black 3-unit pen. Its round cap makes drawPoint render
    // a round dot under the stroke, whatever size is being drawn.
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 8), QPointF(16, 18));
    p.drawPoint(QPointF(16, 24));
}

void drawGlyph(QPainter& p, Glyph g)
{
    // TwoPies draws two smaller pies overlapping on the diagonal. Compliance reuses the Scales
    // drawing. Info and Question are drawn as letters.
    switch (g) {
    case Glyph::Ledger:
        drawLedger(p);
        break;
    case Glyph::Pie:
        drawPie(p, QRectF(7, 7, 18, 18));
        break;
    case Glyph::Bars:
        drawBars(p);
        break;
    case Glyph::Shield:
        drawShield(p);
        break;
    case Glyph::Percent:
        drawPercent(p);
        break;
    case Glyph::Arrows:
        drawArrows(p);
        break;
    case Glyph::Heart:
        drawHeart(p);
        break;
    case Glyph::People:
        drawPeople(p);
        break;
    case Glyph::Coins:
        drawCoins(p);
        break;
    case Glyph::Umbrella:
        drawUmbrella(p);
        break;
    case Glyph::TwoPies:
        drawPie(p, QRectF(5, 5, 13, 13));
        drawPie(p, QRectF(14, 14, 13, 13));
        break;
    case Glyph::LineChart:
        drawLineChart(p);
        break;
    case Glyph::Info:
        drawLetter(p, QStringLiteral("i"), 22);
        break;
    case Glyph::Gear:
        drawGear(p);
        break;
    case Glyph::Book:
        drawBook(p);
        break;
    case Glyph::Scales:
        drawScales(p);
        break;
    case Glyph::Cross:
        drawCross(p);
        break;
    case Glyph::Cheque:
        drawCheque(p);
        break;
    case Glyph::Envelope:
        drawEnvelope(p);
        break;
    case Glyph::Summary:
        drawSummary(p);
        break;
    case Glyph::Folder:
        drawFolder(p);
        break;
    case Glyph::Compliance:
        drawScales(p);
        break;
    case Glyph::Question:
        drawLetter(p, QStringLiteral("?"), 22);
        break;
    case Glyph::Warning:
        drawWarning(p);
        break;
    }
}

} // namespace

QPixmap pixmap(Glyph glyph, int size)
{
    // The transparent fill keeps the corners outside the rounded tile or badge see-through.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit design space onto size pixels. For example, size 16 gives a factor of 0.5,
    // so the 29-unit tile becomes 14.5 pixels. Pen widths scale too: the 3.0 pen at 16 pixels
    // strokes 1.5 pixels wide.
    p.scale(size / 32.0, size / 32.0);
    drawTile(p, styleOf(glyph));
    // Thin strokes vanish at 16 pixels, so small renderings draw bolder.
    p.setPen(QPen(Qt::white, size <= 16 ? 3.0 : 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    drawGlyph(p, glyph);
    return pm;
}

QIcon icon(Glyph glyph)
{
    // Holding both sizes lets Qt choose or scale from the closer rendering for each place the icon
    // is shown.
    QIcon result;
    result.addPixmap(pixmap(glyph, 16));
    result.addPixmap(pixmap(glyph, 32));
    return result;
}

} // namespace AppIcons
