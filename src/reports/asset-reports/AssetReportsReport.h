#pragma once

#include "output/ReportCanvas.h"
#include "output/ReportContext.h"
#include "reports/ClientReportBase.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>

class ClientDatabase;
class DetailShell;

// The three layouts of the report, in the window's list order.
enum class AssetReportStyle {
    CombinedAsset = 0,
    DetailedInvestment = 1,
    InvestmentPerformance = 2
};

// The six categories, in the order they are built and printed.
enum class AssetCategory {
    Stocks = 0,
    FixedAnnuities,
    Policies,
    VariableAnnuities,
    VariableLife,
    OtherAssets
};
constexpr int AssetCategoryCount = 6;

// "Combined Asset", "Detailed Investment", "Investment Performance".
QString assetStyleName(AssetReportStyle style);
// Portrait for Combined Asset, landscape for the other two.
Orientation assetStyleOrientation(AssetReportStyle style);

// Everything the window collects for one run.
struct AssetReportsOptions {
    int clientId = 0;
    QList<int> dependents; // the marked dependents' DependentIDs, grid order
    AssetReportStyle style = AssetReportStyle::CombinedAsset;
    bool registration = false; // print option "Registration" instead of "Owner"
    // Category boxes, by AssetCategory.
    std::array<bool, AssetCategoryCount> categories = {true, true, true, true, true, true};

    bool printed(AssetCategory c) const { return categories[size_t(c)]; }
    bool withDependents() const { return !dependents.isEmpty(); }
};

// What the data step leaves for the job: the totals of every category,
// checked or not, and the grand total.
struct AssetTotals {
    std::array<double, AssetCategoryCount> CategorySubtotal = {};
    double AssetGrandTotal = 0;
};

// Texts the report prints.
namespace assetreports {
inline const QString JobTitle = QStringLiteral("Combined Asset Report");
inline const QString MoneyPattern = QStringLiteral("\"$\"##,###,###,###.00");
inline const QString StatusText = QStringLiteral("Asset Reports [Brenvox Software]");
QString categoryTitle(AssetCategory c); // "MUTUAL FUNDS:" ...
QString subtotalTitle(AssetCategory c); // "Mutual Fund Subtotal:" ...
QString scratchTableName(AssetCategory c); // "sTemp" ...
} // namespace assetreports

// Copies the client's and the marked dependents' holdings of all six
// categories into the user's scratch tables (sTemp, annTemp, pTemp, vTemp,
// vlTemp, OTemp) and adds them up. Throws DatabaseError.
AssetTotals buildReportData(ClientDatabase& db, const AssetReportsOptions& options);

// The job's print event: client block, dependents, the checked categories,
// the total and the disclaimer, from the scratch tables buildReportData left.
void printAssetReports(ReportCanvas& canvas, ReportContext& ctx, const AssetReportsOptions& options,
    const AssetTotals& totals);

// The job's page events. The header also puts the job's margins in force.
void reportSystemPrintHeader(
    ReportCanvas& canvas, const ReportContext& ctx, const AssetReportsOptions& options);
void reportSystemPrintFooter(ReportCanvas& canvas);

// The job's margins: top 1.0, bottom 0.75, left and right 0.5 in.
void applyAssetJobMargins(ReportCanvas& canvas);

// Removes the report's six scratch tables (OTemp too: it holds a client's
// assets). A table in use stays.
void dropAssetScratchTables(ClientDatabase& db);

// The print routines of one job; printAssetReports drives them.
class AssetReportsReport : private ClientReportBase<AssetReportsOptions> {
public:
    AssetReportsReport(ReportCanvas& canvas, ReportContext& ctx, const AssetReportsOptions& options,
        const AssetTotals& totals);

    void reportSystemPrint();
    void clientShell();
    void dependShell();
    void categoryShell(AssetCategory category);
    void totalShell();

    bool newPageIfNeeded(int lines);
    void printCategoryHeader(AssetCategory category);
    void printCategoryRow(AssetCategory category);
    void printCategorySubtotal(AssetCategory category);
    void printDisclaimer();

private:
    struct Row;
    void setCategoryTabs();
    QList<Row> readRows(AssetCategory category);
    void fittedCell(const QString& text);
    void wholeCell(const QString& text);

    const AssetTotals& totals_;
    const Row* row_ = nullptr; // the shell's current row
    size_t cellIndex_ = 0; // stop of the next cell of a category row
    double totalLineY_ = 0; // baseline of TOTAL ASSETS
};
