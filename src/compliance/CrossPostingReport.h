#pragma once

#include "compliance/ComplianceFrame.h"
#include "compliance/TradeBlotterReport.h"
#include "output/Furniture.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"
#include "output/TableExport.h"

#include <QDate>
#include <QStringList>

#include <memory>

class ClientDatabase;
class Query;

// The trades of one product kind that match the chosen companies and
// product types, for one agent and the selected clients, in date order:
// narrowed to one company and one product type it shows everybody who
// traded that security.
struct CrossPostingOptions : BlotterOptions {
    QStringList SelectedProductTypes; // PTYPE Name, any letter case
    QStringList SelectedCompanies; // COMPANY Name, any letter case
    TradeSection kind = TradeSection::Stocks;
};

namespace crossposting {
inline const QString Title = QStringLiteral("Cross Posting Report");
inline const QString StatusText = QStringLiteral("Cross Posting Report [Brenvox Software]");
inline const QString About = QStringLiteral("The cross posting report is a list of all trades in "
                                            "date order for a particular security for all "
                                            "clients.");
} // namespace crossposting

// A trade with the client's own agent besides the holding's or contract's.
struct CrossPostingRow {
    TradeRow trade;
    QString clientAgent; // LClient.AgentName
};

// The transactions of one kind in the date range, in date order, joined in
// one query with the client, the holding or sub-account and the contract.
class CrossPostingRows {
public:
    CrossPostingRows(ClientDatabase& db, TradeSection kind, const QDate& from, const QDate& to);
    ~CrossPostingRows();

    qint64 count() const { return count_; }
    bool next();
    const CrossPostingRow& row() const { return row_; }

    static QString sql(TradeSection kind);

private:
    std::unique_ptr<Query> query_;
    qint64 count_ = 0;
    CrossPostingRow row_;
};

// Client, product type and company among the selected ones (letter case
// ignored), the holding's or contract's agent the chosen one (exactly); in
// variable life the client's own agent must be the chosen one as well.
class CrossPostingSelection {
public:
    explicit CrossPostingSelection(const CrossPostingOptions& options);
    bool accepts(const CrossPostingRow& row) const;

private:
    NameList clients_, productTypes_, companies_;
    QString agent_;
    TradeSection kind_;
};

namespace crossposting {
void printBodyHeader(ReportCanvas& canvas, const ReportContext& ctx);
BlotterBody body();
void printTransactions(
    ReportCanvas& canvas, ReportContext& ctx, const CrossPostingOptions& options);
void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx, const CrossPostingOptions& options);
// The kind's name: the one section of the printout's rows as data.
QString sectionTitle(TradeSection kind);
// The printout's rows as data (CSV, XLSX), in the trade blotter's columns.
void exportTransactions(TableExport& out, ReportContext& ctx, const CrossPostingOptions& options);
} // namespace crossposting
