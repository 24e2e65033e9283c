#include "app/ReportWindows.h"

#include "app/ReportCatalogue.h"
#include "compliance/TfrmBrokersBook.h"
#include "compliance/TfrmChecksAndDisbursements.h"
#include "compliance/TfrmCrossPost.h"
#include "compliance/TfrmTradeBlotter.h"
#include "reports/assetalloc/TfrmAssetAlloc3.h"
#include "reports/assetrpts/TfrmAssetRpts.h"
#include "reports/clist/TfrmCList.h"
#include "reports/customa/TfrmCustomA.h"
#include "reports/fcompare/TfrmFundCompare.h"
#include "reports/insrpts/TfrmInsRpts.h"
#include "reports/portperf/TfrmPortEval.h"
#include "reports/taxqual/TfrmTaxQual.h"
#include "reports/transblotter/TfrmTransBlotter.h"
#include "reports/vupdate/TfrmVLifeUpdate.h"
#include "reports/vupdate/TfrmVannUpdate.h"
#include "reports/ytd/TfrmYTD.h"

void registerReportWindows()
{
    ReportCatalogue& catalogue = ReportCatalogue::instance();
    catalogue.setFactory(ReportIds::YearToDate, [] { return new TfrmYTD; });
    catalogue.setFactory(ReportIds::PortfolioPerformance, [] { return new TfrmPortEval; });
    catalogue.setFactory(ReportIds::FundComparison, [] { return new TfrmFundCompare; });
    catalogue.setFactory(ReportIds::CustomClientSummaryA, [] { return new TfrmCustomA; });
    catalogue.setFactory(ReportIds::TradeBlotter, [] { return TfrmTradeBlotter::create(); });
    catalogue.setFactory(ReportIds::BrokersBook, [] { return TfrmBrokersBook::create(); });
    catalogue.setFactory(ReportIds::CrossPosting, [] { return TfrmCrossPost::create(); });
    catalogue.setFactory(
        ReportIds::ChecksAndDisbursements, [] { return TfrmChecksAndDisbursements::create(); });
    catalogue.setFactory(ReportIds::AssetReports, [] { return new TfrmAssetRpts; });
    catalogue.setFactory(ReportIds::AssetAllocation, [] { return new TfrmAssetAlloc3; });
    catalogue.setFactory(
        ReportIds::CombinedAssetAllocation, [] { return new TfrmJointAssetAlloc; });
    catalogue.setFactory(ReportIds::VariableAnnuityUpdate, [] { return new TfrmVannUpdate; });
    catalogue.setFactory(ReportIds::VariableLifeUpdate, [] { return new TfrmVLifeUpdate; });
    catalogue.setFactory(ReportIds::TaxQualification, [] { return new TfrmTaxQual; });
    catalogue.setFactory(ReportIds::TransactionBlotter, [] { return new TfrmTransBlotter; });
    catalogue.setFactory(ReportIds::InsuranceReports, [] { return new TfrmInsRpts; });
    catalogue.setFactory(ReportIds::ClientLists, [] { return new TfrmCList; });
}
