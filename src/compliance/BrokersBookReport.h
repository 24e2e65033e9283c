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

// Every trade of one agent for the clients the user picked, in date order:
// stock and fund deposits, variable annuity and variable life transactions.
// No product-type filter; the contract's own product type is shown.
struct BrokersBookOptions : BlotterOptions {
    bool chkStocks = true;
    bool chkVann = true;
    bool chkVLife = true;
};

namespace brokersbook {
inline const QString Title = QStringLiteral("Broker's Book");
inline const QString StatusText = QStringLiteral("Broker's Book [Brenvox Software]");
inline const QString About = QStringLiteral(
    "The broker's book is a list of all trades in date order per client across all securities.");
} // namespace brokersbook

// The transactions of one section in the date range, in date order, with
// the client and the holding or contract joined in one query (the contract's
// own product type; sub-accounts are not read).
class BrokersBookRows {
public:
    BrokersBookRows(ClientDatabase& db, TradeSection section, const QDate& from, const QDate& to);
    ~BrokersBookRows();

    qint64 count() const { return count_; }
    bool next();
    const TradeRow& row() const { return row_; }

    static QString sql(TradeSection section);

private:
    std::unique_ptr<Query> query_;
    qint64 count_ = 0;
    TradeRow row_;
};

// The client among the selected ones (letter case ignored), the holding's or
// contract's agent the chosen one (exactly), the looked-up rows present.
class BrokersBookSelection {
public:
    explicit BrokersBookSelection(const BrokersBookOptions& options);
    bool accepts(const TradeRow& row) const;

private:
    NameList clients_;
    QString agent_;
};

namespace brokersbook {
// The paper layout: ten stops, two heading lines with a rule under them.
void setTabs(ReportCanvas& canvas);
void printBodyHeader(ReportCanvas& canvas, const ReportContext& ctx);
BlotterBody body();

// The report on paper (landscape): header, then the checked sections.
void printTransactions(ReportCanvas& canvas, ReportContext& ctx, const BrokersBookOptions& options);

// The printout's rows as data (CSV, XLSX): the same sections, selection and
// order, full texts, typed dates and amounts.
QList<ExportColumn> exportColumns();
void exportTransactions(TableExport& out, ReportContext& ctx, const BrokersBookOptions& options);

// The HTML edition.
void setHTMLBodyTabs(ReportCanvas& canvas);
void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx, const BrokersBookOptions& options);
} // namespace brokersbook
