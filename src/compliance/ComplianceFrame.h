#pragma once

#include "output/FontResolver.h"
#include "output/Furniture.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class ClientDatabase;

// What the compliance blotters share on paper and in their HTML edition: the
// page number, the title, the header with the broker block in its short and
// long forms, the page-break rule, the sections' progress and cancel steps,
// and the coloured cells of the HTML edition. Each blotter gives its own
// title, tab stops and headings.

// The whole-text, letter-case-blind membership test of the selected client
// names and product types.
class NameList {
public:
    NameList() = default;
    explicit NameList(const QStringList& names);
    bool contains(const QString& name) const;
    int size() const { return int(folded_.size()); }

private:
    QSet<QString> folded_;
};

namespace compliance {
// The font roles by their setReportFont code.
enum FontRoleCode : int {
    ReportHeaderFont = 0,
    BrokerInfoFont = 1,
    BodyHeaderFont = 2,
    ReportBodyFont = 3,
    AgentInfoFont = 4,
    ProductHeaderFont = 5,
};

inline constexpr double kTitleStop = 5.5;
inline constexpr double kRightEdge = 10.25;
inline const QString DateRangeSeparator = QStringLiteral("-");
} // namespace compliance

// What every blotter's options hold: who, when and for which clients.
struct BlotterOptions {
    AgentInfo agent; // compared exactly, letter case included
    QDate dateStart, dateEnd; // both days included
    QStringList SelectedClients; // SearchName, any letter case
};

// What a blotter's header says about its run.
struct BlotterHeading {
    QString title; // "Trade Blotter"
    AgentInfo agent; // the chosen agent (Name, AgentNo)
    QDate from, to;
    BrokerInfo broker; // first row of BROKERS; Name empty: the short form
    double rightEdge = compliance::kRightEdge; // where the broker block ends
};

// How one blotter lays out its body: tab stops and the two heading lines.
struct BlotterBody {
    QString title;
    std::function<void(ReportCanvas&)> setBodyTabs;
    std::function<void(ReportCanvas&, const ReportContext&)> printBodyHeader;
    QString emptySection; // under the headings of a section without rows
    bool nextPageNumber = false; // a break advances the status window's page counter
};

// The header of a blotter's run: its title, agent and dates and the broker.
BlotterHeading blotterHeading(
    ClientDatabase& db, const QString& title, const BlotterOptions& options);

// Gives the context the compliance font roles unless it already has them.
void useComplianceFonts(ReportContext& ctx);

// The date texts of the From and To fields ("mm/dd/yyyy").
QString blotterDateText(const QDate& date);
// "MM/DD/YYYY" as the date fields show it; invalid for anything else.
QDate parseBlotterDate(const QString& text);

// Makes a compliance role current by its code (compliance::FontRoleCode);
// other codes change nothing.
void setReportFont(ReportCanvas& canvas, const ReportContext& ctx, int code);

// "Page: n" at 0.5 in, Arial 8, then three lines down.
void printReportPageNum(ReportCanvas& canvas);

// The centred title at 5.5 in in the Report Header font, two lines down.
void printBlotterTitle(ReportCanvas& canvas, const ReportContext& ctx, const QString& title);

// The first page's header: page number, title, "Report generated on:" and
// the agent and date-range lines, with the broker block right-justified at
// 10.25 in when the broker has a name.
void printReportHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h);

// The blotters' page break: with fewer than 7 lines left a new page starts
// with the page number, the title and the column headings, in the Report
// Body font. Answers whether it broke the page.
bool checkForNewPage(ReportCanvas& canvas, const ReportContext& ctx, const BlotterBody& body);

// A section's opening: a break the last section left pending, its title in
// the Product Header font (switched before or after the two blank lines), the
// headings when more than 7 lines are left, then the page-break test.
// Headings that would leave no room for a row before the break move to the
// next page with the break instead.
void printSectionTitle(ReportCanvas& canvas, const ReportContext& ctx, const BlotterBody& body,
    const QString& title, bool fontFirst);

// The body's empty-section text under the headings, in the Report Body font.
void printEmptySection(ReportCanvas& canvas, const ReportContext& ctx, const BlotterBody& body);
// The first row of a keyed table for a key, as a keyed look-up finds it: a
// join on rowid keeps a duplicated key from repeating the transaction.
QString firstRowJoin(const QString& table, const QString& alias, const QString& where);

// Progress of a section over its rows, and the cancel poll of each row.
void startSectionProgress(const ReportContext& ctx, qint64 rows, const QString& message);
void checkCancel(ReportCanvas& canvas, const ReportContext& ctx);
void rowDone(const ReportContext& ctx);
void endSectionProgress(const ReportContext& ctx);
// The HTML edition's progress of a section: from 0 up to the row count.
void startEditionSectionProgress(const ReportContext& ctx, qint64 rows, const QString& message);

// How a section's row loop answers a cancel and reports a row done.
struct SectionLoop {
    enum Cancel { IgnoreCancel, AbortCanvas, ThrowAborted };
    Cancel cancel = IgnoreCancel;
    ReportCanvas* canvas = nullptr; // the canvas AbortCanvas aborts
    bool processEvents = true; // false: the progress only moves on
};

// The one loop of every blotter section: reads the rows, hands each one the
// selection accepts to onRow, and counts them under the section's title.
template <class Rows, class Selection, class OnRow>
qint64 runSection(const ReportContext& ctx, const QString& title, Rows& rows,
    const Selection& selection, const SectionLoop& loop, OnRow&& onRow)
{
    qint64 selected = 0;
    while (rows.next()) {
        if (loop.cancel == SectionLoop::AbortCanvas)
            checkCancel(*loop.canvas, ctx);
        else if (loop.cancel == SectionLoop::ThrowAborted && ctx.cancelRequested())
            throw ReportAborted();
        if (selection.accepts(rows.row())) {
            onRow(rows.row());
            ++selected;
        }
        if (loop.processEvents)
            rowDone(ctx);
        else if (ctx.status)
            ctx.status->addProgress(1);
    }
    ctx.countRows(title, selected);
    return selected;
}

// ---- the HTML edition ----

// The edition's style sheet: the cells in the page's sans-serif face with a
// little room between them, and long identifiers wrapping inside their cell
// rather than being cut.
QString blotterHtmlStyle();

// Six hex digits red, green, blue; "000000" for a colour without a value.
QString htmlColorDigits(const QColor& color);

// One cell in a role's font: the next stop, a FONT COLOR tag and the text
// (escaped by the canvas).
void printFormatText(ReportCanvas& canvas, const QString& text, const FontSpec& font);

// Cuts text to width (inches) in the font measure was made for at dpi; one
// measure per section keeps a long edition fast. width <= 0 leaves it whole.
QString fitHtmlText(const TextMeasure& measure, double dpi, const QString& text, double width);

// The HTML edition's header: the beige page (a block, so the document keeps
// one body), the title, and the agent,
// date-range and broker cells.
void printHTMLHeader(ReportCanvas& canvas, const ReportContext& ctx, const BlotterHeading& h);

// Closes what printHTMLHeader opened.
void printHTMLFooter(ReportCanvas& canvas);

// A section's title across the page in the Product Header font.
void printHTMLSectionTitle(ReportCanvas& canvas, const ReportContext& ctx, const QString& title);
