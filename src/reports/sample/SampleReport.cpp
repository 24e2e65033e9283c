/*
 * Prints a demonstration report that exercises the page canvas: tab stops and justification, fonts
 * and styles, shaded and boxed cells, pen styles, two chart pictures and a long generated table.
 * `printSample` loads a client (the one asked for, or the first in `LClient`), builds the
 * furniture for the canvas orientation, prints the header and broker block, then each section.
 * Each section is preceded by `keepTogether`, so a heading does not start too close to the
 * disclaimer block. The table alternates two saved tab sets and reprints its headings after each
 * page break, and the disclaimer closes the last page. `printSamplePageFooter` is separate; it
 * writes the page number and puts the font and print position back as they were.
 */
#include "reports/sample/SampleReport.h"

#include "chart/Chart.h"
#include "core/Format.h"
#include "data/ClientDatabase.h"
#include "data/DatabaseError.h"
#include "data/Query.h"

#include <QPicture>

#include <cmath>

namespace {

// The left margin in page units; `rightEdge` mirrors it on the right side of the page.
constexpr double kLeft = 0.5;

// Two sections: positive amounts, then negative ones in parentheses. For example -1250 prints as
// ($1,250.00), as the tab-stop demo line shows.
const QString kMoney = QStringLiteral("\"$\"#,##0.00;(\"$\"#,##0.00)");
// Four decimals with a percent sign; negatives in parentheses.
const QString kPercent = QStringLiteral("##0.0000\"%\";(##0.0000\"%\")");

double rightEdge(const ReportCanvas& canvas)
{
    return canvas.pageWidth() - kLeft;
}

// A section heading at the left margin with a rule under it.
void heading(ReportCanvas& canvas, const ReportContext& ctx, const QString& text)
{
    canvas.clearTabs();
    canvas.tabJustify(Justify::None);
    ctx.assignFont(canvas, RoleName::BodyHeader);
    canvas.printLeft(text, kLeft);
    // The rule is drawn 0.06 below the heading's line before moving on; the two new lines then
    // leave one blank line under it.
    const double y = canvas.yPos() + 0.06;
    canvas.setPen(Qt::black, 0.75);
    canvas.moveTo(kLeft, y);
    canvas.lineTo(rightEdge(canvas), y);
    canvas.newLine();
    canvas.newLine();
}

// Starts a new page when fewer than `lines` lines and the disclaimer block
// are left; the page closes with the disclaimer.
void keepTogether(ReportCanvas& canvas, const ReportContext& ctx, const FurnitureVariant& v,
    int lines, const std::function<void(ReportCanvas&)>& reprint = {})
{
    PageBreakRule rule;
    rule.threshold = v.disclaimerReserve + 1; // the date line
    rule.addDisclaimerLines = true;
    // The `threshold` and `addDisclaimerLines` fields, together with `lines`, decide the break.
    // `reprint` runs on the new page so a caller can repeat its headings.
    checkForNewPage(canvas, ctx, v, rule, lines, reprint);
}

void printTabStops(ReportCanvas& canvas, const ReportContext& ctx)
{
    canvas.clearTabs();
    // The first stop is placed at the margin. Each `-1` stop follows the one before it. The last
    // argument, where given, is the shade percentage (10 and 20 here).
    canvas.setTab(kLeft, Justify::Left, 1.5, 5, BoxAll);
    canvas.setTab(-1, Justify::Center, 1.5, 5, BoxAll, 10); // right after the previous stop
    canvas.setTab(-1, Justify::Right, 1.5, 5, BoxAll, 20);
    canvas.setTab(-1, Justify::Block, 2.5, 5, BoxAll);
    ctx.assignFont(canvas, RoleName::BodyHeader);
    canvas.printLine(QStringLiteral("\tLeft\tCentre\tRight\tBlock"));
    ctx.assignFont(canvas, RoleName::Body);
    canvas.printLine(QStringLiteral("\tAlpha\tBeta\tGamma\twords spread across the cell"));
    canvas.printLine(QStringLiteral("\t$1,250.00\t($1,250.00)\t$.50\tone two three four"));
    // Right justification is set for one line to show it overriding each stop's own setting, then
    // reset to None.
    canvas.tabJustify(Justify::Right);
    canvas.printLine(QStringLiteral("\tTabJustify\tright\tin every\tstop"));
    canvas.tabJustify(Justify::None);
    canvas.printTab(QStringLiteral("A text far too long for its cell is cut to fit"));
    canvas.newLine();
    canvas.newLine();
    canvas.printLeft(QStringLiteral("PrintLeft at 0.5"), kLeft);
    canvas.printCenter(QStringLiteral("PrintCenter at the middle"), canvas.pageWidth() / 2);
    canvas.printRight(QStringLiteral("PrintRight at the edge"), rightEdge(canvas));
    canvas.newLine();
}

void printStyles(ReportCanvas& canvas)
{
    const struct {
        const char* text;
        bool bold, italic, underline;
    } styles[] = {{"Plain", false, false, false}, {"Bold", true, false, false},
        {"Italic", false, true, false}, {"Underline", false, false, true},
        {"Bold italic underline", true, true, true}};
    double x = kLeft;
    // Each style sets the font again and all three flags, so no flag carries over from the
    // previous entry. The width is measured in the style just set, so the 0.3 gaps stay even.
    for (const auto& s : styles) {
        canvas.setFont(QStringLiteral("Arial"), 10);
        canvas.setBold(s.bold);
        canvas.setItalic(s.italic);
        canvas.setUnderline(s.underline);
        canvas.printLeft(QString::fromLatin1(s.text), x);
        x += canvas.textWidth(QString::fromLatin1(s.text)) + 0.3;
    }
    canvas.newLine();
}

void printSizes(ReportCanvas& canvas)
{
    canvas.setFont(QStringLiteral("Times New Roman"), 24);
    canvas.newLine(); // room for the largest size above the baseline
    double x = kLeft;
    // Sizes run left to right on one line, each placed after the width of the previous text plus
    // 0.25.
    for (const int size : {8, 10, 12, 14, 18, 24}) {
        canvas.setFontSize(size);
        const QString text = QStringLiteral("%1 pt").arg(size);
        canvas.printLeft(text, x);
        x += canvas.textWidth(text) + 0.25;
    }
    canvas.setFont(QStringLiteral("Arial"), 10);
    canvas.setFontColor(QColor(0, 0, 128));
    canvas.printLeft(QStringLiteral("Navy"), x + 0.1);
    // The two colour samples sit 0.1 and 0.7 past the last size, so they share the line with the
    // sizes.
    canvas.setFontColor(Qt::darkRed);
    canvas.printLeft(QStringLiteral("Dark red"), x + 0.7);
    canvas.setFont(QStringLiteral("Arial"), 10);
    canvas.newLine();
}

void printFonts(ReportCanvas& canvas, const ReportContext& ctx)
{
    // Each font role prints its own name in its own font, with its face and size at 2.5.
    for (const FontRole& role : ctx.fonts.roles()) {
        canvas.assignFont(role.font);
        canvas.printLeft(role.name, kLeft);
        canvas.printLeft(QStringLiteral("%1 %2 pt").arg(role.font.name).arg(role.font.size), 2.5);
        canvas.newLine();
    }
    canvas.newLine();
    printStyles(canvas);
    printSizes(canvas);
}

void printShades(ReportCanvas& canvas, const ReportContext& ctx)
{
    ctx.assignFont(canvas, RoleName::Body);
    // Two passes, black and navy. Each builds five stops: the first at the margin, each following
    // one chained, with shades 0, 10, 25, 50 and 75.
    for (const QColor& color : {QColor(Qt::black), QColor(0, 0, 160)}) {
        canvas.clearTabs();
        canvas.shadeColor(color);
        for (const int shade : {0, 10, 25, 50, 75})
            canvas.setTab(shade == 0 ? kLeft : -1, Justify::Center, 1.0, 0, BoxAll, shade);
        canvas.printLine(QStringLiteral("\t0 %\t10 %\t25 %\t50 %\t75 %"));
    }
    // Shade colour and tabs are reset before the box-side demo, so its cells are unshaded and
    // placed at fixed positions.
    canvas.shadeColor(Qt::black);
    canvas.clearTabs();
    canvas.setTab(kLeft, Justify::Center, 1.2, 0, BoxTop | BoxBottom);
    canvas.setTab(2.2, Justify::Center, 1.2, 0, BoxLeft | BoxRight);
    canvas.setTab(3.9, Justify::Center, 1.2, 0, BoxLeft | BoxBottom);
    canvas.printLine(QStringLiteral("\ttop + bottom\tleft + right\tleft + bottom"));
}

void printLines(ReportCanvas& canvas)
{
    const struct {
        QColor color;
        double width;
        Qt::PenStyle style;
        const char* label;
    } pens[] = {{Qt::black, 1, Qt::SolidLine, "black 1 pt"},
        {Qt::darkRed, 2, Qt::DashLine, "dark red 2 pt dashed"},
        {QColor(0, 0, 160), 0.5, Qt::DotLine, "blue 0.5 pt dotted"}};
    canvas.setFont(QStringLiteral("Arial"), 8);
    for (const auto& p : pens) {
        // Each line is drawn 0.04 above the current position, beside its label at 4.2, before the
        // next line advances.
        const double y = canvas.yPos() - 0.04;
        canvas.setPen(p.color, p.width, p.style);
        canvas.moveTo(kLeft, y);
        canvas.lineTo(4.0, y);
        canvas.printLeft(QString::fromLatin1(p.label), 4.2);
        canvas.newLine();
    }
    // Puts the pen back to plain black so later rules are not coloured or dashed.
    canvas.setPen(Qt::black);
}

// A pie of four shares (45, 25, 20, 10) or a bar series for 2019 to 2024. Bar values: 2019 gives
// 10000; 2020 (even, factor 0.9) gives 10000 + 1·2500·0.9 = 12250; 2021 (odd, factor 1.2) gives
// 10000 + 2·2500·1.2 = 16000.
QPicture allocationChart(SeriesKind kind)
{
    Chart chart;
    chart.titleLines = {
        kind == SeriesKind::Pie ? QStringLiteral("Allocation") : QStringLiteral("Balance by year")};
    chart.setPixelSize(QSize(400, 260));
    ChartSeries& s = chart.addSeries(kind);
    if (kind == SeriesKind::Pie) {
        chart.legendVisible = true;
        s.addPoint(45, QStringLiteral("Stocks"), QColor(0, 70, 160));
        s.addPoint(25, QStringLiteral("Annuities"), QColor(200, 120, 0));
        s.addPoint(20, QStringLiteral("Variable life"), QColor(40, 140, 60));
        s.addPoint(10, QStringLiteral("Cash"), QColor(150, 150, 150));
        s.colorEachPoint = true;
    } else {
        chart.legendVisible = false;
        s.setTitle(QStringLiteral("Balance"));
        for (int year = 2019; year <= 2024; ++year)
            s.addPoint(
                10000 + (year - 2019) * 2500.0 * (year % 2 ? 1.2 : 0.9), QString::number(year));
    }
    return chart.picture();
}

void printPictures(ReportCanvas& canvas)
{
    const double top = canvas.yPos();
    const double height = 2.4;
    const double mid = canvas.pageWidth() / 2;
    // The page is split at its middle with a 0.1 gap on each side: the pie goes left and the bar
    // chart right, both 2.4 high.
    canvas.drawPicture(allocationChart(SeriesKind::Pie), kLeft, top, mid - 0.1, top + height);
    canvas.drawPicture(
        allocationChart(SeriesKind::Bar), mid + 0.1, top, rightEdge(canvas), top + height);
    // Moves the print position explicitly past the pictures, so the text that follows starts below
    // them.
    canvas.setYPos(top + height);
    canvas.newLine();
}

// ---- the long table ----

struct TableRow {
    int number;
    QDate date;
    QString text;
    double amount;
    double percent;
};

TableRow tableRow(int i, QDate today)
{
    static const char* const words[] = {"Dividend", "Purchase", "Redemption", "Fee", "Transfer in",
        "Transfer out", "Interest", "Exchange"};
    const double magnitude = std::fmod(i * 1234.567, 25000.0) + i * 0.01;
    const bool negative = i % 3 == 0;
    return {i, today.addDays(-7 * i), QString::fromLatin1(words[i % 8]),
        negative ? -magnitude : magnitude, (negative ? -1 : 1) * std::fmod(i * 3.14159, 40.0)};
}

void tableStops(ReportCanvas& canvas, int shade)
{
    const double right = rightEdge(canvas);
    canvas.clearTabs();
    canvas.setTab(kLeft, Justify::Right, 0.6, 5, 0, shade);
    canvas.setTab(-1, Justify::Center, 1.2, 0, 0, shade);
    canvas.setTab(-1, Justify::Left, right - 5.1, 5, 0, shade);
    canvas.setTab(-1, Justify::Right, 1.4, 5, 0, shade);
    canvas.setTab(-1, Justify::Right, 1.4, 5, 0, shade);
}

void tableHeadings(ReportCanvas& canvas, const ReportContext& ctx)
{
    // Set 1 is unshaded and set 2 is shaded 12. Set 1 is left active for the headings; rows then
    // pick one set each.
    tableStops(canvas, 0);
    canvas.saveTabs(1);
    tableStops(canvas, 12);
    canvas.saveTabs(2);
    canvas.restoreTabs(1);
    ctx.assignFont(canvas, RoleName::BodyHeader);
    canvas.printLeft(sample::TableHeading, kLeft);
    canvas.newLine();
    canvas.printLine(QStringLiteral("\tNo.\tDate\tDescription\tAmount\tChange"));
    // `printLine` has already moved down a line, so one line height is taken off to rule 0.06
    // below the heading line itself.
    const double y = canvas.yPos() - canvas.lineHeight() + 0.06;
    canvas.moveTo(kLeft, y);
    canvas.lineTo(rightEdge(canvas), y);
    ctx.assignFont(canvas, RoleName::Body);
}

void printTable(ReportCanvas& canvas, ReportContext& ctx, const FurnitureVariant& v, int rows)
{
    // At least four lines are needed for the heading and the first rows before the table starts.
    keepTogether(canvas, ctx, v, 4);
    tableHeadings(canvas, ctx);
    double total = 0;
    for (int i = 1; i <= rows; ++i) {
        // After a break, the callback prints a blank line and the headings again on the new page,
        // using the canvas it is given.
        keepTogether(canvas, ctx, v, 1, [&ctx](ReportCanvas& c) {
            c.newLine();
            tableHeadings(c, ctx);
        });
        const TableRow r = tableRow(i, ctx.today);
        // Set on every row, because reprinted headings leave set 1 active. Odd rows use plain
        // stops and even rows shaded ones.
        canvas.restoreTabs(i % 2 ? 1 : 2);
        canvas.printLine(
            QStringLiteral("\t%1\t%2\t%3\t%4\t%5")
                .arg(r.number)
                .arg(formatDate(QStringLiteral("mm/dd/yyyy"), r.date), r.text,
                    formatNumber(kMoney, r.amount), formatNumber(kPercent, r.percent)));
        total += r.amount;
        // Progress is reported every tenth row and on the last row; `printSample` set the maximum
        // to the row count.
        if (ctx.status && (i % 10 == 0 || i == rows))
            ctx.status->setProgress(i);
    }
    canvas.restoreTabs(1);
    ctx.assignFont(canvas, RoleName::Totals);
    // "Totals:" falls in the Date column and the sum in the Amount column; the No., Description
    // and Change cells are empty.
    canvas.printLine(QStringLiteral("\t\tTotals:\t\t%1\t").arg(formatNumber(kMoney, total)));
}

} // namespace

// The lowest ClientID, then the lowest DependentID. An empty table throws rather than printing for
// no one.
ClientInfo firstClient(ClientDatabase& db)
{
    Query q(db,
        QStringLiteral("SELECT ClientID, DependentID FROM LClient "
                       "ORDER BY ClientID, DependentID LIMIT 1"));
    q.exec();
    if (!q.next())
        throw DatabaseError(QStringLiteral("LClient has no clients"));
    return loadClient(db, int(q.integer(0)), int(q.integer(1)));
}

FurnitureVariant sampleFurniture(Orientation orientation)
{
    FurnitureVariant v;
    v.title = sample::Title;
    v.headerTopMargin = true;
    // Portrait keeps the `FurnitureVariant` defaults; landscape moves the title, agent and
    // disclaimer stops for the wider page.
    if (orientation == Orientation::Landscape) {
        v.landscape = true;
        v.titleStop = 5.5;
        v.agentStop = 10.5;
        v.disclaimerStop = 5.5;
    }
    return v;
}

void printSample(ReportCanvas& canvas, ReportContext& ctx, const SampleOptions& options)
{
    ClientDatabase& db = *ctx.database;
    // A `clientId` of 0 or less means the first client. `dependentId` is used only together with a
    // given `clientId`.
    const ClientInfo client = options.clientId > 0
        ? loadClient(db, options.clientId, options.dependentId)
        : firstClient(db);
    const FurnitureVariant v = sampleFurniture(canvas.getOrientation());
    canvas.setMarginBottom(0.5);
    // The progress maximum is the table's row count, because only `printTable` reports progress.
    if (ctx.status) {
        ctx.status->setStatusInfo(QStringLiteral("Printing the sample report"));
        ctx.status->setProgressMax(options.rows);
    }
    printReportHeader(canvas, ctx, v, client);
    printBrokerInfo(canvas, ctx, v, loadBroker(db), loadAgent(db, client.AgentName));
    canvas.newLine();
    canvas.newLine();
    canvas.newLine();
    heading(canvas, ctx, QStringLiteral("Tab stops and justification"));
    printTabStops(canvas, ctx);
    canvas.newLine();
    // The numbers ask for roughly each section's height (18, 10, 18 lines), so a section starts on
    // a new page rather than being cut right after its heading.
    keepTogether(canvas, ctx, v, 18);
    heading(canvas, ctx, QStringLiteral("Fonts"));
    printFonts(canvas, ctx);
    canvas.newLine();
    keepTogether(canvas, ctx, v, 10);
    heading(canvas, ctx, QStringLiteral("Boxes, shading and lines"));
    printShades(canvas, ctx);
    canvas.newLine();
    printLines(canvas);
    canvas.newLine();
    keepTogether(canvas, ctx, v, 18);
    heading(canvas, ctx, QStringLiteral("Pictures"));
    printPictures(canvas);
    // The table checks its own page breaks; the disclaimer then closes the last page.
    printTable(canvas, ctx, v, options.rows);
    printDisclaimer(canvas, ctx, v);
}

void printSamplePageFooter(ReportCanvas& canvas)
{
    // The font and position are saved because the footer prints near the bottom in 8 pt. Both are
    // restored so body printing continues unchanged.
    const FontSpec font = canvas.font();
    const double y = canvas.yPos();
    canvas.setFont(QStringLiteral("Arial"), 8);
    canvas.setYPos(canvas.pageHeight() - 0.3);
    canvas.printCenter(QStringLiteral("Page %1").arg(canvas.currentPage()), canvas.pageWidth() / 2);
    canvas.setYPos(y);
    canvas.assignFont(font);
}
