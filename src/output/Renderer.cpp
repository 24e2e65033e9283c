#include "output/Renderer.h"

#include "output/FontResolver.h"

#include <QPainter>
#include <QPicture>

Renderer::Renderer(const PageDocument& doc)
    : m_doc(doc)
{
}

void Renderer::paintPage(QPainter& painter, int number, double dpi)
{
    paintPage(painter, m_doc.page(number), dpi);
}

void Renderer::paintPage(QPainter& painter, const Page& page, double dpi)
{
    m_currentFont = -1;
    m_currentColor = QColor();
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
    painter.restore();
}

void Renderer::useFont(QPainter& painter, int index)
{
    if (index != m_currentFont) {
        m_currentFont = index;
        // A document still being recorded gains fonts as it goes.
        while (m_fonts.size() <= size_t(index))
            m_fonts.push_back(FontResolver::toQFont(m_doc.font(int(m_fonts.size()))));
        painter.setFont(m_fonts[size_t(index)]);
    }
    const QColor& color = m_doc.font(index).color;
    if (color != m_currentColor) {
        m_currentColor = color;
        painter.setPen(color);
    }
}

void Renderer::paintText(QPainter& painter, const TextOp& op, double dpi)
{
    useFont(painter, op.font);
    if (op.blockWidth <= 0) {
        painter.drawText(QPointF(op.x * dpi, op.y * dpi), op.text);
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
        painter.drawText(QPointF(x, op.y * dpi), w);
        x += fm.horizontalAdvance(w) + gap;
    }
}

void Renderer::paintCell(QPainter& painter, const CellOp& op, double dpi)
{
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
    m_currentColor = QColor(); // the pen was replaced
}

void Renderer::paintLine(QPainter& painter, const LineOp& op, double dpi)
{
    painter.save();
    painter.setPen(QPen(op.color, op.width * dpi / 72.0, op.style, Qt::FlatCap));
    painter.drawLine(QPointF(op.x1 * dpi, op.y1 * dpi), QPointF(op.x2 * dpi, op.y2 * dpi));
    painter.restore();
    m_currentColor = QColor();
}

void Renderer::paintPicture(QPainter& painter, const PictureOp& op, double dpi)
{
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
    m_currentFont = -1;
    m_currentColor = QColor();
}
