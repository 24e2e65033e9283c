#pragma once

#include "data/ClientKey.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"
#include "reports/ClientReportBase.h"

#include <QDate>
#include <QList>
#include <QString>

class ClientDatabase;

// Everything the window collects for one job.
struct CustomSummaryAOptions {
    QList<ClientKey> clients; // primary clients, in list order
};

// Prints one landscape summary per client, each on its own page(s). Throws
// DatabaseError.
void printCustomSummaryA(
    ReportCanvas& canvas, ReportContext& ctx, const CustomSummaryAOptions& options);

// Texts of the report and its window.
namespace customsummarya {
inline const QString Caption = QStringLiteral("Custom Client Summary A");
inline const QString Title = QStringLiteral("Client Summary");
inline const QString NoClient = QStringLiteral("Please select one or more clients to report on.");
inline const QString PleaseWait = QStringLiteral("Please wait...");
// Lines left at which a band moves to the next page.
inline constexpr int PageTestLines = 9;
} // namespace customsummarya

// The print routines of one job. printCustomSummaryA drives it; tests may call the
// routines one by one.
class CustomSummaryAReport : private ClientReportBase<CustomSummaryAOptions> {
public:
    CustomSummaryAReport(
        ReportCanvas& canvas, ReportContext& ctx, const CustomSummaryAOptions& options);

    struct Client {
        ClientKey key;
        QString SearchName, Home, Address1, SSN, City, State, ZipCode, AgentName;
        QDate DOB;
    };
    struct Holding {
        QString Number, Company, ProductType, IRAType;
        QDate TxDate, AsOf;
        double CostBasis = 0, CurrentValue = 0;
        bool costBasisEmpty = true;
        double purchases = 0, dividends = 0;
    };
    struct Contract {
        QString Number, Company, ProductType, IRAType, Owner;
        QDate AcctOpen;
        double purchases = 0, balance = 0;
    };
    struct Totals {
        double purchases = 0, dividends = 0, value = 0;
    };

    void reportSystemPrint(); // the whole job
    void printHeading(const Client& client);
    void printClientBlock(const Client& client);
    void printDependents(const Client& client);
    Totals printStocks(const Client& client);
    Totals printVann(const Client& client);
    bool checkForNewPage(); // true when it broke the page

    Client loadClient(const ClientKey& key);
    QList<Holding> loadHoldings(const ClientKey& key);
    QList<Contract> loadContracts(const ClientKey& key);

private:
    void setHoldingHeadingTabs();
    void setHoldingRowTabs(int shade);
    void printVannHeading();
    void setContractRowTabs(int shade);
};
