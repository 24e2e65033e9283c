/*
 * Connects each catalogue id to the construction of its report window by setting a factory on the
 * shared catalogue; no window is built here, only when the launcher opens a report. Each of the
 * catalogue's seventeen entries receives a factory in this function, so after it runs none of them
 * falls back to the placeholder window.
 */
#include "app/ReportWindows.h"

#include "app/ReportCatalogue.h"
#include "compliance/BrokersBookWindow.h"
#include "compliance/ChecksWindow.h"
#include "compliance/CrossPostingWindow.h"
#include "compliance/TradeBlotterWindow.h"
#include "reports/asset-allocation/AssetAllocationWindow.h"
#include "reports/asset-reports/AssetReportsWindow.h"
#include "reports/client-list/ClientListWindow.h"
#include "reports/custom-summary-a/CustomSummaryAWindow.h"
#include "reports/fund-compare/FundCompareWindow.h"
#include "reports/insurance/InsuranceWindow.h"
#include "reports/portfolio-performance/PortfolioPerformanceWindow.h"
#include "reports/tax-qualification/TaxQualificationWindow.h"
#include "reports/transaction-blotter/TransactionBlotterWindow.h"
#include "reports/variable-updates/VLifeUpdateWindow.h"
#include "reports/variable-updates/VannUpdateWindow.h"
#include "reports/ytd/YtdWindow.h"

// Must run before the first openReport, since create() checks the factory when it is called;
// running it again only replaces the lambdas.
void registerReportWindows()
{
    ReportCatalogue& catalogue = ReportCatalogue::instance();
    // Captureless lambdas build a fresh, parentless window on each call; the launcher then marks
    // it delete-on-close, so every opening of a repeatable report gets its own window.
    catalogue.setFactory(ReportIds::Ytd, [] { return new YtdWindow; });
    catalogue.setFactory(
        ReportIds::PortfolioPerformance, [] { return new PortfolioPerformanceWindow; });
    catalogue.setFactory(ReportIds::FundCompare, [] { return new FundCompareWindow; });
    catalogue.setFactory(ReportIds::CustomSummaryA, [] { return new CustomSummaryAWindow; });
    // The compliance windows come from their static create(); a std::exception it throws passes
    // through ReportCatalogue::create to the launcher, which shows its text as an error and opens
    // nothing.
    catalogue.setFactory(ReportIds::TradeBlotter, [] { return TradeBlotterWindow::create(); });
    catalogue.setFactory(ReportIds::BrokersBook, [] { return BrokersBookWindow::create(); });
    catalogue.setFactory(ReportIds::CrossPosting, [] { return CrossPostingWindow::create(); });
    catalogue.setFactory(ReportIds::Checks, [] { return ChecksWindow::create(); });
    catalogue.setFactory(ReportIds::AssetReports, [] { return new AssetReportsWindow; });
    catalogue.setFactory(ReportIds::AssetAllocation, [] { return new AssetAllocationWindow; });
    catalogue.setFactory(
        ReportIds::CombinedAssetAllocation, [] { return new CombinedAssetAllocationWindow; });
    catalogue.setFactory(ReportIds::VannUpdate, [] { return new VannUpdateWindow; });
    catalogue.setFactory(ReportIds::VLifeUpdate, [] { return new VLifeUpdateWindow; });
    catalogue.setFactory(ReportIds::TaxQualification, [] { return new TaxQualificationWindow; });
    catalogue.setFactory(
        ReportIds::TransactionBlotter, [] { return new TransactionBlotterWindow; });
    catalogue.setFactory(ReportIds::Insurance, [] { return new InsuranceWindow; });
    catalogue.setFactory(ReportIds::ClientList, [] { return new ClientListWindow; });
}
