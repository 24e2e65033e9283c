#pragma once

#include "data/ClientKey.h"
#include "output/Furniture.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class ClientDatabase;

// One selected row of the window's grid: the person and the Tag the row carries.
struct UpdatePerson {
    ClientKey client;
    QString Tag;
};

// Everything the Variable Annuity and Variable Life Update windows collect:
// the selected people in grid order and the tag filter over them.
struct UpdateOptions {
    QList<UpdatePerson> people;
    QString include; // "Include Tag:"
    QString exclude; // "Exclude Tag:"
};

// The people of the options the tag filter lets through, in their order.
QList<ClientKey> reportedPeople(const UpdateOptions& options);

// A sub-account row (VannSA, VLifeSA).
struct UpdateSubAccount {
    QString ProductType;
    double Allocation = 0, UnitBalance = 0, UnitValue = 0, CurrentValue = 0;
    QDate UVAsOf;
};

// A contract or policy row (Vann, VLife) with its sub-accounts in table order.
struct UpdateContract {
    QString Number, Company, ProductType, IRAType, Bene;
    QDate AcctOpen, SVAsOf;
    double AnnualAmount = 0, DeathBenefit = 0;
    QList<UpdateSubAccount> subAccounts;
};

// The person's contracts of `table` in table order, each with the rows of
// `subTable` that carry its Number: one query per person, not one per contract.
QList<UpdateContract> readUpdateContracts(
    ClientDatabase& db, const QString& table, const QString& subTable, const ClientKey& client);

// The person loop and the page flow both update statements share. A
// subclass prints one person's accounts (printStatement) and says what a
// page that breaks inside a contract repeats (printContinuation).
class UpdateStatement {
public:
    virtual ~UpdateStatement() = default;

    // The whole job: each selected person the tag filter lets through gets a
    // statement starting on a page of its own; the gauge advances for every
    // selected person, printed or not. Throws DatabaseError; ReportAborted
    // when the user cancels.
    void detailShellBodyAfter(const UpdateOptions& options);

    int printedPeople() const { return printed_; }

protected:
    // What a page that breaks inside a contract opens with.
    enum class Resume {
        Nothing, // between contracts, before the total
        ContractHeading, // the contract's heading line
        SubAccountRows, // the heading, the sub-account headings, the row stops
    };

    struct Style {
        FurnitureVariant furniture;
        QString statusText;
        bool rightMargin = true;
    };

    UpdateStatement(ReportCanvas& canvas, ReportContext& ctx, Style style);

    virtual void printStatement(const ClientKey& client) = 0;
    virtual void printContinuation(const UpdateContract& contract, bool subAccountRows) = 0;

    // Ends the page when the next `lines` line feeds and the disclaimer at
    // the foot would not both fit, and opens the next page with `resume`.
    // A page that holds nothing since its own break is never broken again,
    // so nothing can loop. True when it broke.
    bool keepRoomFor(int lines, Resume resume);
    // Disclaimer, new page (and a blank line when asked), what the reader
    // needs to go on.
    void breakPage(Resume resume, bool blankLine = false);
    bool printedSinceBreak() const;
    int linesOnFreshPage() const;
    void checkCancel();

    ReportCanvas& canvas_;
    ReportContext& ctx_;
    ClientDatabase& db_;
    Style style_;
    const UpdateContract* contract_ = nullptr; // the one printing, for continuations

private:
    const AgentInfo& agent(const QString& name);

    std::optional<BrokerInfo> broker_;
    QHash<QString, AgentInfo> agents_;
    int breakPage_ = 0;
    double breakY_ = 0;
    int printed_ = 0;
};
