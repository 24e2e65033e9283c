#pragma once

#include "data/ClientKey.h"
#include "output/Furniture.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"
#include "reports/ClientReportBase.h"

#include <QDate>
#include <QList>
#include <QString>

class ClientDatabase;

// Everything the window collects for one job.
struct TaxQualificationOptions {
    QList<ClientKey> clients; // the selected clients, in list order
    QString includeTags; // comma-separated; empty: no condition
    QString excludeTags;
    bool chkStocks = true;
    bool chkVann = true;
    bool chkAnnuities = true;
};

// Prints one client after another (each on new pages): title and client
// block, broker block, the checked sections, grand totals, disclaimer.
// Clients the tag filter leaves out only advance the progress. Landscape.
// Throws DatabaseError; ReportAborted when the user cancels.
void printTaxQualification(
    ReportCanvas& canvas, ReportContext& ctx, const TaxQualificationOptions& options);

namespace taxqualification {
inline const QString Title = QStringLiteral("Tax Qualification Report");
inline const QString StatusText = QStringLiteral("Tax Qualification Report [Brenvox Software]");
inline const QString PleaseWait = QStringLiteral("Please Wait...");
inline const QString Money = QStringLiteral("\"$\"#,##0.00");
inline const QString AnnuityNonQualifiedMoney = QStringLiteral("\"$\"0.00");
inline const QString AsOfDate = QStringLiteral("m/d/yyyy");
} // namespace taxqualification

// One holding line as the sections print it.
struct TaxQualificationRow {
    QString number, company, productType, iraType;
    bool qualified = false;
    double value = 0;
    QDate asOf; // invalid: printed empty
};

// The three product families.
enum class TaxQualificationSection { Stocks, Vann, Annuities };

// The holdings of one client in one family, in table order. A variable
// annuity's value is the sum of its sub-accounts, its date the last
// sub-account's UVAsOf, read in the same query.
QList<TaxQualificationRow> taxQualificationRows(ClientDatabase& db, TaxQualificationSection section,
    const ClientKey& client, const QDate& today);

// The print routines of one job and the totals they keep. printTaxQualification
// drives it; tests call the routines one by one.
class TaxQualificationReport : private ClientReportBase<TaxQualificationOptions> {
public:
    TaxQualificationReport(
        ReportCanvas& canvas, ReportContext& ctx, const TaxQualificationOptions& options);

    void detailShellBodyAfter(); // the whole report
    // One client's pages; false when the tag filter leaves the client out.
    bool printClient(const ClientKey& key, bool newPageFirst);
    void printStocks(const ClientKey& key);
    void printVann(const ClientKey& key);
    void printAnnuities(const ClientKey& key);
    void printGrandTotals();
    void setColumnTabs();

    double QualifiedTotal = 0; // the client's grand totals
    double NonQualifiedTotal = 0;

private:
    struct SectionStyle;

    void printSection(const SectionStyle& style, const QList<TaxQualificationRow>& rows);
    void printSectionHeading(const SectionStyle& style);
    void printRow(const TaxQualificationRow& row);
    void printSectionTotals(const SectionStyle& style, double qualified, double nonQualified);

    FurnitureVariant variant_;
};
