/*
 * Holds the fixed list of reports in one process-wide instance, each with an id, caption, launch
 * kind, pcrd.db flag and optional factory. The constructor fills every entry without a factory,
 * setFactory() attaches real windows later, and create() builds either that window or a
 * placeholder. find() is the shared lookup, so setFactory() and create() agree on which entry an
 * id means.
 */
#include "ReportCatalogue.h"

#include "PlaceholderReportWindow.h"

#include <stdexcept>

ReportCatalogue::ReportCatalogue()
{
    using namespace ReportIds;
    // The ids are ASCII constants from ReportIds, so Latin-1 is enough; captions are read as
    // UTF-8.
    const auto add = [this](const char* id, const char* caption, LaunchKind kind) {
        entries_.append({QString::fromLatin1(id), QString::fromUtf8(caption), kind, false, {}});
    };
    add(Ytd, "Year to Date Report", LaunchKind::Standard);
    add(AssetAllocation, "Asset Allocation", LaunchKind::Standard);
    add(PortfolioPerformance, "Portfolio Performance", LaunchKind::Standard);
    add(VannUpdate, "Variable Annuity Update", LaunchKind::Standard);
    add(TaxQualification, "Tax Qualification Report", LaunchKind::Standard);
    add(TransactionBlotter, "Transaction Blotter", LaunchKind::Standard);
    add(VLifeUpdate, "Variable Life Update", LaunchKind::Standard);
    add(ClientList, "Client List", LaunchKind::Standard);
    add(AssetReports, "Asset Reports", LaunchKind::Standard);
    add(Insurance, "Insurance Reports", LaunchKind::Standard);
    add(CombinedAssetAllocation, "Combined Asset Allocation", LaunchKind::Standard);
    add(FundCompare, "Fund Comparison", LaunchKind::Modal);
    add(BrokersBook, "Broker's Book", LaunchKind::Compliance);
    add(TradeBlotter, "Trade Blotter", LaunchKind::Compliance);
    add(CrossPosting, "Cross Posting Report", LaunchKind::Compliance);
    add(Checks, "Check Receipts and Disbursement Blotter", LaunchKind::Compliance);
    // last() is the Checks entry just appended, so it is the only report that requires pcrd.db.
    entries_.last().needsPcrd = true;
    add(CustomSummaryA, "Custom Client Summary A", LaunchKind::Repeatable);
}

ReportCatalogue& ReportCatalogue::instance()
{
    // Built on first call and shared afterwards, so factories set through instance() are seen by
    // every later create().
    static ReportCatalogue catalogue;
    return catalogue;
}

const ReportEntry* ReportCatalogue::find(const QString& id) const
{
    // Linear scan; with duplicate ids the first match wins, and an unknown id gives null.
    for (const ReportEntry& e : entries_)
        if (e.id == id)
            return &e;
    return nullptr;
}

void ReportCatalogue::setFactory(const QString& id, ReportFactory factory)
{
    // Sets the factory on every entry with this id; an unknown id changes nothing.
    for (ReportEntry& e : entries_)
        if (e.id == id)
            e.factory = std::move(factory);
}

QWidget* ReportCatalogue::create(const QString& id) const
{
    const ReportEntry* entry = find(id);
    if (!entry)
        throw std::invalid_argument("unknown report " + id.toStdString());
    QWidget* window
        = entry->factory ? entry->factory() : new PlaceholderReportWindow(entry->caption);
    // A window whose own code sets no title still shows its entry's caption.
    if (window->windowTitle().isEmpty())
        window->setWindowTitle(entry->caption);
    return window;
}
