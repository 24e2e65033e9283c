#pragma once

#include "chart/GraphOptions.h"
#include "data/ClientKey.h"
#include "output/Furniture.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"
#include "reports/ClientReportBase.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Chart;
class ClientDatabase;

// Everything an asset allocation window collects for one job. The combined
// edition reports the active holdings of a client and the chosen dependents
// against one total; the plain edition one person's holdings.
struct AssetAllocationOptions {
    ClientKey client; // the person; for the combined edition the primary client
    bool combined = false;
    QList<int> dependents; // combined: the chosen DependentIDs (printed in grid order)
    bool stocks = true; // "Mutual Funds"
    bool vann = true; // "Variable Annuities" (sub-accounts)
    bool fann = true; // "Fixed Annuities"
    bool vlife = true; // "Variable Life" (sub-accounts)
    bool oassets = true; // "Other Assets"
    bool showGraph = true; // "Display Graph"
    GraphOptions graph;
};

// The classes of one run as the Graph Options preview shows them: display
// names ("Other Assets" for the other-assets class) and percentage texts.
struct AssetAllocationResult {
    QStringList classNames;
    QStringList classPercents;
};

namespace assetallocation {
inline const QString Title = QStringLiteral("Asset Allocation");
inline const QString CombinedTitle = QStringLiteral("Combined Asset Allocation");
// The stored class name of other assets; shown as "Other Assets".
inline const QString OtherAssetsClass = QStringLiteral("{{//OTHER ASSETTS\\\\}}");
inline const QString FixedAnnuitiesClass = QStringLiteral("Fixed Annuities");
inline const QString ScratchName = QStringLiteral("rTemp");
// The class as the headings, the chart and the Graph Options preview show
// it: "Unknown" for the empty class, "Other Assets" for other assets.
QString classDisplayName(const QString& iclass);
} // namespace assetallocation

// Builds the holdings table for the options and prints the report.
// Throws DatabaseError; ReportAborted when the user cancels.
AssetAllocationResult printAssetAllocation(
    ReportCanvas& canvas, ReportContext& ctx, const AssetAllocationOptions& options);

// The DependentIDs of a client's dependents in the dependents grid's order (by name).
QList<int> dependentsInGridOrder(ClientDatabase& db, int clientId);

// Removes the user's holdings table; nothing happens when there is none.
void dropAllocationTable(ClientDatabase& db);

// One row of the holdings table rTemp.
struct AllocationRow {
    enum class Kind { Fund, VariableAnnuity, FixedAnnuity, VariableLife, OtherAsset };
    Kind kind = Kind::Fund; // where the row came from (not stored)
    bool hasOwner = false; // ClientID and DependentID are known
    int ClientID = 0;
    int DependentID = 0;
    QString Number, IClass, ProductType;
    QDate AsOf;
    QString Company;
    double CurrentValue = 0;
    QString Owner;
};

// The run and the print routines of one job. printAssetAllocation drives it;
// tests call the steps one by one.
class AssetAllocationReport : private ClientReportBase<AssetAllocationOptions> {
public:
    AssetAllocationReport(
        ReportCanvas& canvas, ReportContext& ctx, const AssetAllocationOptions& options);

    // Fills rTemp for the person: the holdings queries, the rows kind by kind,
    // addExtraInfo, buildIClassList, calcTotalAssets.
    void buildTable();
    // The rows of the checked kinds, in fill order, before addExtraInfo.
    QList<AllocationRow> holdingRows();
    // Gives sub-account rows the owner and company of the person's own
    // contract of the same kind.
    void addExtraInfo(QList<AllocationRow>& rows);
    void buildReportTable(const QList<AllocationRow>& rows);
    void buildIClassList();
    double calcTotalAssets();
    double calcAllocation(double value) const;

    // The whole report body.
    void detailShellBodyAfter();
    void printReportHeader();
    void printBrokerInfo();
    void printCategories();
    void setIClassTabs();
    void printIClassHeader();
    void printIClass(const QString& iclass);
    void printDisclaimer(bool fill = true);
    void printGraph();
    // The class chart of the run, options applied.
    std::unique_ptr<Chart> classChart() const;
    QString getOwnerName(int clientId, int dependentId);

    QStringList classList; // distinct IClass values, ascending, the empty class first
    QStringList classPercents; // each class's share, "0.00", filled while printing
    double TotalAssets = 0;

private:
    bool checkForNewPage(int extraLines, bool headings);
    QString personFilter(class Query& q, bool active) const;
    QList<int> dependentIds() const;

    FurnitureVariant variant_;
    QHash<QPair<int, int>, QString> ownerNames_;
    // The person's contracts by Number, for addExtraInfo.
    QHash<QString, AllocationRow> vannContracts_, vlifeContracts_;
};
