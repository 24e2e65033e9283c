/*
 * Stores a finished report as numbered pages of drawing operations, plus a shared font table that
 * text operations refer to by index, and answers queries over them. Pages are appended with
 * addPage and reached by their 1-based number through page(). Every query goes through page(), so
 * each one throws std::out_of_range for a page that does not exist. The query helpers pick a
 * page's operations of one type, in recorded order. textLines also groups text by baseline to
 * rebuild the printed lines.
 */
#include "output/PageDocument.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

// Anything other than A4 is treated as Letter; A4 converts millimetres to inches, about 8.27 by
// 11.69.
double paperWidth(PaperSize paper)
{
    return paper == PaperSize::A4 ? 210.0 / 25.4 : 8.5;
}
double paperHeight(PaperSize paper)
{
    return paper == PaperSize::A4 ? 297.0 / 25.4 : 11.0;
}

PageDocument::PageDocument(PaperSize paper)
    : paper_(paper)
{
}

const Page& PageDocument::page(int number) const
{
    // On an empty document every number throws, including 1.
    if (number < 1 || number > pageCount())
        throw std::out_of_range("page number out of range");
    return pages_[size_t(number - 1)];
}

Page& PageDocument::page(int number)
{
    // Shares the range check of the const overload.
    return const_cast<Page&>(std::as_const(*this).page(number));
}

Page& PageDocument::addPage(double width, double height, Orientation orientation)
{
    Page& p = pages_.emplace_back();
    p.width = width;
    p.height = height;
    p.orientation = orientation;
    return p;
}

int PageDocument::fontIndex(const FontSpec& font)
{
    // Few distinct fonts per report: a linear search from the back finds the
    // recent ones first.
    for (size_t i = fonts_.size(); i-- > 0;) {
        if (fonts_[i] == font)
            return int(i);
    }
    // Fonts are never removed, so an index once returned stays valid for the life of the document.
    fonts_.push_back(font);
    return int(fonts_.size() - 1);
}

namespace {

template <typename Op> std::vector<Op> opsOf(const Page& page)
{
    std::vector<Op> out;
    for (const PageOp& op : page.ops) {
        if (const Op* o = std::get_if<Op>(&op))
            out.push_back(*o);
    }
    return out;
}

} // namespace

const TextOp* PageDocument::findText(int number, const QString& text) const
{
    // Returns the first match in drawing order; the pointer points into the page's operations and
    // stays valid only while they are not changed.
    for (const PageOp& op : page(number).ops) {
        const TextOp* t = std::get_if<TextOp>(&op);
        if (t && t->text == text)
            return t;
    }
    return nullptr;
}

const TextOp* PageDocument::findTextContaining(int number, const QString& part) const
{
    for (const PageOp& op : page(number).ops) {
        const TextOp* t = std::get_if<TextOp>(&op);
        if (t && t->text.contains(part))
            return t;
    }
    return nullptr;
}

QStringList PageDocument::texts(int number) const
{
    QStringList out;
    for (const TextOp& t : opsOf<TextOp>(page(number)))
        out << t.text;
    return out;
}

std::vector<LineOp> PageDocument::lines(int number) const
{
    return opsOf<LineOp>(page(number));
}
std::vector<CellOp> PageDocument::cells(int number) const
{
    return opsOf<CellOp>(page(number));
}

std::vector<PictureOp> PageDocument::pictures(int number) const
{
    return opsOf<PictureOp>(page(number));
}

QStringList PageDocument::textLines(int number) const
{
    // Baselines rounded to 1/1000 in group the pieces of one printed line.
    std::map<long, std::vector<TextOp>> rows;
    for (const TextOp& t : opsOf<TextOp>(page(number)))
        rows[std::lround(t.y * 1000)].push_back(t);
    QStringList out;
    for (auto& [y, pieces] : rows) {
        std::sort(pieces.begin(), pieces.end(),
            [](const TextOp& a, const TextOp& b) { return a.x < b.x; });
        QStringList words;
        for (const TextOp& t : pieces)
            words << t.text;
        out << words.join(QLatin1Char(' '));
    }
    return out;
}
