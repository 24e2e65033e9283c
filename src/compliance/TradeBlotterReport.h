#pragma once

#include "compliance/ComplianceFrame.h"
#include "output/Furniture.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"
#include "output/TableExport.h"

#include <QDate>
#include <QStringList>

#include <memory>

class ClientDatabase;
class Query;

// Every trade one agent placed for the selected clients in a date range:
// stock and fund deposits, variable annuity and variable life transactions,
// one line each in date order, in up to three sections.
struct TradeBlotterOptions : BlotterOptions {
    QStringList SelectedProductTypes; // PTYPE Name, any letter case
    bool chkStocks = true;
    bool chkvann = true;
    bool chkVLife = true;
};

namespace tradeblotter {
inline const QString Title = QStringLiteral("Trade Blotter");
inline const QString StatusText = QStringLiteral("Trade Blotter [Brenvox Software]");
inline const QString NoAgent = QStringLiteral("Please select an agent to report on");
inline const QString EmptySection = QStringLiteral("No trades in this date range.");
inline const QString About = QStringLiteral(
    "The trade blotter is a list of all trades in date order across all clients and securities.");
} // namespace tradeblotter

enum class TradeSection { Stocks, Vann, VLife };
inline constexpr TradeSection kTradeSections[]
    = {TradeSection::Stocks, TradeSection::Vann, TradeSection::VLife};

// A section's title and the status text while its rows are read.
QString tradeSectionTitle(TradeSection section);
QString tradeSectionStatus(TradeSection section);

// Counts a section's transactions in the date range (:P1 to :P2, both ends in),
// for the progress of the blotters that read every agent's rows.
QString sectionCountSql(TradeSection section);
// Makes sure the section's transactions are indexed by date: the blotters
// select date ranges over every client.
void ensureDateIndex(ClientDatabase& db, TradeSection section);

// The transactions of a section in the date range, every agent's, after
// making sure they are indexed by date.
qint64 sectionRowCount(
    ClientDatabase& db, TradeSection section, const QDate& from, const QDate& to);

// Runs a section's query over every agent's rows with the date range bound
// to :P1 and :P2.
std::unique_ptr<Query> openRangeQuery(
    ClientDatabase& db, const QString& sql, const QDate& from, const QDate& to);

// One transaction line with what the look-ups found for it.
struct TradeRow {
    QDate date;
    QString client; // LClient.SearchName
    QString ssn;
    QString account;
    QString company;
    QString productType;
    QString agentName; // of the holding or contract
    QString cusip, fundCode;
    double units = 0, price = 0, amount = 0;
    bool complete = false; // the client, holding / sub-account and contract rows exist
};

// Reads a trade from its query's columns: date, units, price, amount, client,
// SSN, account, company, product type, agent, then CUSIP and fund code when
// the query has them, then whether the look-ups found their rows. Answers the
// next column.
int readTradeRow(const Query& query, TradeRow& row, bool withSecurity);

// The cells of a trade with its CUSIP and fund code in the data export.
QVariantList tradeExportCells(const TradeRow& r);

// The transactions of one section in the date range whose holding or
// contract belongs to the agent (compared exactly), in date order, each with
// its client, holding or sub-account and contract joined in one query.
class TradeRows {
public:
    TradeRows(ClientDatabase& db, TradeSection section, const QDate& from, const QDate& to,
        const QString& agent);
    ~TradeRows();

    qint64 count() const { return count_; } // the agent's rows in range
    bool next(); // false after the last row
    const TradeRow& row() const { return row_; }

    static QString sql(TradeSection section, bool emptyAgent = false);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    qint64 count_ = 0;
    TradeRow row_;
};

// The record selection of every section: the client and the product type
// among the selected ones (letter case ignored), the holding's or contract's
// agent the chosen one (exactly), and every looked-up row present.
class TradeSelection {
public:
    explicit TradeSelection(const TradeBlotterOptions& options);
    bool accepts(const TradeRow& row) const;

private:
    NameList clients_;
    NameList productTypes_;
    QString agent_;
};

// The paper layout.
void setBodyTabs(ReportCanvas& canvas);
void printBodyHeader(ReportCanvas& canvas, const ReportContext& ctx);
BlotterBody tradeBlotterBody();

// The report on paper (landscape): header, then the checked sections.
void printTransactions(
    ReportCanvas& canvas, ReportContext& ctx, const TradeBlotterOptions& options);
void printStockTransactions(
    ReportCanvas& canvas, const ReportContext& ctx, const TradeBlotterOptions& options);
void printVannTransactions(
    ReportCanvas& canvas, const ReportContext& ctx, const TradeBlotterOptions& options);
void printVLifeTransactions(
    ReportCanvas& canvas, const ReportContext& ctx, const TradeBlotterOptions& options);

// The printout's rows as data (CSV, XLSX): the same sections, selection and
// order, full texts (nothing fitted), typed dates and amounts.
QList<ExportColumn> tradeExportColumns();
// The columns of a trade's data export; the CUSIP and fund code only with
// withSecurity, the share price in its own pattern.
QList<ExportColumn> tradeExportColumns(bool withSecurity, const QString& pricePattern);
void exportTransactions(TableExport& out, ReportContext& ctx, const TradeBlotterOptions& options);

// How a trade's row of HTML cells treats its texts: the width its figures are
// cut to (0 keeps them whole) and whether texts are made printable first.
struct TradeHtmlCells {
    double figureWidth = 0.75;
    bool printableTexts = false;
};
// One trade as a row of HTML cells in the Report Body font, fitted with the
// section's measure.
void printTradeHtmlRow(ReportCanvas& canvas, const ReportContext& ctx, const TextMeasure& measure,
    const TradeRow& r, const TradeHtmlCells& cells = {});

// Whether the options check a section: the flags of stocks, variable
// annuities and variable life.
bool tradeSectionChecked(TradeSection section, bool stocks, bool vann, bool vlife);

// The HTML edition: no page numbers, no page breaks, no cancel.
void setHTMLBodyTabs(ReportCanvas& canvas);
void printHTMLBodyHeader(ReportCanvas& canvas, const ReportContext& ctx);
void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx, const TradeBlotterOptions& options);
