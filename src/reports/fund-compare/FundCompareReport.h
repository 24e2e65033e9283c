#pragma once

#include "output/ReportCanvas.h"

#include <QDate>
#include <QList>
#include <QString>

class Chart;
class ClientDatabase;

// A fund of the shared fund list.
struct FundKey {
    QString CUSIP;
    QString FundCode;
    QString title() const { return CUSIP + u'(' + FundCode + u')'; }
};

struct PricePoint {
    QDate PriceDate;
    double Nav = 0;
};

// Everything the window collects: the lines on the chart and how it looks.
struct FundCompareOptions {
    QList<FundKey> funds; // one line each, in order
    QDate startDate, endDate; // both bounds excluded
    bool legend = true;
    int depth = 1; // 3D depth, 1..99 %
    Orientation orientation = Orientation::Landscape;
};

namespace fundcompare {
inline const QString Caption = QStringLiteral("Fund Comparison");
inline const QString Title = QStringLiteral("Performance History");
inline const QString NoPrices
    = QStringLiteral("No price history data available for this fund. No data will be added.");
inline const QString DeleteSeries = QStringLiteral("Delete this series?");
inline constexpr int MinDepth = 1;
inline constexpr int MaxDepth = 99;
} // namespace fundcompare

// The fund's prices strictly between the two dates, in date order (rows of
// one date in table order). Throws DatabaseError.
QList<PricePoint> priceHistory(
    ClientDatabase& db, const FundKey& fund, const QDate& startDate, const QDate& endDate);

// True when the price history holds the fund at all, at any date. Throws
// DatabaseError.
bool fundInPriceHistory(ClientDatabase& db, const FundKey& fund);

// The chart as the window starts it: its title, legend and 3D depth.
void setUpChart(Chart& chart, bool legend, int depth);

// Adds the fund as a line in the first unused colour: one point per price,
// value Nav, label the date. False (and the chart unchanged) when the fund
// has no prices in the range.
bool addFundToGraph(Chart& chart, ClientDatabase& db, const FundKey& fund, const QDate& startDate,
    const QDate& endDate);

// The chart alone on the page, as large as the margins allow, keeping its
// proportions.
void printFundChart(ReportCanvas& canvas, Chart& chart);

// Draws every fund of the options; the funds without prices are returned.
QList<FundKey> buildFundChart(Chart& chart, ClientDatabase& db, const FundCompareOptions& options);
