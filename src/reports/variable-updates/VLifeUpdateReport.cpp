/*
 * Prints the Variable Life Update. printVLifeUpdate runs the shared UpdateStatement job over the
 * options and answers how many people were printed. printStatement handles one client: it resets
 * PoliciesTotal, lets printAccounts read the client's VLife policies with their VLifeSA
 * sub-accounts, and ends with printAccountTotal. Each policy gets a heading, a column line, its
 * policy line and a sub-account table whose value sum is added to PoliciesTotal. contract_ names
 * the policy being printed, and printContinuation repeats its heading marked continued, plus the
 * sub-account headings when rows were interrupted.
 */
#include "reports/variable-updates/VariableUpdateReports.h"

#include "core/Format.h"
#include "core/PageText.h"
#include "ui/ReportJobChecks.h"

namespace {

// Patterns for formatNumber: allocation with a percent sign and no decimals, units and money with
// grouping and two decimals.
const QString Percent = QStringLiteral("##\"%\"");
const QString Units = QStringLiteral("#,##0.00");
const QString Money = QStringLiteral("\"$\"#,##0.00");

// A row is followed by a page break when fewer lines than this are left.
constexpr int RowBreakLines = 7;

// Lines from the cursor to the first sub-account row, and to the totals when
// a policy has no sub-account or one: what is kept on one page.
int policyLines(const UpdateContract& c)
{
    // Three cases: 12 lines with no sub-account, 13 with exactly one (one more, for that row), and
    // 10 with two or more, where only the lines down to the first row are kept together.
    const qsizetype n = c.subAccounts.size();
    return n == 0 ? 12 : n == 1 ? 13 : 10;
}

} // namespace

int printVLifeUpdate(ReportCanvas& canvas, ReportContext& ctx, const VLifeUpdateOptions& options)
{
    requireDatabase(ctx);
    VLifeUpdateReport report(canvas, ctx);
    report.detailShellBodyAfter(options);
    return report.printedPeople();
}

VLifeUpdateReport::VLifeUpdateReport(ReportCanvas& canvas, ReportContext& ctx)
    : UpdateStatement(
        canvas, ctx, {furniture::VariableLifeUpdate(), QStringLiteral("Please wait..."), false})
{
}

// Sums CurrentValue over the policy's sub-accounts and gives 0 when it has none. This is the
// Policy Value on the policy line, and it matches the value total that printSubAccounts prints
// under the rows.
double VLifeUpdateReport::calcSAValues(const UpdateContract& contract)
{
    double value = 0;
    for (const UpdateSubAccount& s : contract.subAccounts)
        value += s.CurrentValue;
    return value;
}

// The reset matters because printSubAccounts only adds to PoliciesTotal and one report object
// prints every selected person; without it each total would include the people printed before.
void VLifeUpdateReport::printStatement(const ClientKey& client)
{
    PoliciesTotal = 0;
    printAccounts(client);
    printAccountTotal();
}

// Five stops for the tab-led fields of the column headings and the policy line: company and
// product type left-aligned, then premium, death benefit and value right-aligned.
void VLifeUpdateReport::setAccountTabs()
{
    canvas_.clearTabs();
    canvas_.tabJustify(Justify::None);
    canvas_.setTab(0.5, Justify::Left, 1.0);
    canvas_.setTab(2.5, Justify::Left, 1.0);
    canvas_.setTab(4.0, Justify::Right, 1.0);
    canvas_.setTab(5.5, Justify::Right, 1.0);
    canvas_.setTab(7.5, Justify::Right);
}

// Six stops. The sub-account title takes the first (0.75) and rows skip to 1.0 for the product
// type. Allocation, units, unit value and current value are right-aligned at 2.75, 4.0, 5.25 and
// 7.5.
void VLifeUpdateReport::setSubAccountTabs()
{
    canvas_.clearTabs();
    canvas_.setTab(0.75, Justify::Left, 1.0);
    canvas_.setTab(1.0, Justify::Left, 1.0);
    for (double p : {2.75, 4.0, 5.25})
        canvas_.setTab(p, Justify::Right, 1.0);
    canvas_.setTab(7.5, Justify::Right);
}

void VLifeUpdateReport::printAccounts(const ClientKey& client)
{
    const QList<UpdateContract> policies
        = readUpdateContracts(db_, QStringLiteral("VLife"), QStringLiteral("VLifeSA"), client);
    for (const UpdateContract& policy : policies) {
        checkCancel();
        // contract_ is null while room is checked and points at this policy only once its heading
        // is about to print, so a break taken by keepRoomFor here is not tied to the previous
        // policy. It is cleared again after the loop because policies is a local list.
        contract_ = nullptr;
        keepRoomFor(policyLines(policy), Resume::Nothing);
        contract_ = &policy;
        setAccountTabs();
        printAccountHeader(policy);
        canvas_.newLine();
        setAccountTabs();
        ctx_.assignFont(canvas_, RoleName::Body);
        // Company and product type are cut to 1.9 and 1.7 inches so they stay inside their
        // columns.
        canvas_.print(u'\t' + canvas_.fitText(pageText(policy.Company), 1.9) + u'\t'
            + canvas_.fitText(pageText(policy.ProductType), 1.7) + u'\t'
            + formatNumber(Money, policy.AnnualAmount) + u'\t'
            + formatNumber(Money, policy.DeathBenefit) + u'\t'
            + formatNumber(Money, calcSAValues(policy)));
        printSubAccounts(policy);
    }
    contract_ = nullptr;
}

void VLifeUpdateReport::printHeading(const UpdateContract& policy, bool continued)
{
    ctx_.assignFont(canvas_, RoleName::BodyHeader);
    QString heading
        = QStringLiteral("\tCurrent account values for Account # ") + pageText(policy.Number);
    if (policy.SVAsOf.isValid())
        heading
            += QStringLiteral(" as of ") + formatDate(QStringLiteral("mm/dd/yyyy"), policy.SVAsOf);
    if (continued)
        heading += variableupdate::Continued;
    canvas_.print(heading);
    // The rule is drawn 0.03 inch below the heading's line across the full 8.5 inch width, and the
    // cursor itself does not move. The as-of date appears only when SVAsOf is valid.
    const double y = canvas_.yPos() + 0.03;
    canvas_.moveTo(0, y);
    canvas_.lineTo(8.5, y);
}

void VLifeUpdateReport::printAccountHeader(const UpdateContract& policy)
{
    canvas_.newLine();
    canvas_.newLine();
    printHeading(policy, false);
    canvas_.newLine();
    canvas_.print(
        QStringLiteral("\tCompany\tProduct Type\tAnnual Premium\tDeath Benefit\tPolicy Value"));
    canvas_.newLine();
}

void VLifeUpdateReport::printSubAccountHeadings()
{
    ctx_.assignFont(canvas_, RoleName::BodyHeader);
    canvas_.print(QStringLiteral("\tSub Account Summary"));
    canvas_.newLine();
    canvas_.print(QStringLiteral("\t\t\tPremium Allocation\tUnits\tUnit Value\tCurrent Value"));
    canvas_.newLine();
}

// With subAccountRows false only the heading, marked continued, repeats. Otherwise the sub-account
// headings follow and the Body font is restored for the next row.
void VLifeUpdateReport::printContinuation(const UpdateContract& policy, bool subAccountRows)
{
    setAccountTabs();
    printHeading(policy, true);
    if (!subAccountRows)
        return;
    setSubAccountTabs();
    canvas_.newLine();
    canvas_.newLine();
    printSubAccountHeadings();
    ctx_.assignFont(canvas_, RoleName::Body);
}

void VLifeUpdateReport::printSubAccounts(const UpdateContract& policy)
{
    // Three line feeds separate the policy line from the sub-account title.
    setSubAccountTabs();
    canvas_.newLine();
    canvas_.newLine();
    canvas_.newLine();
    printSubAccountHeadings();
    double allocation = 0, units = 0, value = 0;
    const qsizetype count = policy.subAccounts.size();
    for (qsizetype i = 0; i < count; ++i) {
        const UpdateSubAccount& s = policy.subAccounts[i];
        // The last row keeps the rules and totals under it.
        keepRoomFor(i + 1 == count ? 3 : 0, Resume::SubAccountRows);
        ctx_.assignFont(canvas_, RoleName::Body);
        canvas_.print(QStringLiteral("\t\t") + canvas_.fitText(pageText(s.ProductType), 2.3) + u'\t'
            + formatNumber(Percent, s.Allocation) + u'\t' + formatNumber(Units, s.UnitBalance)
            + u'\t' + formatNumber(Money, s.UnitValue) + u'\t'
            + formatNumber(Money, s.CurrentValue));
        canvas_.newLine();
        allocation += s.Allocation;
        units += s.UnitBalance;
        value += s.CurrentValue;
        // This check runs after every row, the last one included. For example, 6 lines left after
        // a row is under RowBreakLines and breaks the page, so the totals may open a page below
        // the repeated headings.
        if (canvas_.linesLeft() < RowBreakLines) {
            breakPage(Resume::SubAccountRows, true);
        }
    }
    // With no rows, the two lines for the rules and the totals are still kept together.
    if (count == 0)
        keepRoomFor(2, Resume::SubAccountRows);

    canvas_.newLine();
    // Draws a 0.6 inch rule that ends at the current x and sits 0.03 above the cursor's y; after
    // tabbing to a right-aligned stop it underlines that column.
    const auto ruleLeft = [this]() {
        const double x = canvas_.xPos(), y = canvas_.yPos() - 0.03;
        canvas_.moveTo(x - 0.6, y);
        canvas_.lineTo(x, y);
    };
    // Three tabs reach allocation at 2.75 and one more reaches units at 4.0. Two more skip unit
    // value to reach current value at 7.5, and the totals follow in the same columns.
    canvas_.print(QStringLiteral("\t\t\t"));
    ruleLeft();
    canvas_.print(QStringLiteral("\t"));
    ruleLeft();
    canvas_.print(QStringLiteral("\t\t"));
    ruleLeft();
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    canvas_.print(QStringLiteral("\t\t\t") + formatNumber(Percent, allocation) + u'\t'
        + formatNumber(Units, units) + QStringLiteral("\t\t") + formatNumber(Money, value));
    // value equals calcSAValues for this policy, so PoliciesTotal sums the policy values of the
    // statement.
    PoliciesTotal += value;
}

void VLifeUpdateReport::printAccountTotal()
{
    // Keeps the blank line and the total line on one page.
    keepRoomFor(2, Resume::Nothing);
    // At the first sub-account stop, also for a person without policies.
    setSubAccountTabs();
    canvas_.newLine();
    canvas_.newLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    canvas_.print(QStringLiteral("\tPolicies Total: ") + formatNumber(Money, PoliciesTotal));
}
