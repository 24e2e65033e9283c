/*
 * Prints the Variable Annuity Update. printVannUpdate runs the shared UpdateStatement job and
 * answers how many people were printed. printStatement handles one client: it resets
 * AccountsTotal, prints each contract and then the accounts total. Each contract read from Vann
 * with its VannSA sub-accounts gets a heading, a column line, an account line and a sub-account
 * table. printSubAccounts adds every row's current value to AccountsTotal as it prints. contract_
 * marks the contract in progress, and printContinuation repeats its heading and, for interrupted
 * rows, the sub-account headings and row tabs.
 */
#include "reports/variable-updates/VariableUpdateReports.h"

#include "core/Format.h"
#include "core/IraTypeName.h"
#include "core/PageText.h"
#include "ui/ReportJobChecks.h"

namespace {

// Rows print units with six decimals and money with grouping. The totals line uses UnitsSum and
// MoneySum instead, so a units sum shows between two and six decimals.
const QString Percent = QStringLiteral("###\"%\"");
const QString Units = QStringLiteral("0.000000");
const QString UnitsSum = QStringLiteral("0.00####");
const QString Money = QStringLiteral("\"$\"#,##0.00");
const QString MoneySum = QStringLiteral("\"$\"#,###.##");

// Lines from the cursor to the first sub-account row (heading, column
// headings, account line, sub-account headings), and to the totals when a
// contract has no sub-account or one: what is kept on one page.
int contractLines(const UpdateContract& c)
{
    // For example, 10 lines with no sub-account, 11 with one (its row added) and 9 with two or
    // more.
    const qsizetype n = c.subAccounts.size();
    return n == 0 ? 10 : n == 1 ? 11 : 9;
}

} // namespace

int printVannUpdate(ReportCanvas& canvas, ReportContext& ctx, const VannUpdateOptions& options)
{
    requireDatabase(ctx);
    VannUpdateReport report(canvas, ctx);
    report.detailShellBodyAfter(options);
    return report.printedPeople();
}

VannUpdateReport::VannUpdateReport(ReportCanvas& canvas, ReportContext& ctx)
    : UpdateStatement(
        canvas, ctx, {furniture::VariableAnnuityUpdate(), QStringLiteral("Please Wait..."), true})
{
}

void VannUpdateReport::printStatement(const ClientKey& client)
{
    // Reset per client because printSubAccounts only adds to it and the same report object prints
    // every selected person.
    AccountsTotal = 0;
    printAccount(client);
    printAccountTotal();
}

// Five stops for the column headings and the account line: company, product type and IRA class
// left-aligned, then issue date and beneficiary right-aligned.
void VannUpdateReport::setAccountTabs()
{
    canvas_.clearTabs();
    canvas_.tabJustify(Justify::None);
    canvas_.setTab(0.5, Justify::Left, 1.0);
    canvas_.setTab(2.5, Justify::Left, 1.0);
    canvas_.setTab(4.5, Justify::Left, 1.0);
    canvas_.setTab(5.25, Justify::Right, 1.0);
    canvas_.setTab(6.5, Justify::Right, 1.0);
}

// Row stops: product type left-aligned at 1.0, then allocation, units, unit value and current
// value right-aligned at 2.7, 3.75, 5.0 and 6.5.
void VannUpdateReport::setRowTabs()
{
    canvas_.clearTabs();
    canvas_.setTab(1.0, Justify::Left, 1.0);
    for (double p : {2.7, 3.75, 5.0, 6.5})
        canvas_.setTab(p, Justify::Right, 1.0);
}

void VannUpdateReport::printAccount(const ClientKey& client)
{
    const QList<UpdateContract> contracts
        = readUpdateContracts(db_, QStringLiteral("Vann"), QStringLiteral("VannSA"), client);
    for (const UpdateContract& contract : contracts) {
        checkCancel();
        // Null during the room check and set only just before the heading prints, so a break there
        // is not tied to the previous contract. It is cleared after the loop because contracts is
        // a local list.
        contract_ = nullptr;
        keepRoomFor(contractLines(contract), Resume::Nothing);
        contract_ = &contract;
        printAccountHeader(contract);
        setAccountTabs();
        canvas_.newLine();
        ctx_.assignFont(canvas_, RoleName::Body);
        // Each text field is cut to its column width, and the IRA type is trimmed before
        // iraTypeName maps it.
        canvas_.print(u'\t' + canvas_.fitText(pageText(contract.Company), 1.9) + u'\t'
            + canvas_.fitText(pageText(contract.ProductType), 1.9) + u'\t'
            + canvas_.fitText(iraTypeName(contract.IRAType.trimmed()), 1.0) + u'\t'
            + shortDate(contract.AcctOpen) + u'\t'
            + canvas_.fitText(pageText(contract.Bene), 1.15));
        printSubAccounts(contract);
        canvas_.newLine();
    }
    contract_ = nullptr;
}

void VannUpdateReport::printHeading(const UpdateContract& contract, bool continued)
{
    ctx_.assignFont(canvas_, RoleName::BodyHeader);
    QString heading
        = QStringLiteral("\tCurrent account values for Account# ") + pageText(contract.Number);
    // The as-of date comes from the first sub-account's UVAsOf. It is left out when there are no
    // sub-accounts or when that date is invalid.
    if (!contract.subAccounts.isEmpty() && contract.subAccounts.first().UVAsOf.isValid())
        heading += QStringLiteral(" as of ")
            + formatDate(QStringLiteral("m/d/yyyy"), contract.subAccounts.first().UVAsOf);
    if (continued)
        heading += variableupdate::Continued;
    canvas_.print(heading);
    // setYPos moves the cursor itself 0.03 inch down, so everything after the heading sits that
    // much lower.
    canvas_.setYPos(canvas_.yPos() + 0.03);
    canvas_.moveTo(0, canvas_.yPos());
    canvas_.lineTo(8.5, canvas_.yPos());
}

void VannUpdateReport::printAccountHeader(const UpdateContract& contract)
{
    setAccountTabs();
    canvas_.newLine();
    canvas_.newLine();
    printHeading(contract, false);
    canvas_.newLine();
    canvas_.print(QStringLiteral("\tCompany\tProduct Type\tIRA Class\tIssue Date\tBeneficiary"));
    canvas_.newLine();
}

// Sets its own header stops, with the second centred at 3.0, then prints two blank lines and the
// two-line column heading; callers switch to setRowTabs afterwards.
void VannUpdateReport::printSubAccountHeader()
{
    canvas_.clearTabs();
    canvas_.tabJustify(Justify::None);
    canvas_.setTab(0.7, Justify::Left, 1.0);
    canvas_.setTab(3.0, Justify::Center, 1.0);
    canvas_.setTab(3.75, Justify::Right, 1.0);
    canvas_.setTab(5.0, Justify::Right, 1.0);
    canvas_.setTab(6.5, Justify::Right, 1.0);
    ctx_.assignFont(canvas_, RoleName::BodyHeader);
    canvas_.newLine();
    canvas_.newLine();
    canvas_.print(QStringLiteral("\tSub account summary\tPremium\t\tUnit\tCurrent"));
    canvas_.newLine();
    canvas_.print(QStringLiteral("\t\tAllocation\tUnits\tValue\tValue"));
    canvas_.newLine();
}

void VannUpdateReport::printContinuation(const UpdateContract& contract, bool subAccountRows)
{
    setAccountTabs();
    printHeading(contract, true);
    if (!subAccountRows)
        return;
    printSubAccountHeader();
    setRowTabs();
    ctx_.assignFont(canvas_, RoleName::Body);
}

void VannUpdateReport::printSubAccounts(const UpdateContract& contract)
{
    // For example, 8 rows with 5 lines left move to the next page, unless 8 rows would not fit on
    // a fresh page either or printedSinceBreak() is false.
    const qsizetype count = contract.subAccounts.size();
    // The whole list goes to the next page when fewer lines are left than it
    // has rows, unless it would not fit on a fresh page either.
    if (canvas_.linesLeft() < count && count < linesOnFreshPage() && printedSinceBreak())
        breakPage(Resume::ContractHeading);
    printSubAccountHeader();
    setRowTabs();
    ctx_.assignFont(canvas_, RoleName::Body);
    double allocation = 0, units = 0, value = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const UpdateSubAccount& s = contract.subAccounts[i];
        // The last row keeps the rules and totals under it.
        keepRoomFor(i + 1 == count ? 2 : 0, Resume::SubAccountRows);
        canvas_.print(u'\t' + canvas_.fitText(pageText(s.ProductType), 2.25) + u'\t'
            + formatNumber(Percent, s.Allocation) + u'\t' + formatNumber(Units, s.UnitBalance)
            + u'\t' + formatNumber(Money, s.UnitValue) + u'\t'
            + formatNumber(Money, s.CurrentValue));
        canvas_.newLine();
        allocation += s.Allocation;
        units += s.UnitBalance;
        value += s.CurrentValue;
        // AccountsTotal gathers every row of every contract, so it equals the sum of the contract
        // totals printed under each table.
        AccountsTotal += s.CurrentValue;
    }
    // With no rows, keepRoomFor still runs once, asking for one line ahead of the rules and
    // totals.
    if (count == 0)
        keepRoomFor(1, Resume::SubAccountRows);

    // Draws a rule of the given length that ends at the current x on the cursor's line; after
    // tabbing to a right-aligned stop it lies under that column.
    const auto ruleLeft = [this](double length) {
        const double x = canvas_.xPos(), y = canvas_.yPos();
        canvas_.moveTo(x - length, y);
        canvas_.lineTo(x, y);
    };
    // Two tabs reach allocation at 2.7 (a 0.35 inch rule) and one more reaches units at 3.75
    // (0.45). Two more skip unit value to reach current value at 6.5 (0.65).
    canvas_.print(QStringLiteral("\t\t"));
    ruleLeft(0.35);
    canvas_.print(QStringLiteral("\t"));
    ruleLeft(0.45);
    canvas_.print(QStringLiteral("\t\t"));
    ruleLeft(0.65);
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    canvas_.print(QStringLiteral("\t\t") + formatNumber(Percent, allocation) + u'\t'
        + formatNumber(UnitsSum, units) + QStringLiteral("\t\t") + formatNumber(MoneySum, value));
}

void VannUpdateReport::printAccountTotal()
{
    // A single stop at 0.5 for the accounts total line, which is kept on one page.
    keepRoomFor(1, Resume::Nothing);
    canvas_.clearTabs();
    canvas_.tabJustify(Justify::None);
    canvas_.setTab(0.5, Justify::Left, 1.0);
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    canvas_.print(QStringLiteral("\tAccounts total: ") + formatNumber(MoneySum, AccountsTotal));
}
