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

constexpr double kPixelsPerInch = 96.0;
constexpr double kMeasureDpi = 600.0;
constexpr int kNoPageBreaks = 1000000;

int pixels(double inches)
{
    return int(std::lround(inches * kPixelsPerInch));
}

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

bool isCourier(const QString& face)
{
    return face.startsWith(QLatin1String("Courier"), Qt::CaseInsensitive);
}

} // namespace

HtmlCanvas::HtmlCanvas(QString title)
    : m_title(std::move(title))
{
    m_y = LineHeight();
}

int HtmlCanvas::fontTagSize(double points)
{
    const double limits[] = {8, 10, 12, 14, 18, 24};
    for (int i = 0; i < 6; ++i)
        if (points <= limits[i])
            return i + 1;
    return 7;
}

void HtmlCanvas::checkAbort() const
{
    if (m_aborted)
        throw ReportAborted {};
}

// ---- document -------------------------------------------------------------

QString HtmlCanvas::head() const
{
    QString doc = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                 "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html>\n");
    if (!m_title.isEmpty() || !m_styleSheet.isEmpty()) {
        doc += QStringLiteral("<head>\n");
        if (!m_title.isEmpty())
            doc += QStringLiteral("  <title>%1</title>\n").arg(htmlEscape(m_title));
        if (!m_styleSheet.isEmpty())
            doc += QStringLiteral("  <style type=\"text/css\">\n%1\n  </style>\n")
                       .arg(m_styleSheet);
        doc += QStringLiteral("</head>\n");
    }
    return doc;
}

QString HtmlCanvas::html() const
{
    QString doc = head();
    if (!m_bodyOpen)
        doc += QStringLiteral("<body>\n");
    doc += m_body;
    doc += QStringLiteral("</body>\n</html>\n");
    return doc;
}

bool HtmlCanvas::writeFile(const QString& path, QString* error) const
{
    QSaveFile file(path);
    const QByteArray bytes = html().toUtf8();
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write file %1: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

void HtmlCanvas::append(const QString& text)
{
    if (!m_out) {
        m_body += text;
        return;
    }
    if (!m_headWritten) {
        m_headWritten = true;
        m_pending += head().toUtf8();
    }
    m_pending += text.toUtf8();
    constexpr qsizetype kBlock = 256 * 1024;
    if (m_pending.size() >= kBlock)
        flushOutput();
}

void HtmlCanvas::flushOutput()
{
    if (!m_out || m_pending.isEmpty())
        return;
    // A write the disk cuts short says nothing; the next one says why.
    for (qsizetype done = 0; done < m_pending.size();) {
        const qint64 n = m_out->write(m_pending.constData() + done, m_pending.size() - done);
        if (n <= 0) {
            const auto* file = qobject_cast<QFileDevice*>(m_out);
            throw RenderError(
                QStringLiteral("Cannot write file %1: %2")
                    .arg(file ? QDir::toNativeSeparators(file->fileName()) : QString(),
                        m_out->errorString()));
        }
        done += n;
    }
    m_pending.clear();
}

void HtmlCanvas::write(const QString& markup)
{
    // A report that opens its own body (with a colour) replaces ours.
    if (!m_bodyOpen) {
        m_bodyOpen = true;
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
    fireEvent(m_header);
}

void HtmlCanvas::endReport()
{
    checkAbort();
    if (m_ended)
        return;
    // A line left open is written; no empty line is added at the end.
    if (!m_line.empty())
        flushLine();
    fireEvent(m_footer);
    if (!m_line.empty())
        flushLine();
    m_ended = true;
    if (m_out) {
        if (!m_bodyOpen)
            append(QStringLiteral("<body>\n"));
        append(QStringLiteral("</body>\n</html>\n"));
        flushOutput();
    }
}

// ---- text -----------------------------------------------------------------

QString HtmlCanvas::styled(const QString& text) const
{
    QString out = htmlEscape(text);
    if (out.isEmpty())
        return out;
    if (m_font.underline)
        out = QStringLiteral("<u>%1</u>").arg(out);
    if (m_font.italic)
        out = QStringLiteral("<i>%1</i>").arg(out);
    if (m_font.bold)
        out = QStringLiteral("<b>%1</b>").arg(out);
    if (isCourier(m_font.name))
        return QStringLiteral("<pre>%1</pre>").arg(out);
    const QString face
        = m_trueTypeNames ? QStringLiteral(" face=\"%1\"").arg(htmlEscape(m_font.name)) : QString();
    return QStringLiteral("<font size=\"%1\"%2>%3</font>")
        .arg(fontTagSize(m_font.size))
        .arg(face, out);
}

void HtmlCanvas::placePiece(const QString& markup)
{
    if (m_line.tabbed)
        m_line.cells.back() += markup;
    else
        m_line.lead += markup;
}

void HtmlCanvas::Print(const QString& text)
{
    checkAbort();
    const QStringList pieces = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // A TAB opens the next stop's cell; past the last stop the text
        // continues where it is, as on paper.
        if (i > 0 && m_line.cells.size() < m_tabs.size()) {
            m_line.tabbed = true;
            m_line.cells.emplace_back();
        }
        placePiece(styled(pieces[i]));
    }
    m_x += TextWidth(text);
}

void HtmlCanvas::PrintLine(const QString& text)
{
    Print(text);
    NewLine();
}

void HtmlCanvas::PrintTab(const QString& text)
{
    checkAbort();
    if (m_line.cells.size() < m_tabs.size()) {
        const TabStop& stop = m_tabs[m_line.cells.size()];
        m_line.tabbed = true;
        m_line.cells.emplace_back();
        if (stop.width > 0) {
            placePiece(styled(FitText(text, stop.width - 2 * stop.margin)));
            return;
        }
    }
    placePiece(styled(text));
}

void HtmlCanvas::PrintLeft(const QString& text, double x)
{
    checkAbort();
    if (!m_line.tabbed)
        m_line.align = Justify::Left;
    placePiece(styled(text));
    m_x = x + TextWidth(text);
}

void HtmlCanvas::PrintCenter(const QString& text, double x)
{
    checkAbort();
    if (!m_line.tabbed)
        m_line.align = Justify::Center;
    placePiece(styled(text));
    m_x = x + TextWidth(text) / 2;
}

void HtmlCanvas::PrintRight(const QString& text, double x)
{
    checkAbort();
    if (!m_line.tabbed)
        m_line.align = Justify::Right;
    placePiece(styled(text));
    m_x = x;
}

void HtmlCanvas::PrintRaw(const QString& text)
{
    checkAbort();
    if (m_line.empty())
        write(text);
    else
        placePiece(text);
}

const TextMeasure& HtmlCanvas::measure() const
{
    for (const auto& [font, measure] : m_measures)
        if (font == m_font)
            return *measure;
    m_measures.emplace_back(m_font, std::make_unique<TextMeasure>(m_font, kMeasureDpi));
    return *m_measures.back().second;
}

double HtmlCanvas::TextWidth(const QString& text) const
{
    return measure().width(text) / kMeasureDpi;
}

QString HtmlCanvas::FitText(const QString& text, double width) const
{
    const TextMeasure& m = measure();
    QString fitted = text;
    while (!fitted.isEmpty() && m.width(fitted) / kMeasureDpi > width)
        fitted.chop(1);
    return fitted;
}

// ---- lines ----------------------------------------------------------------

Justify HtmlCanvas::cellJustify(const TabStop& stop) const
{
    return m_tabJustify == Justify::None ? stop.justify : m_tabJustify;
}

QString HtmlCanvas::tabRow() const
{
    const bool boxed = std::any_of(m_tabs.stops().begin(), m_tabs.stops().end(),
        [](const TabStop& s) { return s.boxLines != 0; });
    QString row = QStringLiteral("<table border=\"%1\" cellspacing=\"0\" cellpadding=\"0\"><tr>")
                      .arg(boxed ? 1 : 0);
    const double lead = m_tabs.empty() ? 0 : m_tabs.front().position;
    row += QStringLiteral("<td width=\"%1\">%2</td>").arg(pixels(lead)).arg(m_line.lead);
    // Cells past the stops remain when the stops were cleared mid-line.
    for (size_t i = 0; i < std::max(m_tabs.size(), m_line.cells.size()); ++i) {
        const TabStop stop = i < m_tabs.size() ? m_tabs[i] : TabStop {};
        const QString content = i < m_line.cells.size() ? m_line.cells[i] : QString();
        const QString width
            = stop.width > 0 ? QStringLiteral(" width=\"%1\"").arg(pixels(stop.width)) : QString();
        const Justify j = cellJustify(stop);
        if (j == Justify::Block)
            row += QStringLiteral("<td%1><p align=\"justify\">%2</p></td>").arg(width, content);
        else
            row += QStringLiteral("<td%1 align=\"%2\">%3</td>").arg(width, alignName(j), content);
    }
    return row + QStringLiteral("</tr></table>\n");
}

void HtmlCanvas::flushLine()
{
    if (m_line.tabbed)
        write(tabRow());
    else if (!m_line.lead.isEmpty())
        write(QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" "
                             "width=\"100%\"><tr><td align=\"%1\">%2</td></tr></table>\n")
                  .arg(alignName(m_line.align), m_line.lead));
    else
        write(QStringLiteral("<br>\n"));
    m_line = Line {};
}

void HtmlCanvas::NewLine()
{
    checkAbort();
    flushLine();
    m_x = MarginLeft();
    m_y += LineHeight();
}

void HtmlCanvas::NewPage()
{
    checkAbort();
    if (!m_line.empty())
        flushLine();
    m_x = MarginLeft();
}

int HtmlCanvas::LinesLeft() const
{
    return kNoPageBreaks; // the document is one long page
}

double HtmlCanvas::PageWidth() const
{
    return m_orientation == Orientation::Portrait ? 8.5 : 11.0;
}

double HtmlCanvas::PageHeight() const
{
    return m_orientation == Orientation::Portrait ? 11.0 : 8.5;
}

// ---- tab stops and fonts --------------------------------------------------

void HtmlCanvas::SetTab(
    double position, Justify justify, double width, int margin, int boxLines, int shade)
{
    m_tabs.add(position, justify, width, margin, boxLines, shade, MarginLeft());
}

void HtmlCanvas::ClearTabs()
{
    m_tabs.clear();
}

void HtmlCanvas::ClearAllTabs()
{
    m_tabs.clearAll();
}

void HtmlCanvas::SaveTabs(int set)
{
    m_tabs.save(set);
}

void HtmlCanvas::RestoreTabs(int set)
{
    m_tabs.restore(set);
}

void HtmlCanvas::SetFont(const QString& name, double size)
{
    m_font = FontSpec {};
    m_font.name = name;
    m_font.size = size;
}
