#include "reports/variable-updates/VariableUpdateReports.h"

#include "core/Format.h"
#include "core/IraTypeName.h"
#include "core/PageText.h"
#include "data/DatabaseError.h"

namespace {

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
    const qsizetype n = c.subAccounts.size();
    return n == 0 ? 10 : n == 1 ? 11 : 9;
}

} // namespace

int PrintVannUpdate(ReportCanvas& canvas, ReportContext& ctx, const VannUpdateOptions& options)
{
    if (!ctx.database)
        throw DatabaseError(QStringLiteral("The client database is not open."));
    VannUpdateReport report(canvas, ctx);
    report.DetailShellBodyAfter(options);
    return report.printedPeople();
}

VannUpdateReport::VannUpdateReport(ReportCanvas& canvas, ReportContext& ctx)
    : UpdateStatement(
        canvas, ctx, {furniture::VariableAnnuityUpdate(), QStringLiteral("Please Wait..."), true})
{
}

void VannUpdateReport::printStatement(const ClientKey& client)
{
    AccountsTotal = 0;
    PrintAccount(client);
    PrintAccountTotal();
}

void VannUpdateReport::setAccountTabs()
{
    canvas_.ClearTabs();
    canvas_.TabJustify(Justify::None);
    canvas_.SetTab(0.5, Justify::Left, 1.0);
    canvas_.SetTab(2.5, Justify::Left, 1.0);
    canvas_.SetTab(4.5, Justify::Left, 1.0);
    canvas_.SetTab(5.25, Justify::Right, 1.0);
    canvas_.SetTab(6.5, Justify::Right, 1.0);
}

void VannUpdateReport::setRowTabs()
{
    canvas_.ClearTabs();
    canvas_.SetTab(1.0, Justify::Left, 1.0);
    for (double p : {2.7, 3.75, 5.0, 6.5})
        canvas_.SetTab(p, Justify::Right, 1.0);
}

void VannUpdateReport::PrintAccount(const ClientKey& client)
{
    const QList<UpdateContract> contracts
        = readUpdateContracts(db_, QStringLiteral("Vann"), QStringLiteral("VannSA"), client);
    for (const UpdateContract& contract : contracts) {
        checkCancel();
        contract_ = nullptr;
        keepRoomFor(contractLines(contract), Resume::Nothing);
        contract_ = &contract;
        PrintAccountHeader(contract);
        setAccountTabs();
        canvas_.NewLine();
        ctx_.assignFont(canvas_, RoleName::Body);
        canvas_.Print(u'\t' + canvas_.FitText(pageText(contract.Company), 1.9) + u'\t'
            + canvas_.FitText(pageText(contract.ProductType), 1.9) + u'\t'
            + canvas_.FitText(IraTypeName(contract.IRAType.trimmed()), 1.0) + u'\t'
            + shortDate(contract.AcctOpen) + u'\t'
            + canvas_.FitText(pageText(contract.Bene), 1.15));
        PrintSubAccounts(contract);
        canvas_.NewLine();
    }
    contract_ = nullptr;
}

void VannUpdateReport::printHeading(const UpdateContract& contract, bool continued)
{
    ctx_.assignFont(canvas_, RoleName::BodyHeader);
    QString heading
        = QStringLiteral("\tCurrent account values for Account# ") + pageText(contract.Number);
    if (!contract.subAccounts.isEmpty() && contract.subAccounts.first().UVAsOf.isValid())
        heading += QStringLiteral(" as of ")
            + formatDate(QStringLiteral("m/d/yyyy"), contract.subAccounts.first().UVAsOf);
    if (continued)
        heading += variableupdate::Continued;
    canvas_.Print(heading);
    canvas_.SetYPos(canvas_.YPos() + 0.03);
    canvas_.MoveTo(0, canvas_.YPos());
    canvas_.LineTo(8.5, canvas_.YPos());
}

void VannUpdateReport::PrintAccountHeader(const UpdateContract& contract)
{
    setAccountTabs();
    canvas_.NewLine();
    canvas_.NewLine();
    printHeading(contract, false);
    canvas_.NewLine();
    canvas_.Print(QStringLiteral("\tCompany\tProduct Type\tIRA Class\tIssue Date\tBeneficiary"));
    canvas_.NewLine();
}

void VannUpdateReport::PrintSubAccountHeader()
{
    canvas_.ClearTabs();
    canvas_.TabJustify(Justify::None);
    canvas_.SetTab(0.7, Justify::Left, 1.0);
    canvas_.SetTab(3.0, Justify::Center, 1.0);
    canvas_.SetTab(3.75, Justify::Right, 1.0);
    canvas_.SetTab(5.0, Justify::Right, 1.0);
    canvas_.SetTab(6.5, Justify::Right, 1.0);
    ctx_.assignFont(canvas_, RoleName::BodyHeader);
    canvas_.NewLine();
    canvas_.NewLine();
    canvas_.Print(QStringLiteral("\tSub account summary\tPremium\t\tUnit\tCurrent"));
    canvas_.NewLine();
    canvas_.Print(QStringLiteral("\t\tAllocation\tUnits\tValue\tValue"));
    canvas_.NewLine();
}

void VannUpdateReport::printContinuation(const UpdateContract& contract, bool subAccountRows)
{
    setAccountTabs();
    printHeading(contract, true);
    if (!subAccountRows)
        return;
    PrintSubAccountHeader();
    setRowTabs();
    ctx_.assignFont(canvas_, RoleName::Body);
}

void VannUpdateReport::PrintSubAccounts(const UpdateContract& contract)
{
    const qsizetype count = contract.subAccounts.size();
    // The whole list goes to the next page when fewer lines are left than it
    // has rows, unless it would not fit on a fresh page either.
    if (canvas_.LinesLeft() < count && count < linesOnFreshPage() && printedSinceBreak())
        breakPage(Resume::ContractHeading);
    PrintSubAccountHeader();
    setRowTabs();
    ctx_.assignFont(canvas_, RoleName::Body);
    double allocation = 0, units = 0, value = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const UpdateSubAccount& s = contract.subAccounts[i];
        // The last row keeps the rules and totals under it.
        keepRoomFor(i + 1 == count ? 2 : 0, Resume::SubAccountRows);
        canvas_.Print(u'\t' + canvas_.FitText(pageText(s.ProductType), 2.25) + u'\t'
            + formatNumber(Percent, s.Allocation) + u'\t' + formatNumber(Units, s.UnitBalance)
            + u'\t' + formatNumber(Money, s.UnitValue) + u'\t'
            + formatNumber(Money, s.CurrentValue));
        canvas_.NewLine();
        allocation += s.Allocation;
        units += s.UnitBalance;
        value += s.CurrentValue;
        AccountsTotal += s.CurrentValue;
    }
    if (count == 0)
        keepRoomFor(1, Resume::SubAccountRows);

    const auto ruleLeft = [this](double length) {
        const double x = canvas_.XPos(), y = canvas_.YPos();
        canvas_.MoveTo(x - length, y);
        canvas_.LineTo(x, y);
    };
    canvas_.Print(QStringLiteral("\t\t"));
    ruleLeft(0.35);
    canvas_.Print(QStringLiteral("\t"));
    ruleLeft(0.45);
    canvas_.Print(QStringLiteral("\t\t"));
    ruleLeft(0.65);
    canvas_.NewLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    canvas_.Print(QStringLiteral("\t\t") + formatNumber(Percent, allocation) + u'\t'
        + formatNumber(UnitsSum, units) + QStringLiteral("\t\t") + formatNumber(MoneySum, value));
}

void VannUpdateReport::PrintAccountTotal()
{
    keepRoomFor(1, Resume::Nothing);
    canvas_.ClearTabs();
    canvas_.TabJustify(Justify::None);
    canvas_.SetTab(0.5, Justify::Left, 1.0);
    canvas_.NewLine();
    ctx_.assignFont(canvas_, RoleName::Totals);
    canvas_.Print(QStringLiteral("\tAccounts total: ") + formatNumber(MoneySum, AccountsTotal));
}
