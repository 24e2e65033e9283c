#pragma once

#include "compliance/ComplianceFrame.h"
#include "output/Furniture.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"
#include "output/TableExport.h"

#include <QColor>
#include <QDate>
#include <QStringList>

#include <memory>

class ClientDatabase;

// The checks the agency received from clients and passed on, for one agent
// and a period, one section per product kind, each a grid of boxed cells.

// The product kinds by their file type in PCRD.
enum class CheckKind { Policies = 1, Annuities = 2, Stocks = 3, Vann = 4, VLife = 5 };
enum class CheckSort { DateReceived, DateSent, SentTo };

// The dates are those the checks were sent on.
struct ChecksOptions : BlotterOptions {
    QStringList SelectedCompanies; // COMPANY Name, any letter case
    bool chkStocks = true;
    bool chkVann = true;
    bool chkVLife = true;
    bool chkAnnuities = true;
    bool chkPolicies = true;
    CheckSort sort = CheckSort::DateReceived;
    QColor shade = QColor(Qt::yellow); // the headings' cells
};

namespace checks {
inline const QString Title = QStringLiteral("Check Receipts and Disbursements");
inline const QString Caption = QStringLiteral("Check Receipts and Disbursement Blotter");
inline const QString StatusText
    = QStringLiteral("Check Receipts and Disbursements Blotter [Brenvox Software]");
inline const QString NoItems = QStringLiteral("No Items Found");
} // namespace checks

struct CheckRow {
    QDate dateRecv, dateSent;
    QString client; // LClient.SearchName
    QString account; // PCRD.Number
    double amount = 0, commission = 0;
    QString sentTo, checkNo, sendMethod;
    QString company, agentName; // of the holding
    bool complete = false; // the client and holding rows exist
};

// The checks of one kind sent in the date range, in the chosen order, each
// with its client and holding joined in one query.
class ChecksRows {
public:
    ChecksRows(
        ClientDatabase& db, CheckKind kind, const QDate& from, const QDate& to, CheckSort sort);
    ~ChecksRows();

    qint64 count() const { return count_; }
    bool next();
    const CheckRow& row() const { return row_; }

    static QString sql(CheckKind kind, CheckSort sort);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    qint64 count_ = 0;
    CheckRow row_;
};

// Client and the holding's company among the selected ones (letter case
// ignored), the holding's agent the chosen one (exactly).
class ChecksSelection {
public:
    explicit ChecksSelection(const ChecksOptions& options);
    bool accepts(const CheckRow& row) const;

private:
    NameList clients_, companies_;
    QString agent_;
};

namespace checks {
// The two shaded, boxed heading lines and the boxed body cells.
void printCheckHeader(ReportCanvas& canvas, const ReportContext& ctx, const QColor& shade);
void setCheckTabs(ReportCanvas& canvas);
// With fewer than 6 lines left: a new page with the page number, the section
// name and " (continued)", and the headings. Answers whether it broke.
bool checkForNewPage(
    ReportCanvas& canvas, const ReportContext& ctx, const QString& section, const QColor& shade);

void printTransactions(ReportCanvas& canvas, ReportContext& ctx, const ChecksOptions& options);
void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx, const ChecksOptions& options);

// The printout's rows as data (CSV, XLSX): the same sections, selection and
// order, full texts, typed dates and amounts.
QList<ExportColumn> exportColumns();
void exportTransactions(TableExport& out, ReportContext& ctx, const ChecksOptions& options);
} // namespace checks
