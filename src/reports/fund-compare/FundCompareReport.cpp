/*
 * Builds and prints the fund comparison chart from the Dstsphst price table. buildFundChart resets
 * the chart's look through setUpChart, then hands each fund in order to addFundToGraph, which
 * calls priceHistory and adds one line series only when rows come back; the funds that got no line
 * are returned to the caller. printFundChart scales the finished chart onto one page.
 * fundInPriceHistory is a separate check that does not use the date range.
 */
#include "reports/fund-compare/FundCompareReport.h"

#include "chart/Chart.h"
#include "chart/ChartTools.h"
#include "core/Format.h"
#include "data/Query.h"

#include <algorithm>

QList<PricePoint> priceHistory(
    ClientDatabase& db, const FundKey& fund, const QDate& startDate, const QDate& endDate)
{
    // Rows may come in any order; a line must run in date order.
    Query q(db,
        QStringLiteral("SELECT PriceDate, Nav FROM Dstsphst WHERE \nCusip = :P1 AND \n"
                       "FundCode = :P2 AND\nPriceDate > :P3 AND\nPriceDate < :P4\n"
                       "ORDER BY PriceDate, rowid"));
    q.bind(QStringLiteral("P1"), fund.CUSIP);
    q.bind(QStringLiteral("P2"), fund.FundCode);
    q.bind(QStringLiteral("P3"), startDate);
    q.bind(QStringLiteral("P4"), endDate);
    q.exec();
    QList<PricePoint> out;
    while (q.next()) {
        const QDate d = q.date(0);
        // Rows whose date does not read as a valid date are dropped, so a fund whose rows all fail
        // this comes back empty and is treated as having no prices.
        if (d.isValid())
            out.append({d, q.number(1)});
    }
    return out;
}

bool fundInPriceHistory(ClientDatabase& db, const FundKey& fund)
{
    Query q(
        db, QStringLiteral("SELECT 1 FROM Dstsphst WHERE Cusip = :P1 AND FundCode = :P2 LIMIT 1"));
    q.bind(QStringLiteral("P1"), fund.CUSIP);
    q.bind(QStringLiteral("P2"), fund.FundCode);
    q.exec();
    return q.next();
}

void setUpChart(Chart& chart, bool legend, int depth)
{
    chart.titleLines = {fundcompare::Title};
    chart.legendVisible = legend;
    chart.view3D.enabled = true;
    // Out-of-range depths are pulled to the nearest bound, e.g. 0 becomes 1 and 150 becomes 99.
    chart.view3D.depth = std::clamp(depth, fundcompare::MinDepth, fundcompare::MaxDepth);
}

bool addFundToGraph(Chart& chart, ClientDatabase& db, const FundKey& fund, const QDate& startDate,
    const QDate& endDate)
{
    const QList<PricePoint> prices = priceHistory(db, fund, startDate, endDate);
    // Returning before addSeries leaves the chart untouched and uses up no colour.
    if (prices.isEmpty())
        return false;
    ChartSeries& line = chart.addSeries(SeriesKind::Line); // takes the first unused colour
    line.setTitle(fund.title());
    for (const PricePoint& p : prices)
        line.addPoint(p.Nav, shortDate(p.PriceDate), line.color());
    return true;
}

QList<FundKey> buildFundChart(Chart& chart, ClientDatabase& db, const FundCompareOptions& options)
{
    setUpChart(chart, options.legend, options.depth);
    QList<FundKey> without;
    for (const FundKey& f : options.funds)
        if (!addFundToGraph(chart, db, f, options.startDate, options.endDate))
            without << f;
    return without;
}

void printFundChart(ReportCanvas& canvas, Chart& chart)
{
    // Half an inch of paper all round, whatever the canvas margins.
    const double border = 0.5;
    // Each side uses the larger of half an inch and the canvas margin.
    const double left = std::max(border, canvas.marginLeft());
    const double top = std::max(border, canvas.marginTop());
    const double width = canvas.pageWidth() - left - std::max(border, canvas.marginRight());
    const double room = canvas.pageHeight() - top - std::max(border, canvas.marginBottom());
    // Shrink to fit the height keeping proportions, e.g. width 10 and chart height 8 with room 7
    // gives w = 10 * 7 / 8 = 8.75 and h = 7.
    double w = width, h = chartHeightForWidth(chart, width);
    if (h > room) {
        w = width * room / h;
        h = room;
    }
    // Centre the chart in the space left, e.g. the 8.75-wide chart above sits (10 - 8.75) / 2 =
    // 0.625 in from the left border.
    const double x = left + (width - w) / 2, y = top + (room - h) / 2;
    printChart(canvas, chart, x, y, x + w, y + h);
}
