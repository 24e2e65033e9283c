/*
 * Defines the fund-compare command, which draws the price history of the named funds as lines on
 * one chart. Prepare parses the funds and the period, checks each fund against the price history,
 * and builds the chart up front, so a run with nothing to draw fails before any page is made. Both
 * orientations are accepted, and orientation also picks the chart's pixel size. Funds that do have
 * a history but no prices in the period are not an error; they are listed in the context's warning
 * list.
 */
#include "chart/Chart.h"
#include "cli/ReportArguments.h"
#include "cli/ReportCommand.h"
#include "output/ReportContext.h"
#include "reports/fund-compare/FundCompareReport.h"

#include <QRegularExpression>

#include <memory>

namespace {

// "CUSIP/FUNDCODE", the flag repeated or the funds separated by ';'.
QList<FundKey> parseFunds(const CliOptions& args)
{
    // Only the CUSIP must be non-empty: "A1/" is accepted with an empty fund code, while "/F1",
    // "A1" and "A1/F1/X" are rejected.
    static const QRegularExpression shape(QStringLiteral("^([^/;]+)/([^/;]*)$"));
    QList<FundKey> funds;
    for (const QString& value : args.values(QStringLiteral("fund"))) {
        // The flag may be repeated, and each value may hold several funds: "--fund A1/F1;B2/F2
        // --fund C3/" gives three funds.
        for (const QString& part : value.split(u';')) {
            const QString text = part.trimmed();
            if (text.isEmpty())
                continue;
            const auto m = shape.match(text);
            if (!m.hasMatch())
                throw CliError(
                    QStringLiteral("bad value \"%1\" for --fund: CUSIP/FUNDCODE is expected")
                        .arg(text));
            funds.append({m.captured(1).trimmed(), m.captured(2).trimmed()});
        }
    }
    if (funds.isEmpty())
        throw CliError(QStringLiteral("name at least one fund (--fund CUSIP/FUNDCODE)"));
    return funds;
}

} // namespace

ReportCommand fundCompareCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("fund-compare");
    c.description = QStringLiteral("price history of one or more funds as lines on one chart");
    c.title = fundcompare::Caption;
    c.orientationOpen = true;
    c.orientation = Orientation::Landscape;
    c.options = {
        {QStringLiteral("fund"),
            QStringLiteral("A fund to draw, CUSIP/FUNDCODE; repeat the flag or separate funds "
                           "by ';' (required)."),
            QStringLiteral("CUSIP/FUNDCODE")},
        {QStringLiteral("from"), QStringLiteral("Prices after this day (default: today)."),
            QStringLiteral("MM/DD/YYYY")},
        {QStringLiteral("to"), QStringLiteral("Prices before this day (default: today)."),
            QStringLiteral("MM/DD/YYYY")},
        {QStringLiteral("no-legend"), QStringLiteral("Leaves the legend out.")},
        {QStringLiteral("depth"), QStringLiteral("3D depth in percent, 1 to 99 (default 1)."),
            QStringLiteral("N")},
    };
    c.repeatableOptions = {QStringLiteral("fund")};
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        FundCompareOptions o;
        o.funds = parseFunds(args);
        o.startDate = periodDate(args, QStringLiteral("from"));
        o.endDate = periodDate(args, QStringLiteral("to"));
        o.legend = !args.isSet(QStringLiteral("no-legend"));
        // A missing --depth gives MinDepth; a value outside MinDepth..MaxDepth, or one that is not
        // a number, throws from CliOptions::integer.
        o.depth = args.integer(QStringLiteral("depth"), fundcompare::MinDepth,
            fundcompare::MinDepth, fundcompare::MaxDepth);
        o.orientation = args.orientation();
        // A fund the price history never heard of is a typing error, not a gap.
        QStringList unknown;
        for (const FundKey& f : o.funds)
            if (!fundInPriceHistory(*ctx.database, f))
                unknown << f.title();
        if (!unknown.isEmpty())
            throw CliError(QStringLiteral("no fund %1 in DSTSPHST (the price history)")
                               .arg(unknown.join(QStringLiteral(", "))),
                CliError::Failure);
        // The chart is held through a shared pointer, so the copyable print lambda and all of its
        // copies use the one chart built here.
        auto chart = std::make_shared<Chart>();
        chart->setPixelSize(
            o.orientation == Orientation::Landscape ? QSize(1000, 700) : QSize(750, 900));
        // buildFundChart returns the funds that got no line; when it returns all of them, nothing
        // at all would be drawn.
        const QList<FundKey> without = buildFundChart(*chart, *ctx.database, o);
        if (without.size() == o.funds.size())
            throw CliError(QStringLiteral("no fund named has a price after %1 and before %2: "
                                          "there is nothing to draw")
                               .arg(o.startDate.toString(QStringLiteral("MM/dd/yyyy")),
                                   o.endDate.toString(QStringLiteral("MM/dd/yyyy"))),
                CliError::Failure);
        // The list is cleared first so that it holds only this run's funds without prices, and
        // nothing is collected when the context has no list.
        if (ctx.WarningList) {
            ctx.WarningList->clear();
            for (const FundKey& f : without)
                ctx.WarningList->append(f.title() + QStringLiteral(": ") + fundcompare::NoPrices);
        }
        ReportRun run;
        run.print = [chart](ReportCanvas& canvas) { printFundChart(canvas, *chart); };
        return run;
    };
    return c;
}
