#include "compliance/ComplianceFrame.h"

#include "core/Format.h"
#include "output/FontRole.h"

#include <QRegularExpression>

#include <limits>

// ---- names and dates ----

NameList::NameList(const QStringList& names)
{
    m_folded.reserve(names.size());
    for (const QString& name : names)
        m_folded.insert(name.toCaseFolded());
}

bool NameList::contains(const QString& name) const
{
    return m_folded.contains(name.toCaseFolded());
}

QString blotterDateText(const QDate& date)
{
    return formatDate(QStringLiteral("mm/dd/yyyy"), date);
}

QDate parseBlotterDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

// ---- paper ----

void SetReportFont(ReportCanvas& canvas, const ReportContext& ctx, int code)
{
    const QString role = FontRoles::complianceCodeRole(code);
    if (!role.isEmpty())
        ctx.assignFont(canvas, role);
}

void PrintReportPageNum(ReportCanvas& canvas)
{
    canvas.ClearTabs();
    canvas.ClearAllTabs();
    canvas.SetTab(0.5, Justify::Left);
    canvas.SetFont(QStringLiteral("Arial"), 8);
    canvas.Print(QStringLiteral("\tPage: ") + QString::number(canvas.CurrentPage()));
    for (int i = 0; i < 3; ++i)
        canvas.NewLine();
    canvas.ClearTabs();
}

void PrintBlotterTitle(ReportCanvas& canvas, const ReportContext& ctx, const QString& title)
{
    canvas.ClearTabs();
    canvas.SetTab(compliance::kTitleStop, Justify::Center);
    SetReportFont(canvas, ctx, 0);
    canvas.Print(u'\t' + title);
    canvas.NewLine();
    canvas.NewLine();
}

namespace {

void newLines(ReportCanvas& canvas, int n)
{
    for (int i = 0; i < n; ++i)
        canvas.NewLine();
}

QString dateRange(const BlotterHeading& h, const QString& separator)
{
    return QStringLiteral("Date Range: ") + blotterDateText(h.from) + separator
        + blotterDateText(h.to);
}

QString generatedOn(const ReportContext& ctx)
{
    return QStringLiteral("\tReport generated on: ") + blotterDateText(ctx.today);
}

// "City, ST Zip", each part only when set (an empty city with a state
// starts with ", ").
QString cityLine(const BrokerInfo& b)
{
    QString line = b.City;
    if (!b.State.isEmpty())
        line += QStringLiteral(", ") + b.State;
    if (!b.ZipCode.isEmpty())
        line += u' ' + b.ZipCode;
    return line;
}

bool phonePrinted(const BrokerInfo& b)
{
    return !b.Phone1.isEmpty() && b.Phone1.at(0) != u' ';
}

void printShortHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h)
{
    canvas.SetBold(false);
    canvas.Print(generatedOn(ctx));
    newLines(canvas, 2);
    SetReportFont(canvas, ctx, 4);
    canvas.Print(QStringLiteral("\tAgent: ") + h.agent.Name);
    canvas.NewLine();
    canvas.Print(u'\t' + dateRange(h, compliance::DateRangeSeparator));
    newLines(canvas, 3);
}

// The broker's lines under its name, right-justified beside the date range.
void printBrokerLines(ReportCanvas& canvas, const BrokerInfo& b)
{
    if (!b.Contact.isEmpty())
        canvas.Print(u'\t' + b.Contact);
    if (!b.Address1.isEmpty()) {
        if (!b.Contact.isEmpty()) {
            canvas.NewLine();
            canvas.Print(QStringLiteral("\t\t") + b.Address1);
        } else {
            canvas.Print(u'\t' + b.Address1);
        }
    }
    for (const QString& line : {b.Address2, cityLine(b), phonePrinted(b) ? b.Phone1 : QString()}) {
        if (line.isEmpty())
            continue;
        canvas.NewLine();
        canvas.Print(QStringLiteral("\t\t") + line);
    }
    canvas.NewLine();
}

void printLongHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h)
{
    canvas.SetFont(QStringLiteral("Arial"), 8);
    canvas.Print(generatedOn(ctx));
    canvas.Print(QStringLiteral("\tReport generated for:"));
    newLines(canvas, 2);
    SetReportFont(canvas, ctx, 4);
    if (h.agent.AgentNo.isEmpty())
        canvas.Print(QStringLiteral("\tRepresentative: ") + h.agent.Name);
    else
        canvas.Print(QStringLiteral("\tRepresentative / # : ") + h.agent.Name
            + QStringLiteral(" / ") + h.agent.AgentNo);
    SetReportFont(canvas, ctx, 1);
    canvas.Print(u'\t' + h.broker.Name);
    canvas.NewLine();
    SetReportFont(canvas, ctx, 4);
    canvas.Print(u'\t' + dateRange(h, compliance::DateRangeSeparator));
    SetReportFont(canvas, ctx, 1);
    printBrokerLines(canvas, h.broker);
}

} // namespace

void PrintReportHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h)
{
    canvas.ClearTabs();
    PrintReportPageNum(canvas);
    PrintBlotterTitle(canvas, ctx, h.title);
    canvas.SetFont(QStringLiteral("Arial"), 8);
    canvas.ClearTabs();
    canvas.SetTab(0.5, Justify::Left);
    canvas.SetTab(h.rightEdge, Justify::Right);
    canvas.SetFont(QStringLiteral("Arial"), 8);
    newLines(canvas, 2);
    if (h.broker.Name.isEmpty())
        printShortHeader(canvas, ctx, h);
    else
        printLongHeader(canvas, ctx, h);
}

namespace {

constexpr int kBlotterBreakLines = 7; // a page breaks with fewer lines left
constexpr int kHeadingLines = 4; // the lines PrintBodyHeader moves down

bool breakPage(ReportCanvas& canvas, const ReportContext& ctx, const BlotterBody& body, bool always)
{
    PageBreakRule rule = pagebreak::Blotter(body.nextPageNumber);
    if (always)
        rule.threshold = std::numeric_limits<int>::max();
    return CheckForNewPage(
        canvas, ctx, FurnitureVariant {}, rule, 0, [&ctx, &body](ReportCanvas& c) {
            c.NewLine();
            PrintReportPageNum(c);
            PrintBlotterTitle(c, ctx, body.title);
            body.SetBodyTabs(c);
            body.PrintBodyHeader(c, ctx);
            SetReportFont(c, ctx, 3);
        });
}

} // namespace

bool CheckForNewPage(ReportCanvas& canvas, const ReportContext& ctx, const BlotterBody& body)
{
    return breakPage(canvas, ctx, body, false);
}

void PrintSectionTitle(ReportCanvas& canvas, const ReportContext& ctx, const BlotterBody& body,
    const QString& title, bool fontFirst)
{
    CheckForNewPage(canvas, ctx, body);
    if (fontFirst)
        SetReportFont(canvas, ctx, 5);
    newLines(canvas, 2);
    if (!fontFirst)
        SetReportFont(canvas, ctx, 5);
    canvas.Print(u'\t' + title);
    canvas.NewLine();
    const int left = canvas.LinesLeft();
    if (left > kBlotterBreakLines && left - kHeadingLines < kBlotterBreakLines)
        breakPage(canvas, ctx, body, true);
    else if (left > kBlotterBreakLines)
        body.PrintBodyHeader(canvas, ctx);
    CheckForNewPage(canvas, ctx, body);
}

void PrintEmptySection(ReportCanvas& canvas, const ReportContext& ctx, const BlotterBody& body)
{
    if (body.emptySection.isEmpty())
        return;
    SetReportFont(canvas, ctx, 3);
    canvas.Print(u'\t' + body.emptySection);
    canvas.NewLine();
}

QString firstRowJoin(const QString& table, const QString& alias, const QString& where)
{
    return QStringLiteral("LEFT JOIN %1 %2 ON %2.rowid = (SELECT k.rowid FROM %1 k WHERE %3 "
                          "ORDER BY k.rowid LIMIT 1)\n")
        .arg(table, alias, where);
}

void startSectionProgress(const ReportContext& ctx, qint64 rows, const QString& message)
{
    if (!ctx.status)
        return;
    ctx.status->SetProgressMin(0);
    ctx.status->SetProgressMax(rows - 1);
    ctx.status->SetStatusInfo(message);
}

void checkCancel(ReportCanvas& canvas, const ReportContext& ctx)
{
    if (ctx.cancelRequested())
        canvas.Abort();
}

void rowDone(const ReportContext& ctx)
{
    if (!ctx.status)
        return;
    ctx.status->processEvents();
    ctx.status->AddProgress(1);
}

void endSectionProgress(const ReportContext& ctx)
{
    if (ctx.status)
        ctx.status->SetProgress(0);
}

// ---- HTML ----

QString blotterHtmlStyle()
{
    return QStringLiteral(
        "    body, td { font-family: Arial, \"Liberation Sans\", Helvetica, sans-serif; }\n"
        "    td { padding: 1px 6px 1px 0; vertical-align: top; overflow-wrap: anywhere; }");
}

QString htmlColorDigits(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("000000");
    return QStringLiteral("%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

void PrintFormatText(ReportCanvas& canvas, const QString& text, const FontSpec& font)
{
    canvas.SetFont(font.name, font.size);
    canvas.SetFontColor(font.color);
    canvas.SetBold(font.bold);
    canvas.SetItalic(font.italic);
    canvas.SetUnderline(font.underline);
    // The tag is markup of ours; the text goes through the canvas's escaping.
    canvas.Print(QStringLiteral("\t"));
    canvas.PrintRaw(QStringLiteral("<FONT COLOR=\"#%1\">").arg(htmlColorDigits(font.color)));
    canvas.Print(text);
    canvas.PrintRaw(QStringLiteral("</FONT>"));
}

QString fitHtmlText(const TextMeasure& measure, double dpi, const QString& text, double width)
{
    if (width <= 0)
        return text;
    QString fitted = text;
    while (!fitted.isEmpty() && measure.width(fitted) / dpi > width)
        fitted.chop(1);
    return fitted;
}

namespace {

const FontSpec& roleFont(const ReportContext& ctx, int code)
{
    return ctx.fonts.font(FontRoles::complianceCodeRole(code));
}

void printHtmlShortHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h)
{
    canvas.SetBold(false);
    canvas.Print(generatedOn(ctx));
    newLines(canvas, 2);
    const QString agent = h.agent.AgentNo.isEmpty()
        ? QStringLiteral("Representative: ") + h.agent.Name
        : QStringLiteral("Representative / #: ") + h.agent.Name;
    PrintFormatText(canvas, agent, roleFont(ctx, 4));
    canvas.NewLine();
    PrintFormatText(canvas, dateRange(h, QStringLiteral(" - ")), roleFont(ctx, 4));
    newLines(canvas, 3);
}

void printHtmlLongHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h)
{
    const BrokerInfo& b = h.broker;
    canvas.SetFont(QStringLiteral("Arial"), 8);
    canvas.Print(generatedOn(ctx));
    canvas.Print(QStringLiteral("\tReport generated for:"));
    newLines(canvas, 2);
    QString agent = QStringLiteral("Agent: ") + h.agent.Name;
    if (!h.agent.AgentNo.isEmpty())
        agent += QStringLiteral(" / ") + h.agent.AgentNo;
    PrintFormatText(canvas, agent, roleFont(ctx, 4));
    PrintFormatText(canvas, b.Name, roleFont(ctx, 1));
    canvas.NewLine();
    PrintFormatText(canvas, dateRange(h, compliance::DateRangeSeparator), roleFont(ctx, 4));
    const FontSpec& broker = roleFont(ctx, 1);
    if (!b.Contact.isEmpty())
        PrintFormatText(canvas, b.Contact, broker);
    if (!b.Address1.isEmpty()) {
        if (!b.Contact.isEmpty()) {
            canvas.NewLine();
            canvas.Print(QStringLiteral("\t"));
        }
        PrintFormatText(canvas, b.Address1, broker);
    }
    for (const QString& line : {b.Address2, cityLine(b), phonePrinted(b) ? b.Phone1 : QString()}) {
        if (line.isEmpty())
            continue;
        canvas.NewLine();
        canvas.Print(QStringLiteral("\t"));
        PrintFormatText(canvas, line, broker);
    }
    canvas.NewLine();
}

} // namespace

void PrintHTMLHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h)
{
    canvas.PrintRaw(QStringLiteral("<div style=\"background-color: beige\">"));
    canvas.ClearTabs();
    canvas.ClearAllTabs();
    canvas.SetTab(0, Justify::Center, 12);
    canvas.NewLine();
    PrintFormatText(canvas, h.title, roleFont(ctx, 0));
    canvas.NewLine();
    canvas.ClearTabs();
    canvas.SetTab(0, Justify::Left, 6);
    canvas.SetTab(6, Justify::Right, 6);
    canvas.SetFont(QStringLiteral("Arial"), 8);
    newLines(canvas, 2);
    if (h.broker.Name.isEmpty())
        printHtmlShortHeader(canvas, ctx, h);
    else
        printHtmlLongHeader(canvas, ctx, h);
}

void PrintHTMLFooter(ReportCanvas& canvas)
{
    canvas.NewLine();
    canvas.PrintRaw(QStringLiteral("</div>"));
}

void PrintHTMLSectionTitle(ReportCanvas& canvas, const ReportContext& ctx, const QString& title)
{
    canvas.NewLine();
    canvas.ClearTabs();
    canvas.ClearAllTabs();
    canvas.SetTab(0, Justify::Left, 12);
    PrintFormatText(canvas, title, roleFont(ctx, 5));
    canvas.NewLine();
}
