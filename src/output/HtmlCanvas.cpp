/*
 * Turns the report canvas calls into an HTML document. Text collects in a pending Line: text
 * before the first TAB goes to its lead, and each TAB that reaches a stop opens that stop's cell.
 * newLine turns the Line into a one-row table, a one-cell table aligned by the last printLeft,
 * printCenter or printRight, or a br when nothing was printed. Markup collects in body_ for
 * html(). When an output device is set, markup is instead encoded as UTF-8 into pending_ and
 * written in 256 KiB blocks, and the head goes out just before the first text. The body tag opens
 * on the first write, so a report that writes its own body tag replaces it. The cursor moves by
 * measured text widths and line heights, but no page ever breaks.
 */
#include "output/HtmlCanvas.h"

#include "core/HtmlEscape.h"
#include "output/FontResolver.h"
#include "output/Renderer.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Converts inches to pixels for the td width attributes.
constexpr double kPixelsPerInch = 96.0;
// Text measures are built at this resolution, so their widths are divided by it to give inches.
constexpr double kMeasureDpi = 600.0;
// linesLeft always answers this, so a check for a new page never finds the page full.
constexpr int kNoPageBreaks = 1000000;

// Rounds to the nearest pixel: 1.5 in gives 144 and 0.01 in gives 1.
int pixels(double inches)
{
    return int(std::lround(inches * kPixelsPerInch));
}

// Left and None both fall through to "left".
QString alignName(Justify j)
{
    switch (j) {
    case Justify::Center:
        return QStringLiteral("center");
    case Justify::Right:
        return QStringLiteral("right");
    case Justify::Block:
        return QStringLiteral("justify");
    case Justify::Left:
    case Justify::None:
        break;
    }
    return QStringLiteral("left");
}

// The match is a case-insensitive prefix, so "Courier New" also counts as Courier.
bool isCourier(const QString& face)
{
    return face.startsWith(QLatin1String("Courier"), Qt::CaseInsensitive);
}

} // namespace

HtmlCanvas::HtmlCanvas(QString title)
    : title_(std::move(title))
{
    // The cursor starts one line height down, with the height taken from the default font_.
    y_ = lineHeight();
}

// The limits are inclusive: 8 pt gives 1, 9 and 10 give 2, 24 gives 6, and 25 or more gives 7.
int HtmlCanvas::fontTagSize(double points)
{
    const double limits[] = {8, 10, 12, 14, 18, 24};
    for (int i = 0; i < 6; ++i)
        if (points <= limits[i])
            return i + 1;
    return 7;
}

// Every printing call runs this, so a report unwinds at its next call once abort() has set the
// flag.
void HtmlCanvas::checkAbort() const
{
    if (aborted_)
        throw ReportAborted {};
}

// ---- document -------------------------------------------------------------

QString HtmlCanvas::head() const
{
    // The doctype is always written. A head element is written only when there is a title or a
    // style sheet; the title is escaped and the style sheet goes in as it is.
    QString doc = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                 "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html>\n");
    if (!title_.isEmpty() || !styleSheet_.isEmpty()) {
        doc += QStringLiteral("<head>\n");
        if (!title_.isEmpty())
            doc += QStringLiteral("  <title>%1</title>\n").arg(htmlEscape(title_));
        if (!styleSheet_.isEmpty())
            doc += QStringLiteral("  <style type=\"text/css\">\n%1\n  </style>\n").arg(styleSheet_);
        doc += QStringLiteral("</head>\n");
    }
    return doc;
}

QString HtmlCanvas::html() const
{
    QString doc = head();
    // bodyOpen_ is false when nothing went through write(), so the body tag is added here; a body
    // tag the report wrote itself is not doubled. body_ stays empty while streaming to a device.
    if (!bodyOpen_)
        doc += QStringLiteral("<body>\n");
    doc += body_;
    doc += QStringLiteral("</body>\n</html>\n");
    return doc;
}

bool HtmlCanvas::writeFile(const QString& path, QString* error) const
{
    QSaveFile file(path);
    const QByteArray bytes = html().toUtf8();
    // A short write counts as a failure. The target is replaced only when commit succeeds, and the
    // message is set only when error is not null.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write file %1: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

void HtmlCanvas::append(const QString& text)
{
    // Without a device, everything accumulates in body_.
    if (!out_) {
        body_ += text;
        return;
    }
    if (!headWritten_) {
        headWritten_ = true;
        // The head is built when the first text is appended, so a title or style sheet set after
        // printing starts does not reach a streamed document.
        pending_ += head().toUtf8();
    }
    pending_ += text.toUtf8();
    constexpr qsizetype kBlock = 256 * 1024;
    // Whatever stays below a block waits for flushOutput, which endReport calls.
    if (pending_.size() >= kBlock)
        flushOutput();
}

void HtmlCanvas::flushOutput()
{
    if (!out_ || pending_.isEmpty())
        return;
    // A write the disk cuts short says nothing; the next one says why.
    for (qsizetype done = 0; done < pending_.size();) {
        // Loops until every byte is out. A write that returns zero or less throws, naming the file
        // only when the device is a QFileDevice. pending_ is cleared only after everything was
        // written.
        const qint64 n = out_->write(pending_.constData() + done, pending_.size() - done);
        if (n <= 0) {
            const auto* file = qobject_cast<QFileDevice*>(out_);
            throw RenderError(
                QStringLiteral("Cannot write file %1: %2")
                    .arg(file ? QDir::toNativeSeparators(file->fileName()) : QString(),
                        out_->errorString()));
        }
        done += n;
    }
    pending_.clear();
}

void HtmlCanvas::write(const QString& markup)
{
    // A report that opens its own body (with a colour) replaces ours.
    if (!bodyOpen_) {
        bodyOpen_ = true;
        // Only the first write is checked; a body tag that comes later is written as it stands.
        if (markup.trimmed().startsWith(QLatin1String("<body"), Qt::CaseInsensitive)) {
            append(markup + QLatin1Char('\n'));
            return;
        }
        append(QStringLiteral("<body>\n"));
    }
    append(markup);
}

void HtmlCanvas::beginReport()
{
    fireEvent(header_);
}

void HtmlCanvas::endReport()
{
    // An aborted report throws here instead of being finished, and ended_ makes a second call do
    // nothing.
    checkAbort();
    if (ended_)
        return;
    // A line left open is written; no empty line is added at the end.
    if (!line_.empty())
        flushLine();
    // The footer event may leave text on the line, so the line is flushed again afterwards.
    fireEvent(footer_);
    if (!line_.empty())
        flushLine();
    ended_ = true;
    // While streaming, a report that never wrote anything still gets a body tag, and the final
    // flush pushes out the last partial block.
    if (out_) {
        if (!bodyOpen_)
            append(QStringLiteral("<body>\n"));
        append(QStringLiteral("</body>\n</html>\n"));
        flushOutput();
    }
}

// ---- text -----------------------------------------------------------------

QString HtmlCanvas::styled(const QString& text) const
{
    // Escaping comes first, so an empty piece adds no tags. The tags nest with u innermost, then
    // i, then b. A Courier font gets a pre block and no font tag; any other font gets a font tag,
    // for example bold 10 pt Arial gives <font size="2"><b>x</b></font>, with a face only when
    // TrueType names are on.
    QString out = htmlEscape(text);
    if (out.isEmpty())
        return out;
    if (font_.underline)
        out = QStringLiteral("<u>%1</u>").arg(out);
    if (font_.italic)
        out = QStringLiteral("<i>%1</i>").arg(out);
    if (font_.bold)
        out = QStringLiteral("<b>%1</b>").arg(out);
    if (isCourier(font_.name))
        return QStringLiteral("<pre>%1</pre>").arg(out);
    const QString face
        = trueTypeNames_ ? QStringLiteral(" face=\"%1\"").arg(htmlEscape(font_.name)) : QString();
    return QStringLiteral("<font size=\"%1\"%2>%3</font>")
        .arg(fontTagSize(font_.size))
        .arg(face, out);
}

void HtmlCanvas::placePiece(const QString& markup)
{
    // tabbed is set only right after a cell is added, so cells is never empty here.
    if (line_.tabbed)
        line_.cells.back() += markup;
    else
        line_.lead += markup;
}

void HtmlCanvas::print(const QString& text)
{
    checkAbort();
    // With two stops and an empty line, "a\tb\tc\td" gives lead "a", cell "b" and cell "cd": the
    // last piece finds no stop left. x_ advances by the measured width of the whole string, not to
    // the stop positions.
    const QStringList pieces = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // A TAB opens the next stop's cell; past the last stop the text
        // continues where it is, as on paper.
        if (i > 0 && line_.cells.size() < tabs_.size()) {
            line_.tabbed = true;
            line_.cells.emplace_back();
        }
        placePiece(styled(pieces[i]));
    }
    x_ += textWidth(text);
}

void HtmlCanvas::printLine(const QString& text)
{
    print(text);
    newLine();
}

void HtmlCanvas::printTab(const QString& text)
{
    checkAbort();
    // A stop with width trims the text to the width inside both margins. Past the last stop, the
    // text is appended where it is and is not trimmed.
    if (line_.cells.size() < tabs_.size()) {
        const TabStop& stop = tabs_[line_.cells.size()];
        line_.tabbed = true;
        line_.cells.emplace_back();
        if (stop.width > 0) {
            placePiece(styled(fitText(text, stop.width - 2 * stop.margin)));
            return;
        }
    }
    placePiece(styled(text));
}

void HtmlCanvas::printLeft(const QString& text, double x)
{
    checkAbort();
    // x only updates x_; the alignment applies to the whole one-cell line, and the last such call
    // before the flush decides it.
    if (!line_.tabbed)
        line_.align = Justify::Left;
    placePiece(styled(text));
    x_ = x + textWidth(text);
}

void HtmlCanvas::printCenter(const QString& text, double x)
{
    checkAbort();
    if (!line_.tabbed)
        line_.align = Justify::Center;
    placePiece(styled(text));
    // x_ ends at the right edge of text centred on x.
    x_ = x + textWidth(text) / 2;
}

void HtmlCanvas::printRight(const QString& text, double x)
{
    checkAbort();
    if (!line_.tabbed)
        line_.align = Justify::Right;
    placePiece(styled(text));
    x_ = x;
}

void HtmlCanvas::printRaw(const QString& text)
{
    checkAbort();
    // Markup is not escaped. On an empty line it goes straight to the document, where it may open
    // the body; otherwise it joins the line.
    if (line_.empty())
        write(text);
    else
        placePiece(text);
}

const TextMeasure& HtmlCanvas::measure() const
{
    // Searches linearly by FontSpec equality and builds one measure for each distinct font. The
    // measures live on the heap, so a returned reference stays valid when the vector grows.
    for (const auto& [font, measure] : measures_)
        if (font == font_)
            return *measure;
    measures_.emplace_back(font_, std::make_unique<TextMeasure>(font_, kMeasureDpi));
    return *measures_.back().second;
}

double HtmlCanvas::textWidth(const QString& text) const
{
    return measure().width(text) / kMeasureDpi;
}

QString HtmlCanvas::fitText(const QString& text, double width) const
{
    const TextMeasure& m = measure();
    QString fitted = text;
    // Chops one character at a time until the text fits, and gives an empty string when even one
    // character is too wide.
    while (!fitted.isEmpty() && m.width(fitted) / kMeasureDpi > width)
        fitted.chop(1);
    return fitted;
}

// ---- lines ----------------------------------------------------------------

Justify HtmlCanvas::cellJustify(const TabStop& stop) const
{
    // A canvas-wide tabJustify overrides every stop unless it is None.
    return tabJustify_ == Justify::None ? stop.justify : tabJustify_;
}

QString HtmlCanvas::tabRow() const
{
    // Any stop with box lines gives the whole row border 1.
    const bool boxed = std::any_of(tabs_.stops().begin(), tabs_.stops().end(),
        [](const TabStop& s) { return s.boxLines != 0; });
    QString row = QStringLiteral("<table border=\"%1\" cellspacing=\"0\" cellpadding=\"0\"><tr>")
                      .arg(boxed ? 1 : 0);
    // The lead cell is as wide as the first stop's position: a stop at 1.5 in gives width 144.
    // With no stops the width is 0.
    const double lead = tabs_.empty() ? 0 : tabs_.front().position;
    row += QStringLiteral("<td width=\"%1\">%2</td>").arg(pixels(lead)).arg(line_.lead);
    // Cells past the stops remain when the stops were cleared mid-line.
    for (size_t i = 0; i < std::max(tabs_.size(), line_.cells.size()); ++i) {
        // The loop covers the longer of the two lists: a missing stop is a default TabStop and a
        // missing cell is empty.
        const TabStop stop = i < tabs_.size() ? tabs_[i] : TabStop {};
        const QString content = i < line_.cells.size() ? line_.cells[i] : QString();
        const QString width
            = stop.width > 0 ? QStringLiteral(" width=\"%1\"").arg(pixels(stop.width)) : QString();
        const Justify j = cellJustify(stop);
        // A justified cell needs a p element, because td has no justify alignment here.
        if (j == Justify::Block)
            row += QStringLiteral("<td%1><p align=\"justify\">%2</p></td>").arg(width, content);
        else
            row += QStringLiteral("<td%1 align=\"%2\">%3</td>").arg(width, alignName(j), content);
    }
    return row + QStringLiteral("</tr></table>\n");
}

void HtmlCanvas::flushLine()
{
    if (line_.tabbed)
        write(tabRow());
    else if (!line_.lead.isEmpty())
        write(QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" "
                             "width=\"100%\"><tr><td align=\"%1\">%2</td></tr></table>\n")
                  .arg(alignName(line_.align), line_.lead));
    else
        write(QStringLiteral("<br>\n"));
    // Resetting the Line also returns its alignment to Left.
    line_ = Line {};
}

void HtmlCanvas::newLine()
{
    checkAbort();
    // An empty line still writes a br, so blank lines show. y_ only grows; nothing is checked
    // against a page.
    flushLine();
    x_ = marginLeft();
    y_ += lineHeight();
}

void HtmlCanvas::newPage()
{
    checkAbort();
    // Flushes only; no footer or header event fires and no break markup is written.
    if (!line_.empty())
        flushLine();
    x_ = marginLeft();
}

int HtmlCanvas::linesLeft() const
{
    return kNoPageBreaks; // the document is one long page
}

double HtmlCanvas::pageWidth() const
{
    // The size is always US Letter, swapped by orientation.
    return orientation_ == Orientation::Portrait ? 8.5 : 11.0;
}

double HtmlCanvas::pageHeight() const
{
    return orientation_ == Orientation::Portrait ? 11.0 : 8.5;
}

// ---- tab stops and fonts --------------------------------------------------

void HtmlCanvas::setTab(
    double position, Justify justify, double width, int margin, int boxLines, int shade)
{
    tabs_.add(position, justify, width, margin, boxLines, shade, marginLeft());
}

void HtmlCanvas::clearTabs()
{
    tabs_.clear();
}

void HtmlCanvas::clearAllTabs()
{
    tabs_.clearAll();
}

void HtmlCanvas::saveTabs(int set)
{
    tabs_.save(set);
}

void HtmlCanvas::restoreTabs(int set)
{
    tabs_.restore(set);
}

void HtmlCanvas::setFont(const QString& name, double size)
{
    // Starting from a default FontSpec clears bold, italic, underline and colour. The size is
    // taken as given, even zero.
    font_ = FontSpec {};
    font_.name = name;
    font_.size = size;
}
