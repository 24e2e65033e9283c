#include "reports/variable-updates/VariableUpdateReports.h"

#include "core/Format.h"
#include "core/PageText.h"
#include "data/DatabaseError.h"

namespace {

const QString Percent = QStringLiteral("##\"%\"");
const QString Units = QStringLiteral("#,##0.00");
const QString Money = QStringLiteral("\"$\"#,##0.00");

// A row is followed by a page break when fewer lines than this are left.
constexpr int RowBreakLines = 7;

// Lines from the cursor to the first sub-account row, and to the totals when
// a policy has no sub-account or one: what is kept on one page.
int policyLines(const UpdateContract& c)
{
    const qsizetype n = c.subAccounts.size();
    return n == 0 ? 12 : n == 1 ? 13 : 10;
}

} // namespace

int PrintVLifeUpdate(ReportCanvas& canvas, ReportContext& ctx, const VLifeUpdateOptions& options)
{
    if (!ctx.database)
        throw DatabaseError(QStringLiteral("The client database is not open."));
    VLifeUpdateReport report(canvas, ctx);
    report.DetailShellBodyAfter(options);
    return report.printedPeople();
}

VLifeUpdateReport::VLifeUpdateReport(ReportCanvas& canvas, ReportContext& ctx)
    : UpdateStatement(
        canvas, ctx, {furniture::VariableLifeUpdate(), QStringLiteral("Please wait..."), false})
{
}

double VLifeUpdateReport::CalcSAValues(const UpdateContract& contract)
{
    double value = 0;
    for (const UpdateSubAccount& s : contract.subAccounts)
        value += s.CurrentValue;
    return value;
}

void VLifeUpdateReport::printStatement(const ClientKey& client)
{
    PoliciesTotal = 0;
    PrintAccounts(client);
    PrintAccountTotal();
}

void VLifeUpdateReport::SetAccountTabs()
{
    canvas_.ClearTabs();
    canvas_.TabJustify(Justify::None);
    canvas_.SetTab(0.5, Justify::Left, 1.0);
    canvas_.SetTab(2.5, Justify::Left, 1.0);
    canvas_.SetTab(4.0, Justify::Right, 1.0);
    canvas_.SetTab(5.5, Justify::Right, 1.0);
    canvas_.SetTab(7.5, Justify::Right);
}

void VLifeUpdateReport::SetSubAccountTabs()
{
    canvas_.ClearTabs();
    canvas_.SetTab(0.75, Justify::Left, 1.0);
    canvas_.SetTab(1.0, Justify::Left, 1.0);
    for (double p : {2.75, 4.0, 5.25})
        canvas_.SetTab(p, Justify::Right, 1.0);
    canvas_.SetTab(7.5, Justify::Right);
}

void VLifeUpdateReport::PrintAccounts(const ClientKey& client)
{
    const QList<UpdateContract> policies
        = readUpdateContracts(db_, QStringLiteral("VLife"), QStringLiteral("VLifeSA"), client);
    for (const UpdateContract& policy : policies) {
        checkCancel();
        contract_ = nullptr;
        keepRoomFor(policyLines(policy), Resume::Nothing);
        contract_ = &policy;
        SetAccountTabs();
        PrintAccountHeader(policy);
        canvas_.NewLine();
        SetAccountTabs();
        ctx_.assignFont(canvas_, RoleName::Body);
        canvas_.Print(u'\t' + canvas_.FitText(pageText(policy.Company), 1.9) + u'\t'
            + canvas_.FitText(pageText(policy.ProductType), 1.7) + u'\t'
            + formatNumber(Money, policy.AnnualAmount) + u'\t'
            + formatNumber(Money, policy.DeathBenefit) + u'\t'
            + formatNumber(Money, CalcSAValues(policy)));
        PrintSubAccounts(policy);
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
    canvas_.Print(heading);
    const double y = canvas_.YPos() + 0.03;
    canvas_.MoveTo(0, y);
    canvas_.LineTo(8.5, y);
}

void VLifeUpdateReport::PrintAccountHeader(const UpdateContract& policy)
{
    canvas_.NewLine();
    canvas_.NewLine();
    printHeading(policy, false);
    canvas_.NewLine();
    canvas_.Print(
        QStringLiteral("\tCompany\tProduct Type\tAnnual Premium\tDeath Benefit\tPolicy Value"));
    canvas_.NewLine();
}

void VLifeUpdateReport::printSubAccountHeadings()
{
    ctx_.assignFont(canvas_, RoleName::BodyHeader);
    canvas_.Print(QStringLiteral("\tSub Account Summary"));
    canvas_.NewLine();
    canvas_.Print(QStringLiteral("\t\t\tPremium Allocation\tUnits\tUnit Value\tCurrent Value"));
    canvas_.NewLine();
}

void VLifeUpdateReport::printContinuation(const UpdateContract& policy, bool subAccountRows)
{
    SetAccountTabs();
    printHeading(policy, true);
    if (!subAccountRows)
        return;
    SetSubAccountTabs();
    canvas_.NewLine();
    canvas_.NewLine();
    printSubAccountHeadings();
    ctx_.assignFont(canvas_, RoleName::Body);
}

void VLifeUpdateReport::PrintSubAccounts(const UpdateContract& policy)
{
    SetSubAccountTabs();
    canvas_.NewLine();
    canvas_.NewLine();
    canvas_.NewLine();
    printSubAccountHeadings();
    double allocation = 0, units = 0, value = 0;
    const qsizetype count = policy.subAccounts.size();
    for (qsizetype i = 0; i < count; ++i) {
        const UpdateSubAccount& s = policy.subAccounts[i];
        // The last row keeps the rules and totals under it.
        keepRoomFor(i + 1 == count ? 3 : 0, Resume::SubAccountRows);
        ctx_.assignFont(canvas_, RoleName::Body);
        canvas_.Print(QStringLiteral("\t\t") + canvas_.FitText(pageText(s.ProductType), 2.3) + u'\t'
            + formatNumber(Percent, s.Allocation) + u'\t' + formatNumber(Units, s.UnitBalance)
            + u'\t' + formatNumber(Money, s.UnitValue) + u'\t'
            + formatNumber(Money, s.CurrentValue));
        canvas_.NewLine();
        allocation += s.Allocation;
        units += s.UnitBalance;
        value += s.CurrentValue;
        if (canvas_.LinesLeft() < RowBreakLines) {
            breakPage(Resume::SubAccountRows, true);
        }
    }
    if (count == 0)
        keepRoomFor(2, Resume::SubAccountRows);

    canvas_.NewLine();
    const auto ruleLeft = [this]() {
        const double x = canvas_.XPos(), y = canvas_.YPos() - 0.03;
        canvas_.MoveTo(x - 0.6, y);
        canvas_.LineTo(x, y);
    };
    canvas_.Print(QStringLiteral("\t\t\t"));
    ruleLeft();
    canvas_.Print(QStringLiteral("\t"));
    ruleLeft();
    canvas_.Print(QStringLiteral("\t\t"));
    ruleLeft();
    canvas_.NewLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    canvas_.Print(QStringLiteral("\t\t\t") + formatNumber(Percent, allocation) + u'\t'
        + formatNumber(Units, units) + QStringLiteral("\t\t") + formatNumber(Money, value));
    PoliciesTotal += value;
}

void VLifeUpdateReport::PrintAccountTotal()
{
    keepRoomFor(2, Resume::Nothing);
    // At the first sub-account stop, also for a person without policies.
    SetSubAccountTabs();
    canvas_.NewLine();
    canvas_.NewLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    canvas_.Print(QStringLiteral("\tPolicies Total: ") + formatNumber(Money, PoliciesTotal));
}
