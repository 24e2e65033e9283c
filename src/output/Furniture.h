#pragma once

#include "output/ReportCanvas.h"
#include "output/ReportContext.h"

#include <QString>
#include <QStringList>

#include <functional>

class ClientDatabase;

// The rows the furniture prints: the client (LClient), the broker-dealer
// (first row of BROKERS) and the client's agent (ComAgent).
struct ClientInfo {
    int ClientID = 0;
    int DependentID = 0;
    QString FirstName, MI, LastName;
    QString Address1, Address2, City, State, ZipCode, PlusFour;
    QString AgentName;
    QString Tag; // comma-separated tags of the client filters
};

struct BrokerInfo {
    QString Name, Contact, Address1, Address2, City, State, ZipCode, Phone1;
};

struct AgentInfo {
    QString Name, AgentNo, Phone1;
};

// FirstName + " " when set, MI + ". " when set, then LastName.
QString clientDisplayName(const ClientInfo& client);

// Loaders. A client that is not there is an error naming the key; a missing
// broker or agent row prints as empty text. Throws DatabaseError.
ClientInfo loadClient(ClientDatabase& db, int clientId, int dependentId);
BrokerInfo loadBroker(ClientDatabase& db);
AgentInfo loadAgent(ClientDatabase& db, const QString& agentName);

// How one report window prints the shared page furniture.
struct FurnitureVariant {
    QString title; // printed as it stands; begins with a TAB
    bool landscape = false;

    // Title and client block.
    double titleStop = 4.0;
    double titleStopWidth = 0; // 0: tabJustify centre on the stop; else a centred cell
    bool headerTopMargin = false; // setMarginTop 0.5 first
    bool titleRule = false; // rule 0.5..7.5 in, 0.02 in under the title baseline
    bool printAddress2 = true;
    bool cityLinePiecewise = false; // each part only when set, with ZIP+4

    // Broker and agent block.
    bool brokerTopMargin = false;
    double agentStop = 7.5;
    int brokerNewLines = 2;
    bool agentNameWhenEmpty = false;
    bool agentPhoneWhenEmpty = true;
    bool brokerAddress1OnlyWhenSet = false;
    bool brokerAddress2 = false;
    bool brokerCityComma = true; // "City, ST Zip" or "City ST Zip"
    bool brokerCityOnlyWithCity = false;
    bool contactFallsBackToAddress1 = false;

    // Disclaimer block.
    int disclaimerReserve = 3; // k: lines kept free under the block
    double disclaimerStop = 4.0;
};

// The windows' values.
namespace furniture {
FurnitureVariant YearToDate();
FurnitureVariant AssetAllocation();
FurnitureVariant CombinedAssetAllocation();
FurnitureVariant PortfolioPerformance();
FurnitureVariant VariableAnnuityUpdate();
FurnitureVariant VariableLifeUpdate();
FurnitureVariant TaxQualification();
FurnitureVariant AssetReportsReport(); // its heading is its own; disclaimer values only
} // namespace furniture

// The title and client block. familyLine (Year to Date's product family) and
// extraNames (Combined Asset Allocation's dependents) print when not empty.
void printReportHeader(ReportCanvas& canvas, const ReportContext& ctx,
    const FurnitureVariant& variant, const ClientInfo& client, const QString& familyLine = {},
    const QStringList& extraNames = {});

// The broker (left column) and agent (right column) block.
void printBrokerInfo(ReportCanvas& canvas, const ReportContext& ctx,
    const FurnitureVariant& variant, const BrokerInfo& broker, const AgentInfo& agent);

// The disclaimer lines and today's date, pushed to the foot of the page
// (push = false: two NewLines instead, for a block printed mid-page).
void printDisclaimer(ReportCanvas& canvas, const ReportContext& ctx,
    const FurnitureVariant& variant, bool push = true);

// When a page breaks and what ends the old page.
struct PageBreakRule {
    int threshold = 0; // break when linesLeft < threshold (+ N + extra lines when asked)
    bool addDisclaimerLines = false;
    bool disclaimer = true; // client reports end the page with the disclaimer
    bool pushDisclaimer = true;
    bool nextPageNumber = false; // advance the status page counter
};

namespace pagebreak {
PageBreakRule PortfolioPerformance(); // linesLeft <= 8
PageBreakRule CombinedAssetAllocation(); // linesLeft < N + n + 2, short disclaimer
PageBreakRule blotter(bool nextPageNumber = false); // linesLeft <= 6, no disclaimer
} // namespace pagebreak

// Breaks the page when the rule says so and lets `reprint` put back what the
// new page needs (headings, tab stops). Answers whether it broke the page.
bool checkForNewPage(ReportCanvas& canvas, const ReportContext& ctx,
    const FurnitureVariant& variant, const PageBreakRule& rule, int extraLines = 0,
    const std::function<void(ReportCanvas&)>& reprint = {});
