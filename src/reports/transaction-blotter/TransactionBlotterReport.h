#pragma once

#include "data/ClientKey.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"
#include "output/TableExport.h"
#include "reports/ClientReportBase.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class ClientDatabase;

// The product family whose transactions the blotter lists (the window's radio order).
enum class TransactionFamily { Stocks = 0, Vann = 1, VLife = 2 };

// Everything the window collects for one job.
struct TransactionBlotterOptions {
    QDate StartDate, EndDate; // both days included
    TransactionFamily family = TransactionFamily::Stocks;
    bool chkSeperate = false; // each client on a page of its own
    QStringList txTypes; // the chosen RecordCodes; empty: every type
    QStringList selectedNames; // SearchName of the chosen clients, any letter case
    // The chosen clients by key (the window's grid); when set, the names only
    // describe the choice. Two clients of one name stay apart this way.
    std::optional<QList<ClientKey>> selectedClients;
    bool chkUseAgent = false;
    QString agentName; // compared exactly, letter case included
};

namespace transactionblotter {
inline const QString Title = QStringLiteral("Detailed Transactions List");
inline const QString WindowTitle = QStringLiteral("Transaction Blotter");
inline const QString NoType
    = QStringLiteral("Please select at least one transaction type to report on");
inline const QString StockUnits = QStringLiteral("###0.0000");
inline const QString ContractUnits = QStringLiteral("#,##0.0000");
inline const QString Money = QStringLiteral("\"$\"#,##0.00");
} // namespace transactionblotter

// "Stocks / Funds", "Variable Annuities", "Variable Life".
QString transactionFamilyName(TransactionFamily family);

// The chosen codes as the restriction needs them: empty when they cover
// every code of the type table (no restriction), else the chosen codes,
// each once, in their order. Codes compare without regard to letter case.
QStringList restrictedTypes(const QStringList& chosen, const QStringList& allCodes);

// Every RecordCode of RECCODE, in table order.
QStringList allTransactionTypes(ClientDatabase& db);

// A client with transactions in the range.
struct TransactionClient {
    ClientKey key;
    QString searchName;
};

// The clients with transactions of the family in the date range, each once,
// ordered by SearchName (then ClientID, DependentID, so that two clients
// sharing a name never interleave). No limit on their number. With keys,
// only those clients; a few are looked up by key rather than read with
// every client. With names, only the clients whose SearchName is among them
// (letter case ignored, a control character read as a space, as the name
// is shown): the names are found in LClient and the clients taken by key.
QList<TransactionClient> uniqueClientList(ClientDatabase& db, TransactionFamily family,
    const QDate& from, const QDate& to, const QList<ClientKey>* keys);
QList<TransactionClient> uniqueClientList(ClientDatabase& db, TransactionFamily family,
    const QDate& from, const QDate& to, const QStringList* names = nullptr);

// The keys of the options' chosen clients (see TransactionBlotterOptions).
QList<ClientKey> chosenClients(ClientDatabase& db, const TransactionBlotterOptions& options);

// One printed transaction with its holding's or contract's fields.
struct TransactionRow {
    QString number, company, productType, agentName;
    double units = 0, unitPrice = 0;
    QDate date;
};

// A client's transactions in the range, restricted to the types (bound
// values; empty: all types): deposits in date order, or contract by contract
// each in date order. One query per client, the holding or contract joined.
QList<TransactionRow> clientTransactions(ClientDatabase& db, TransactionFamily family,
    const ClientKey& client, const QDate& from, const QDate& to, const QStringList& types);

// Prints the report: the heading, then the family's clients (landscape).
// Throws DatabaseError; ReportAborted when the user cancels.
void printTransactionBlotter(
    ReportCanvas& canvas, ReportContext& ctx, const TransactionBlotterOptions& options);

// The printout's rows as data (CSV, XLSX): one section, the family; the
// same clients, types, agent test and order, a client column in front.
QList<ExportColumn> transactionBlotterExportColumns(TransactionFamily family);
void exportTransactionBlotter(
    TableExport& out, ReportContext& ctx, const TransactionBlotterOptions& options);

// The print routines of one job. printTransactionBlotter drives it.
class TransactionBlotterReport : private ClientReportBase<TransactionBlotterOptions> {
public:
    TransactionBlotterReport(
        ReportCanvas& canvas, ReportContext& ctx, const TransactionBlotterOptions& options);

    void detailShellBodyAfter(); // the whole report
    void printReportHeader();
    void setTabs();
    void printSection();
    // One client's block; answers whether a row was printed. The first
    // chosen client of the list reserves one line less for its heading.
    bool printClientBlock(const TransactionClient& client, bool firstOfList);
    void printClientHeader(const QString& searchName);

private:
    enum class Pending { None, PageBreak, SeparatePage };

    void reserveHeading(bool firstOfList, bool afterPageBreak);
    void printRow(const TransactionRow& row);
    void printHeadingAt(double top, const QString& searchName);
    void startPendingPage();
    int pageRuleLines() const;

    QStringList types_; // the restriction; empty: all types
    Pending pending_ = Pending::None;
};
