#pragma once

#include "data/ClientKey.h"
#include "output/Furniture.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"
#include "reports/ClientReportBase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Chart;
class ClientDatabase;

// The product family a Year to Date report covers (the window's radio order).
enum class ProductFamily {
    MutualFunds = 0,
    VariableAnnuities = 1,
    FixedAnnuities = 2,
    VariableLife = 3
};

// "Mutual Funds", "Variable Annuities", "Fixed Annuities", "Variable Life".
QString productFamilyName(ProductFamily family);
// PrBalHst.FileType of the family: 3, 4, 0 (fixed annuities keep no history), 5.
int historyFileType(ProductFamily family);

// Everything the window collects for one job.
struct YtdOptions {
    ClientKey client;
    ProductFamily family = ProductFamily::MutualFunds;
    int month = 1; // selected current month, 1..12
    int year = 2000; // selected current year
    bool monthTable = true, yearTable = true, monthGraph = true, yearGraph = true;
    int yearFrom = 0, yearTo = 0; // year-end range; reversed ranges are read in order
    // SequenceNo of each chosen holding as text; the contract Number for fixed annuities.
    QStringList selectedProducts;
};

struct YtdResult {
    bool monthGraphPrinted = false; // enables the window's Graph Options
};

// Prints the whole report: title and client block, broker block, the
// family's section with its optional histories and graphs, the disclaimer.
// Throws DatabaseError; ReportAborted when the user cancels.
YtdResult printYtd(ReportCanvas& canvas, ReportContext& ctx, const YtdOptions& options);

// The twelve month-end figures of the selection (January first) as texts,
// what the Graph Options dialog previews. All zero for fixed annuities.
QStringList ytdMonthFigures(ReportContext& ctx, const YtdOptions& options);

// The keys of every holding of the family the client has, in table order:
// what "all products" means on the command line.
QStringList ytdClientProducts(ClientDatabase& db, const ClientKey& client, ProductFamily family);

// The year table's rows: full rows of min(5, span) years, then the rest.
// A single year is one row; a reversed range is read from the earlier year.
QList<QList<int>> yearTableRows(int from, int to);

// Texts the report prints.
namespace ytd {
inline const QString Title = QStringLiteral("\tYear to Date Report");
inline const QString MonthTableTitle = QStringLiteral("Month End Balances");
inline const QString YearTableTitle = QStringLiteral("Year End Balances");
inline const QString NotAvailable = QStringLiteral("Not Available");
} // namespace ytd

// The print routines of one job and the figures they keep while a section
// prints. printYtd drives it; tests call the routines one by one.
class YtdReport : private ClientReportBase<YtdOptions> {
public:
    YtdReport(ReportCanvas& canvas, ReportContext& ctx, const YtdOptions& options);

    void detailShellRowBefore(); // the whole report
    void printStocks();
    void printVann();
    void printAnnuities();
    void printVLife();

    // Previous month-end and year-end balances of one holding.
    double getPriorMonthBalance(int fileType, const QString& number, int sequenceNo);
    double getPriorYearBalance(int fileType, const QString& number, int sequenceNo);
    double getVannPriorMonthBalance(const QString& number);
    double getVannPriorYearBalance(const QString& number);

    // Balance histories of the selection.
    double getMonthBalance(int fileType, int month, int key);
    double getVannMonthBalance(int key, int month);
    double getYearBalance(int fileType, int year);
    QList<double> monthFigures(int fileType);

    void printBalanceHistory(int fileType);
    void printYearHistory(int fileType);
    void printHistoryGraph(int fileType);
    void printYearHistoryGraph(int fileType);
    void setHistoryTabs();
    void setYearHistoryTabs(int n);

    // The charts the graphs print, built from the figures.
    std::unique_ptr<Chart> monthHistoryChart(int fileType);
    std::unique_ptr<Chart> yearHistoryChart(int fileType);

    double MonthAgoTotal = 0;
    double YearAgoTotal = 0;
    double SectionValueTotal = 0;
    bool monthGraphPrinted = false; // in this job
    bool monthGraphInSection = false;

private:
    struct Holding;
    struct SectionStyle;

    void printSection(const SectionStyle& style);
    void printHoldingRow(const SectionStyle& style, const Holding& h);
    void printSectionTotals(const SectionStyle& style, double units, double value);
    void printChanges(double value);
    void printHistories(int fileType);
    void setFiveTabs();
    void printFiveHeader();
    void setAnnuityTabs();
    void printAnnuityHeader();
    void rowPageBreak(const std::function<void()>& tabs, const std::function<void()>& header,
        const QString& rowRole);
    void totalsPageBreak(const std::function<void()>& tabs);
    void doubleRule(double left, double right);
    void breakBelow(double maxY);
    void placeChart(Chart& chart);
    QList<int> integerKeys() const;
    int previousMonth() const;
    int previousMonthYear() const;
    double vannBalance(const QString& number, int month, int year);
    double lastBalance(const QString& sql, const QVariantList& values);

    FurnitureVariant variant_;
};
