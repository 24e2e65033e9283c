/*
 * Draws the parts the compliance blotters have in common on a ReportCanvas: the page number, the
 * centred title, the header with its agent, date-range and broker block, and the opening of each
 * section. breakPage wraps checkForNewPage with a callback that redraws the page number, title,
 * tab stops and column headings on each new page, so every blotter gets the same page furniture
 * from its BlotterBody. The progress helpers drive the context's optional status object row by
 * row. The HTML half reuses the same header data but emits each cell through printFormatText,
 * which wraps the text in a FONT COLOR tag, inside a beige block that printHTMLHeader opens and
 * printHTMLFooter closes.
 */
#include "compliance/ComplianceFrame.h"

#include "core/Format.h"
#include "output/FontRole.h"

#include <QRegularExpression>

#include <limits>

// ---- names and dates ----

NameList::NameList(const QStringList& names)
{
    // Names are stored case-folded, so contains() folds its argument the same way; "SMITH" and
    // "smith" are one entry.
    folded_.reserve(names.size());
    for (const QString& name : names)
        folded_.insert(name.toCaseFolded());
}

bool NameList::contains(const QString& name) const
{
    return folded_.contains(name.toCaseFolded());
}

QString blotterDateText(const QDate& date)
{
    return formatDate(QStringLiteral("mm/dd/yyyy"), date);
}

QDate parseBlotterDate(const QString& text)
{
    // Month first, then day, then a four-digit year; one or two digits each, and surrounding
    // spaces are trimmed.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // Parts out of range, such as a month of 13, make the QDate constructor return an invalid
    // date.
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

BlotterHeading blotterHeading(
    ClientDatabase& db, const QString& title, const BlotterOptions& options)
{
    // The right edge keeps its default, compliance::kRightEdge.
    return {title, options.agent, options.dateStart, options.dateEnd, loadBroker(db)};
}

void useComplianceFonts(ReportContext& ctx)
{
    // The test is on the Report Header role only: a context that has it keeps its whole font set,
    // otherwise the set is replaced by the compliance defaults.
    if (!ctx.fonts.contains(RoleName::reportheader))
        ctx.fonts = FontRoles::compliance();
}

// ---- paper ----

void setReportFont(ReportCanvas& canvas, const ReportContext& ctx, int code)
{
    const QString role = FontRoles::complianceCodeRole(code);
    // Codes with no compliance role give an empty role name, and the current font stays.
    if (!role.isEmpty())
        ctx.assignFont(canvas, role);
}

void printReportPageNum(ReportCanvas& canvas)
{
    // Both tab clears run before the single left stop, and the stops are cleared again at the end,
    // so each caller sets its own stops afterwards.
    canvas.clearTabs();
    canvas.clearAllTabs();
    canvas.setTab(0.5, Justify::Left);
    canvas.setFont(QStringLiteral("Arial"), 8);
    canvas.print(QStringLiteral("\tPage: ") + QString::number(canvas.currentPage()));
    for (int i = 0; i < 3; ++i)
        canvas.newLine();
    canvas.clearTabs();
}

void printBlotterTitle(ReportCanvas& canvas, const ReportContext& ctx, const QString& title)
{
    canvas.clearTabs();
    canvas.setTab(compliance::kTitleStop, Justify::Center);
    setReportFont(canvas, ctx, compliance::ReportHeaderFont);
    // The leading tab moves to the centred stop at kTitleStop, where the title is centred.
    canvas.print(u'\t' + title);
    canvas.newLine();
    canvas.newLine();
}

namespace {

void newLines(ReportCanvas& canvas, int n)
{
    for (int i = 0; i < n; ++i)
        canvas.newLine();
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
    // A Phone1 whose first character is a space is treated like an empty one and left out.
    return !b.Phone1.isEmpty() && b.Phone1.at(0) != u' ';
}

void printShortHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h)
{
    canvas.setBold(false);
    canvas.print(generatedOn(ctx));
    newLines(canvas, 2);
    setReportFont(canvas, ctx, compliance::AgentInfoFont);
    canvas.print(QStringLiteral("\tAgent: ") + h.agent.Name);
    canvas.newLine();
    canvas.print(u'\t' + dateRange(h, compliance::DateRangeSeparator));
    newLines(canvas, 3);
}

// The broker's lines under its name, right-justified beside the date range.
void printBrokerLines(ReportCanvas& canvas, const BrokerInfo& b)
{
    // The first tab reaches the right-justified stop on the date-range line, so the contact sits
    // beside the dates.
    if (!b.Contact.isEmpty())
        canvas.print(u'\t' + b.Contact);
    if (!b.Address1.isEmpty()) {
        // Without a contact, Address1 takes its place on the date-range line; with one, Address1
        // starts the next line.
        if (!b.Contact.isEmpty()) {
            canvas.newLine();
            canvas.print(QStringLiteral("\t\t") + b.Address1);
        } else {
            canvas.print(u'\t' + b.Address1);
        }
    }
    // Each later line opens a new line and needs two tabs, skipping the left stop to reach the
    // right edge; empty parts add no line.
    for (const QString& line : {b.Address2, cityLine(b), phonePrinted(b) ? b.Phone1 : QString()}) {
        if (line.isEmpty())
            continue;
        canvas.newLine();
        canvas.print(QStringLiteral("\t\t") + line);
    }
    canvas.newLine();
}

void printLongHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h)
{
    canvas.setFont(QStringLiteral("Arial"), 8);
    canvas.print(generatedOn(ctx));
    // The second tab puts "Report generated for:" at the right stop, on the same line as the date.
    canvas.print(QStringLiteral("\tReport generated for:"));
    newLines(canvas, 2);
    setReportFont(canvas, ctx, compliance::AgentInfoFont);
    if (h.agent.AgentNo.isEmpty())
        canvas.print(QStringLiteral("\tRepresentative: ") + h.agent.Name);
    else
        canvas.print(QStringLiteral("\tRepresentative / # : ") + h.agent.Name
            + QStringLiteral(" / ") + h.agent.AgentNo);
    setReportFont(canvas, ctx, compliance::BrokerInfoFont);
    // The broker's name goes to the right stop on the same line as the representative.
    canvas.print(u'\t' + h.broker.Name);
    canvas.newLine();
    setReportFont(canvas, ctx, compliance::AgentInfoFont);
    canvas.print(u'\t' + dateRange(h, compliance::DateRangeSeparator));
    setReportFont(canvas, ctx, compliance::BrokerInfoFont);
    printBrokerLines(canvas, h.broker);
}

} // namespace

void printReportHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h)
{
    canvas.clearTabs();
    printReportPageNum(canvas);
    printBlotterTitle(canvas, ctx, h.title);
    canvas.setFont(QStringLiteral("Arial"), 8);
    canvas.clearTabs();
    canvas.setTab(0.5, Justify::Left);
    canvas.setTab(h.rightEdge, Justify::Right);
    canvas.setFont(QStringLiteral("Arial"), 8);
    newLines(canvas, 2);
    // An empty broker name picks the short form, which prints no broker block at all.
    if (h.broker.Name.isEmpty())
        printShortHeader(canvas, ctx, h);
    else
        printLongHeader(canvas, ctx, h);
}

namespace {

constexpr int kBlotterBreakLines = 7; // a page breaks with fewer lines left
constexpr int kHeadingLines = 4; // the lines printBodyHeader moves down

bool breakPage(ReportCanvas& canvas, const ReportContext& ctx, const BlotterBody& body, bool always)
{
    PageBreakRule rule = pagebreak::blotter(body.nextPageNumber);
    if (always)
        rule.threshold = std::numeric_limits<int>::max();
    return checkForNewPage(
        canvas, ctx, FurnitureVariant {}, rule, 0, [&ctx, &body](ReportCanvas& c) {
            c.newLine();
            printReportPageNum(c);
            printBlotterTitle(c, ctx, body.title);
            body.setBodyTabs(c);
            body.printBodyHeader(c, ctx);
            setReportFont(c, ctx, compliance::ReportBodyFont);
        });
}

} // namespace

bool checkForNewPage(ReportCanvas& canvas, const ReportContext& ctx, const BlotterBody& body)
{
    return breakPage(canvas, ctx, body, false);
}

void printSectionTitle(ReportCanvas& canvas, const ReportContext& ctx, const BlotterBody& body,
    const QString& title, bool fontFirst)
{
    // Settles a break that the previous section's last row left pending, before the title is
    // printed.
    checkForNewPage(canvas, ctx, body);
    if (fontFirst)
        setReportFont(canvas, ctx, compliance::ProductHeaderFont);
    newLines(canvas, 2);
    if (!fontFirst)
        setReportFont(canvas, ctx, compliance::ProductHeaderFont);
    canvas.print(u'\t' + title);
    canvas.newLine();
    const int left = canvas.linesLeft();
    // For example, 10 lines left: 10 - 4 = 6 is under 7, so the headings would leave no room for a
    // row and the page breaks instead, reprinting them there; with 12 left, 8 remain and the
    // headings print here; with 7 or fewer, neither branch runs and the check below decides.
    if (left > kBlotterBreakLines && left - kHeadingLines < kBlotterBreakLines)
        breakPage(canvas, ctx, body, true);
    else if (left > kBlotterBreakLines)
        body.printBodyHeader(canvas, ctx);
    checkForNewPage(canvas, ctx, body);
}

void printEmptySection(ReportCanvas& canvas, const ReportContext& ctx, const BlotterBody& body)
{
    // An empty text prints nothing, not even a blank line.
    if (body.emptySection.isEmpty())
        return;
    setReportFont(canvas, ctx, compliance::ReportBodyFont);
    canvas.print(u'\t' + body.emptySection);
    canvas.newLine();
}

QString firstRowJoin(const QString& table, const QString& alias, const QString& where)
{
    // For example, ("ACCT", "a", "k.Id = t.AcctId") joins the lowest-rowid ACCT row whose Id
    // matches; the where must name the table through the alias k, and a key without a match leaves
    // a's columns NULL.
    return QStringLiteral("LEFT JOIN %1 %2 ON %2.rowid = (SELECT k.rowid FROM %1 k WHERE %3 "
                          "ORDER BY k.rowid LIMIT 1)\n")
        .arg(table, alias, where);
}

void startSectionProgress(const ReportContext& ctx, qint64 rows, const QString& message)
{
    // Every progress helper returns at once when the context has no status object.
    if (!ctx.status)
        return;
    ctx.status->setProgressMin(0);
    // The maximum is one below the row count, with the minimum at 0.
    ctx.status->setProgressMax(rows - 1);
    ctx.status->setStatusInfo(message);
}

void checkCancel(ReportCanvas& canvas, const ReportContext& ctx)
{
    // Only polls: the canvas aborts, and the row loop goes on unless the caller stops it.
    if (ctx.cancelRequested())
        canvas.abort();
}

void rowDone(const ReportContext& ctx)
{
    if (!ctx.status)
        return;
    // Events are pumped before the gauge moves, so a cancel click is seen on the next row's poll.
    ctx.status->processEvents();
    ctx.status->addProgress(1);
}

void endSectionProgress(const ReportContext& ctx)
{
    if (ctx.status)
        ctx.status->setProgress(0);
}

void startEditionSectionProgress(const ReportContext& ctx, qint64 rows, const QString& message)
{
    if (!ctx.status)
        return;
    ctx.status->setProgressMin(0);
    // Unlike startSectionProgress, the value is reset and the maximum is the full row count.
    ctx.status->setProgress(0);
    ctx.status->setProgressMax(rows);
    ctx.status->setStatusInfo(message);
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
    // An invalid colour prints as black, e.g. an empty shade from a combo with no current item.
    if (!color.isValid())
        return QStringLiteral("000000");
    // Each channel is two hex digits zero-padded and upper-cased, so Qt::yellow (255, 255, 0)
    // gives "FFFF00".
    return QStringLiteral("%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

void printFormatText(ReportCanvas& canvas, const QString& text, const FontSpec& font)
{
    // The canvas font is set from the role's spec as well as the tag's colour.
    canvas.setFont(font.name, font.size);
    canvas.setFontColor(font.color);
    canvas.setBold(font.bold);
    canvas.setItalic(font.italic);
    canvas.setUnderline(font.underline);
    // The tag is markup of ours; the text goes through the canvas's escaping.
    canvas.print(QStringLiteral("\t"));
    canvas.printRaw(QStringLiteral("<FONT COLOR=\"#%1\">").arg(htmlColorDigits(font.color)));
    canvas.print(text);
    canvas.printRaw(QStringLiteral("</FONT>"));
}

QString fitHtmlText(const TextMeasure& measure, double dpi, const QString& text, double width)
{
    // A zero or negative width means no limit, and the text is returned whole.
    if (width <= 0)
        return text;
    QString fitted = text;
    // Chops one character at a time from the end until the measured width, in inches, fits; for
    // example at 96 dpi and 1.0 in it stops at 96 pixels or less. Text that cannot fit at all
    // comes back empty.
    while (!fitted.isEmpty() && measure.width(fitted) / dpi > width)
        fitted.chop(1);
    return fitted;
}

namespace {

const FontSpec& roleFont(const ReportContext& ctx, int code)
{
    // A code with no compliance role looks up the empty role name in the font set.
    return ctx.fonts.font(FontRoles::complianceCodeRole(code));
}

void printHtmlShortHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h)
{
    canvas.setBold(false);
    canvas.print(generatedOn(ctx));
    newLines(canvas, 2);
    // The agent number decides only the label here; the number itself is not printed in the short
    // form.
    const QString agent = h.agent.AgentNo.isEmpty()
        ? QStringLiteral("Representative: ") + h.agent.Name
        : QStringLiteral("Representative / #: ") + h.agent.Name;
    printFormatText(canvas, agent, roleFont(ctx, compliance::AgentInfoFont));
    canvas.newLine();
    printFormatText(
        canvas, dateRange(h, QStringLiteral(" - ")), roleFont(ctx, compliance::AgentInfoFont));
    newLines(canvas, 3);
}

void printHtmlLongHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h)
{
    const BrokerInfo& b = h.broker;
    canvas.setFont(QStringLiteral("Arial"), 8);
    canvas.print(generatedOn(ctx));
    canvas.print(QStringLiteral("\tReport generated for:"));
    newLines(canvas, 2);
    QString agent = QStringLiteral("Agent: ") + h.agent.Name;
    if (!h.agent.AgentNo.isEmpty())
        agent += QStringLiteral(" / ") + h.agent.AgentNo;
    printFormatText(canvas, agent, roleFont(ctx, compliance::AgentInfoFont));
    // The agent cell and the broker name share one line, in their own role fonts.
    printFormatText(canvas, b.Name, roleFont(ctx, compliance::BrokerInfoFont));
    canvas.newLine();
    printFormatText(canvas, dateRange(h, compliance::DateRangeSeparator),
        roleFont(ctx, compliance::AgentInfoFont));
    const FontSpec& broker = roleFont(ctx, compliance::BrokerInfoFont);
    // As on paper, the contact takes the cell beside the date range, and Address1 moves down a
    // line only when a contact is present.
    if (!b.Contact.isEmpty())
        printFormatText(canvas, b.Contact, broker);
    if (!b.Address1.isEmpty()) {
        if (!b.Contact.isEmpty()) {
            canvas.newLine();
            canvas.print(QStringLiteral("\t"));
        }
        printFormatText(canvas, b.Address1, broker);
    }
    for (const QString& line : {b.Address2, cityLine(b), phonePrinted(b) ? b.Phone1 : QString()}) {
        if (line.isEmpty())
            continue;
        canvas.newLine();
        // The extra tab skips the left cell so that each broker line lands in the right-hand cell.
        canvas.print(QStringLiteral("\t"));
        printFormatText(canvas, line, broker);
    }
    canvas.newLine();
}

} // namespace

void printHTMLHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h)
{
    // Opens the block that printHTMLFooter closes; the two calls must be paired.
    canvas.printRaw(QStringLiteral("<div style=\"background-color: beige\">"));
    canvas.clearTabs();
    canvas.clearAllTabs();
    canvas.setTab(0, Justify::Center, 12);
    canvas.newLine();
    printFormatText(canvas, h.title, roleFont(ctx, compliance::ReportHeaderFont));
    canvas.newLine();
    canvas.clearTabs();
    canvas.setTab(0, Justify::Left, 6);
    canvas.setTab(6, Justify::Right, 6);
    canvas.setFont(QStringLiteral("Arial"), 8);
    newLines(canvas, 2);
    // The same broker-name test as on paper picks the short or long form.
    if (h.broker.Name.isEmpty())
        printHtmlShortHeader(canvas, ctx, h);
    else
        printHtmlLongHeader(canvas, ctx, h);
}

void printHTMLFooter(ReportCanvas& canvas)
{
    // The new line closes the last row before the block ends.
    canvas.newLine();
    canvas.printRaw(QStringLiteral("</div>"));
}

void printHTMLSectionTitle(ReportCanvas& canvas, const ReportContext& ctx, const QString& title)
{
    canvas.newLine();
    canvas.clearTabs();
    canvas.clearAllTabs();
    // Clears every stop and sets one, so the title cell spans the page.
    canvas.setTab(0, Justify::Left, 12);
    printFormatText(canvas, title, roleFont(ctx, compliance::ProductHeaderFont));
    canvas.newLine();
}
