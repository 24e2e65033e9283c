/*
 * Prints a tax-qualification listing for each selected client who passes the tag filter. The
 * listing has up to three sections (stocks and mutual funds, variable annuities, annuities), each
 * splitting values into Qualified and Non-Qualified columns by the IRAQStatus flag.
 * `taxQualificationRows` runs the SQL for a section and maps its columns into rows. `printSection`
 * prints a heading, one line per row and the section's totals, and adds those to `QualifiedTotal`
 * and `NonQualifiedTotal`. `printClient` zeroes both totals for each client and prints the grand
 * totals and disclaimer after the sections. Page breaks close with the disclaimer and reprint the
 * section heading.
 */
#include "reports/tax-qualification/TaxQualificationReport.h"

#include "core/Format.h"
#include "core/IraTypeName.h"
#include "core/MatchTags.h"
#include "core/PageText.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"

#include <algorithm>

namespace {

// `printSectionHeading` ends the page first when fewer lines than this remain.
constexpr int HeadingBreakLines = 8; // a section heading needs this many lines
constexpr int RowBreakLines = 10; // left after a row, or the page breaks
// The heading rules run from 0 to this x.
constexpr double PageRight = 11.0;
constexpr double CellWidth = 1.0;
constexpr double RuleLength = 0.75;
constexpr double IraTypeWidth = 1.5;
constexpr double IraTypeStop = 6.5;
// The Qualified stop at 7.5 plus `CellWidth`, i.e. the right edge a Qualified figure ends at.
constexpr double QualifiedEnd = 8.5; // right edge of the Qualified cell
constexpr double ColumnGap = 0.05;

// Rows come in table insertion order (`rowid`).
QString stocksSql()
{
    return QStringLiteral("SELECT Number, Company, ProductType, IRAType, CurrentValue, IRAQStatus\n"
                          " FROM Stock WHERE ClientID = :P1 AND DependentID = :P2\nORDER BY rowid");
}

// The value and date of each contract come from its sub-accounts in the same
// query: no look-up per contract.
QString vannSql()
{
    // The value is the sum of the contract's sub-accounts. The date comes from the sub-account
    // with the highest `rowid`. A contract with no sub-accounts gets NULL for both.
    return QStringLiteral(
        "SELECT v.Number, v.Company, v.ProductType, v.IRAType, v.IRAQStatus,\n"
        "  (SELECT SUM(sa.CurrentValue) FROM VannSA sa WHERE sa.Number = v.Number) "
        "AS CurrentValue,\n"
        "  (SELECT sa.UVAsOf FROM VannSA sa WHERE sa.Number = v.Number "
        "ORDER BY sa.rowid DESC LIMIT 1) AS UVAsOf\n"
        "FROM Vann v\nWHERE v.ClientID = :P1 AND v.DependentID = :P2\nORDER BY v.rowid");
}

QString annuitiesSql()
{
    return QStringLiteral(
        "SELECT Number, Company, ProductType, IRAType, AsOf, CurrentValue, IRAQStatus\n"
        " FROM Annuity WHERE ClientId = :P1 AND DependentId = :P2\nORDER BY rowid");
}

// A one-line helper: formats the as-of date, or returns an empty string for an invalid date.
QString asOfText(const QDate& date)
{
    // An empty date (a contract without sub-accounts) prints nothing rather
    // than the zero date.
    return date.isValid() ? formatDate(taxqualification::AsOfDate, date) : QString();
}

} // namespace

// Each section binds ClientID and DependentID to its own query. The IRA type code is trimmed
// before being named. The as-of date is `today` for stocks, `UVAsOf` for variable annuities and
// `AsOf` for annuities.
QList<TaxQualificationRow> taxQualificationRows(ClientDatabase& db, TaxQualificationSection section,
    const ClientKey& client, const QDate& today)
{
    QString sql;
    switch (section) {
    case TaxQualificationSection::Stocks:
        sql = stocksSql();
        break;
    case TaxQualificationSection::Vann:
        sql = vannSql();
        break;
    case TaxQualificationSection::Annuities:
        sql = annuitiesSql();
        break;
    }
    Query q(db, sql);
    q.bind(QStringLiteral("P1"), client.ClientID);
    q.bind(QStringLiteral("P2"), client.DependentID);
    q.exec();
    QList<TaxQualificationRow> rows;
    while (q.next()) {
        TaxQualificationRow r;
        r.number = q.text(QStringLiteral("Number"));
        r.company = q.text(QStringLiteral("Company"));
        r.productType = q.text(QStringLiteral("ProductType"));
        r.iraType = iraTypeName(q.text(QStringLiteral("IRAType")).trimmed());
        r.qualified = q.logical(QStringLiteral("IRAQStatus"));
        r.value = q.number(QStringLiteral("CurrentValue"));
        switch (section) {
        case TaxQualificationSection::Stocks:
            r.asOf = today;
            break;
        case TaxQualificationSection::Vann:
            r.asOf = q.date(QStringLiteral("UVAsOf"));
            break;
        case TaxQualificationSection::Annuities:
            r.asOf = q.date(QStringLiteral("AsOf"));
            break;
        }
        rows << r;
    }
    return rows;
}

// ---- the report -----------------------------------------------------------

struct TaxQualificationReport::SectionStyle {
    TaxQualificationSection section;
    QString title;
    double headingRuleDrop = 0.05; // second heading rule under the baseline
    bool lineBeforeTotals = true;
    QString nonQualifiedPattern = taxqualification::Money;
};

TaxQualificationReport::TaxQualificationReport(
    ReportCanvas& canvas, ReportContext& ctx, const TaxQualificationOptions& options)
    : ClientReportBase(canvas, ctx, options)
    , variant_(furniture::TaxQualification())
{
}

void printTaxQualification(
    ReportCanvas& canvas, ReportContext& ctx, const TaxQualificationOptions& options)
{
    // The database must be present. It is refreshed before any client is read, so the job sees
    // current rows.
    requireDatabase(ctx);
    ctx.database->refresh();
    TaxQualificationReport report(canvas, ctx, options);
    report.detailShellBodyAfter();
}

void TaxQualificationReport::detailShellBodyAfter()
{
    // Progress advances by one per client in the list, whether that client prints or is filtered
    // out.
    ReportStatus* status = ctx_.status;
    if (status) {
        status->setProgressMin(0);
        status->setProgressMax(opt_.clients.size() - 1);
        status->setProgress(0);
        status->setStatusInfo(taxqualification::PleaseWait);
    }
    // A new page is started only before a client that follows one already printed, so filtered
    // clients leave no blank pages. Example: A filtered, B and C printed gives no break before B
    // and one before C.
    bool printed = false;
    for (const ClientKey& key : opt_.clients) {
        checkCancel();
        if (printClient(key, printed))
            printed = true;
        if (status)
            status->addProgress(1);
    }
}

bool TaxQualificationReport::printClient(const ClientKey& key, bool newPageFirst)
{
    const ClientInfo client = loadClient(db_, key.ClientID, key.DependentID);
    // A client filtered out prints nothing and returns false, so the next client's page-break
    // decision is unaffected.
    if (!passesTagFilter(opt_.includeTags, opt_.excludeTags, client.Tag))
        return false;
    // Grand totals belong to one client; each section adds to them.
    QualifiedTotal = NonQualifiedTotal = 0;
    if (newPageFirst)
        canvas_.newPage();
    canvas_.setMarginTop(0.5);
    canvas_.setMarginBottom(0.5);
    printReportHeader(canvas_, ctx_, variant_, client);
    printBrokerInfo(canvas_, ctx_, variant_, loadBroker(db_), loadAgent(db_, client.AgentName));
    // Sections always print in this order; an unchecked section is skipped entirely.
    if (opt_.chkStocks)
        printStocks(key);
    if (opt_.chkVann)
        printVann(key);
    if (opt_.chkAnnuities)
        printAnnuities(key);
    printGrandTotals();
    printDisclaimer(canvas_, ctx_, variant_);
    return true;
}

void TaxQualificationReport::setColumnTabs()
{
    // Seven stops, matching the heading's seven columns: four left-justified text columns, then
    // Qualified (7.5), Non-Qualified (8.5) and As Of (9.25), right-justified.
    canvas_.clearTabs();
    for (double p : {0.5, 2.25, 4.35, 6.5})
        canvas_.setTab(p, Justify::Left, CellWidth);
    for (double p : {7.5, 8.5, 9.25})
        canvas_.setTab(p, Justify::Right, CellWidth);
    canvas_.setFont(QStringLiteral("Arial"), 10);
}

void TaxQualificationReport::printSectionHeading(const SectionStyle& style)
{
    // When fewer than `HeadingBreakLines` remain, the disclaimer closes the page before the
    // heading starts a new one.
    if (canvas_.linesLeft() < HeadingBreakLines) {
        printDisclaimer(canvas_, ctx_, variant_);
        canvas_.newPage();
    }
    setColumnTabs();
    canvas_.newLine();
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::BodyHeader);
    canvas_.print(u'\t' + style.title);
    canvas_.moveTo(0, canvas_.yPos() + 0.03);
    canvas_.lineTo(PageRight, canvas_.yPos() + 0.03);
    canvas_.newLine();
    canvas_.print(QStringLiteral(
        "\tAccount #\tCompany\tProduct Type\tIRA Type\tQualified\tNon-Qualified\tAs Of"));
    // The second rule's drop below the line comes from the style: 0.05 by default, 0.03 for
    // variable annuities.
    canvas_.moveTo(0, canvas_.yPos() + style.headingRuleDrop);
    canvas_.lineTo(PageRight, canvas_.yPos() + style.headingRuleDrop);
    canvas_.newLine();
    canvas_.newLine();
}

void TaxQualificationReport::printRow(const TaxQualificationRow& row)
{
    // Formatted once, because the same text both sets the IRA type width and is printed.
    const QString value = formatNumber(taxqualification::Money, row.value);
    // A long IRA type name stops short of the Qualified figure beside it.
    double iraWidth = IraTypeWidth;
    // Example: a figure 0.8 wide gives min(1.5, 8.5 - 0.8 - 0.05 - 6.5) = 1.15. Non-qualified rows
    // keep 1.5, because their Qualified cell is empty.
    if (row.qualified)
        iraWidth
            = std::min(iraWidth, QualifiedEnd - canvas_.textWidth(value) - ColumnGap - IraTypeStop);
    // The account number is an identifier: never shortened.
    canvas_.print(u'\t' + pageText(row.number) + u'\t' + canvas_.fitText(pageText(row.company), 2.0)
        + u'\t' + canvas_.fitText(pageText(row.productType), 2.0) + u'\t'
        + canvas_.fitText(row.iraType, iraWidth) + u'\t' + (row.qualified ? value : QString())
        + u'\t' + (row.qualified ? QString() : value) + u'\t' + asOfText(row.asOf));
    canvas_.newLine();
}

void TaxQualificationReport::printSection(
    const SectionStyle& style, const QList<TaxQualificationRow>& rows)
{
    // An empty section prints nothing and leaves the client totals unchanged.
    if (rows.isEmpty())
        return; // not even the heading
    printSectionHeading(style);
    setColumnTabs();
    ctx_.assignFont(canvas_, RoleName::Body);
    double qualified = 0, nonQualified = 0;
    for (const TaxQualificationRow& row : rows) {
        checkCancel();
        printRow(row);
        (row.qualified ? qualified : nonQualified) += row.value;
        // The check runs after each row with a threshold of `RowBreakLines`. After a break the
        // callback prints the heading again and restores the tabs and body font.
        checkForNewPage(
            canvas_, ctx_, variant_, PageBreakRule {RowBreakLines}, 0, [&](ReportCanvas&) {
                printSectionHeading(style);
                setColumnTabs();
                ctx_.assignFont(canvas_, RoleName::Body);
            });
    }
    // Added only once the section finishes, so the grand totals cover every printed section.
    QualifiedTotal += qualified;
    NonQualifiedTotal += nonQualified;
    printSectionTotals(style, qualified, nonQualified);
}

void TaxQualificationReport::printSectionTotals(
    const SectionStyle& style, double qualified, double nonQualified)
{
    if (style.lineBeforeTotals)
        canvas_.newLine();
    // Draws a `RuleLength` line ending at the current x, 0.03 above the line, right after tabbing
    // into a figure column.
    const auto rule = [this] {
        const double x = canvas_.xPos();
        const double y = canvas_.yPos() - 0.03;
        canvas_.moveTo(x - RuleLength, y);
        canvas_.lineTo(x, y);
    };
    // Five tabs reach the Qualified column; one more tab reaches Non-Qualified.
    canvas_.print(QStringLiteral("\t\t\t\t\t"));
    rule();
    canvas_.print(QStringLiteral("\t"));
    rule();
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    // The Non-Qualified total uses the section's pattern, which the annuities section replaces.
    canvas_.print(QStringLiteral("\t\t\t\t\t") + formatNumber(taxqualification::Money, qualified)
        + u'\t' + formatNumber(style.nonQualifiedPattern, nonQualified));
}

void TaxQualificationReport::printGrandTotals()
{
    setColumnTabs();
    canvas_.newLine();
    canvas_.newLine();
    const auto doubleRule = [this] {
        const double x = canvas_.xPos();
        // Two rules, 0.03 and 0.05 above the line, form the double rule over each grand total.
        for (double above : {0.03, 0.05}) {
            canvas_.moveTo(x - RuleLength, canvas_.yPos() - above);
            canvas_.lineTo(x, canvas_.yPos() - above);
        }
    };
    canvas_.print(QStringLiteral("\t\t\t\t\t"));
    doubleRule();
    canvas_.print(QStringLiteral("\t"));
    doubleRule();
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    // Three tabs place "Totals" in the Product Type column; two more reach the Qualified column.
    canvas_.print(QStringLiteral("\t\t\tTotals\t\t")
        + formatNumber(taxqualification::Money, QualifiedTotal) + u'\t'
        + formatNumber(taxqualification::Money, NonQualifiedTotal));
}

void TaxQualificationReport::printStocks(const ClientKey& key)
{
    printSection({TaxQualificationSection::Stocks, QStringLiteral("Mutual Funds / Stocks")},
        taxQualificationRows(db_, TaxQualificationSection::Stocks, key, ctx_.today));
}

void TaxQualificationReport::printVann(const ClientKey& key)
{
    // Variable annuities use a 0.03 second heading rule and no blank line before their totals.
    printSection({TaxQualificationSection::Vann, QStringLiteral("Variable Annuities"), 0.03, false},
        taxQualificationRows(db_, TaxQualificationSection::Vann, key, ctx_.today));
}

void TaxQualificationReport::printAnnuities(const ClientKey& key)
{
    // Annuities format their Non-Qualified total with `AnnuityNonQualifiedMoney`.
    printSection({TaxQualificationSection::Annuities, QStringLiteral("Annuities"), 0.05, true,
                     taxqualification::AnnuityNonQualifiedMoney},
        taxQualificationRows(db_, TaxQualificationSection::Annuities, key, ctx_.today));
}
