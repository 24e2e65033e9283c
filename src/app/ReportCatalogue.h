#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

// How the launcher treats a report window when it opens it.
enum class LaunchKind {
    Standard, // hourglass while created, one instance at a time
    Modal, // as Standard, but the main window waits until it closes
    Compliance, // no pointer change, one instance at a time
    Repeatable, // no pointer change, any number of windows
};

using ReportFactory = std::function<QWidget*()>;

struct ReportEntry {
    QString id; // stable key used by the lists and menus
    QString caption; // the report window's caption
    LaunchKind kind = LaunchKind::Standard;
    bool needsPcrd = false; // opens only when pcrd.db is in the data directory
    ReportFactory factory; // empty until the report's own window exists
};

// The registry of report windows. Real windows plug in with setFactory();
// a report without one opens a placeholder window that says so.
class ReportCatalogue {
public:
    ReportCatalogue(); // every report, no factories
    static ReportCatalogue& instance();

    const QList<ReportEntry>& entries() const { return entries_; }
    const ReportEntry* find(const QString& id) const;
    void setFactory(const QString& id, ReportFactory factory);

    // Creates the report's window (not shown). Throws what the factory throws.
    QWidget* create(const QString& id) const;

private:
    QList<ReportEntry> entries_;
};

namespace ReportIds {
inline constexpr char YearToDate[] = "ytd";
inline constexpr char AssetAllocation[] = "assetAlloc";
inline constexpr char PortfolioPerformance[] = "portEval";
inline constexpr char VariableAnnuityUpdate[] = "vannUpdate";
inline constexpr char TaxQualification[] = "taxQual";
inline constexpr char TransactionBlotter[] = "transBlotter";
inline constexpr char VariableLifeUpdate[] = "vlifeUpdate";
inline constexpr char ClientLists[] = "clientList";
inline constexpr char AssetReports[] = "assetRpts";
inline constexpr char InsuranceReports[] = "insRpts";
inline constexpr char CombinedAssetAllocation[] = "jointAssetAlloc";
inline constexpr char FundComparison[] = "fundCompare";
inline constexpr char BrokersBook[] = "brokersBook";
inline constexpr char TradeBlotter[] = "tradeBlotter";
inline constexpr char CrossPosting[] = "crossPost";
inline constexpr char ChecksAndDisbursements[] = "checksAndDisbursements";
inline constexpr char CustomClientSummaryA[] = "customA";
} // namespace ReportIds
