#pragma once

#include "reports/variable-updates/UpdateStatement.h"

using VannUpdateOptions = UpdateOptions;
using VLifeUpdateOptions = UpdateOptions;

// Prints one statement per selected person the tag filter lets through.
// Throws DatabaseError; ReportAborted when the user cancels. Answers the
// number of statements printed.
int printVannUpdate(ReportCanvas& canvas, ReportContext& ctx, const VannUpdateOptions& options);
int printVLifeUpdate(ReportCanvas& canvas, ReportContext& ctx, const VLifeUpdateOptions& options);

// Texts the reports print.
namespace variableupdate {
inline const QString VannCaption = QStringLiteral("Variable Annuity Update");
inline const QString VLifeCaption = QStringLiteral("Variable Life Update");
inline const QString NoClient = QStringLiteral("Please select at least one client to report on");
// Selected people were given, but the tag boxes let none through.
inline const QString NoneTagged
    = QStringLiteral("None of the selected clients passes the tag filter");
// Added to a contract's heading on the page its list continues on.
inline const QString Continued = QStringLiteral(" (continued)");
} // namespace variableupdate

// The Variable Annuity Update: per contract its account line and its
// sub-accounts with allocation, units, unit value and value; the person's
// accounts total at the end.
class VannUpdateReport : public UpdateStatement {
public:
    VannUpdateReport(ReportCanvas& canvas, ReportContext& ctx);

    void printAccount(const ClientKey& client);
    void printAccountHeader(const UpdateContract& contract);
    void printSubAccounts(const UpdateContract& contract);
    void printSubAccountHeader();
    void printAccountTotal();

    double AccountsTotal = 0; // the person's sub-account values

protected:
    void printStatement(const ClientKey& client) override;
    void printContinuation(const UpdateContract& contract, bool subAccountRows) override;

private:
    void setAccountTabs();
    void setRowTabs();
    void printHeading(const UpdateContract& contract, bool continued);
};

// The Variable Life Update: per policy its premium, death benefit and
// value and its sub-accounts; the person's policies total at the end.
class VLifeUpdateReport : public UpdateStatement {
public:
    VLifeUpdateReport(ReportCanvas& canvas, ReportContext& ctx);

    void printAccounts(const ClientKey& client);
    void printAccountHeader(const UpdateContract& contract);
    void printSubAccounts(const UpdateContract& contract);
    void printAccountTotal();
    void setAccountTabs();
    void setSubAccountTabs();
    static double calcSAValues(const UpdateContract& contract);

    double PoliciesTotal = 0;

protected:
    void printStatement(const ClientKey& client) override;
    void printContinuation(const UpdateContract& contract, bool subAccountRows) override;

private:
    void printHeading(const UpdateContract& contract, bool continued);
    void printSubAccountHeadings();
};
