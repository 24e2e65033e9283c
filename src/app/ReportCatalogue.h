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
inline constexpr char Ytd[] = "ytd";
inline constexpr char AssetAllocation[] = "asset-allocation";
inline constexpr char PortfolioPerformance[] = "portfolio-performance";
inline constexpr char VannUpdate[] = "vann-update";
inline constexpr char TaxQualification[] = "tax-qualification";
inline constexpr char TransactionBlotter[] = "transaction-blotter";
inline constexpr char VLifeUpdate[] = "vlife-update";
inline constexpr char ClientList[] = "client-list";
inline constexpr char AssetReports[] = "asset-reports";
inline constexpr char Insurance[] = "insurance";
inline constexpr char CombinedAssetAllocation[] = "combined-asset-allocation";
inline constexpr char FundCompare[] = "fund-compare";
inline constexpr char BrokersBook[] = "brokers-book";
inline constexpr char TradeBlotter[] = "trade-blotter";
inline constexpr char CrossPosting[] = "cross-posting";
inline constexpr char Checks[] = "checks";
inline constexpr char CustomSummaryA[] = "custom-summary-a";
} // namespace ReportIds
