/*
 * Defines the fixed layout of every demo table: its folder, file name, ordered Paradox field list
 * and writer options. Small helpers build Alpha fields with a width and typed fields without one,
 * put the three-field holding key first, and join field lists. buildSchemas fills a vector indexed
 * by DemoTable value. tableSchema builds that vector once, on first use, and hands out references
 * into it. The sub-account, contract-transaction and contract field lists are each built once and
 * reused for the VAnn and VLife tables, so each pair stays in step.
 */
#include "data/demo/DemoSchema.h"

#include <array>

namespace demo {

namespace {

using paradox::FieldInfo;
using T = paradox::FieldType;

// Alpha is the only type here given an explicit size, for example alpha("State", 2) makes a
// two-wide text field.
FieldInfo alpha(const char* name, int size)
{
    return {name, T::Alpha, size};
}
// Leaves the size out of the braces, so it takes the FieldInfo default; this is used for
// fixed-width types such as Long, Short, Date, Money and Logical.
FieldInfo field(const char* name, T type)
{
    return {name, type};
}

// These are the leading fields of every holding table. The holding tables built with keyed(3) pass
// a key count of three, which matches these first three fields.
std::vector<FieldInfo> holdingKey()
{
    return {
        field("ClientID", T::Long), field("DependentID", T::Short), field("SequenceNo", T::Short)};
}

// Takes a by value so it can be extended and returned without touching the caller's list. The
// fields of b follow those of a in their original order, which keeps key fields at the front.
std::vector<FieldInfo> join(std::vector<FieldInfo> a, const std::vector<FieldInfo>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Small tables use the common 4 KiB blocks; the long history tables take
// 32 KiB blocks so that millions of rows stay within 65535 blocks.
paradox::WriterOptions keyed(int keys)
{
    // The braces fill WriterOptions in member order: code page 1252, key field count, block size.
    // keyed(0), used for BROKERS.DB, gives the small block size with no key fields.
    return {1252, keys, 4096};
}
// A key count of zero leaves the history tables unkeyed. At the 65535-block limit, 32768-byte
// blocks allow about 2.1 GB (65535 × 32768 = 2,147,450,880 bytes), while 4096-byte blocks would
// allow only about 268 MB.
paradox::WriterOptions large()
{
    return {1252, 0, 32768};
}

// Shared by VannSA and VLifeSA. These tables have no ClientID/DependentID/SequenceNo prefix, so
// their first field is Number.
std::vector<FieldInfo> subAccountFields()
{
    return {alpha("Number", 20), alpha("ProductType", 25), alpha("CUSIP", 9), alpha("FundCode", 10),
        field("Allocation", T::Number), field("UnitBalance", T::Number),
        field("UnitValue", T::Number), field("CurrentValue", T::Money), field("UVAsOf", T::Date),
        field("AsOf", T::Date), field("FixedRate", T::Number), alpha("IClass", 25)};
}

// Shared by VannTx and VLifeTx. Like the sub-account tables, these start with Number rather than
// the holding key.
std::vector<FieldInfo> contractTxFields()
{
    return {alpha("Number", 20), field("TxDate", T::Date), field("Units", T::Number),
        field("UnitPrice", T::Number), field("Amount", T::Money), alpha("TxType", 3),
        alpha("CUSIP", 9), alpha("FundCode", 10)};
}

std::vector<TableSchema> buildSchemas()
{
    // Sized to DemoTable::Count so that every enum value below Count has a slot. A table that is
    // never passed to set keeps a default-constructed TableSchema.
    std::vector<TableSchema> s(static_cast<size_t>(DemoTable::Count));
    auto set = [&](DemoTable t, const char* folder, const char* file, std::vector<FieldInfo> fields,
                   paradox::WriterOptions options) {
        // The slot is chosen by the enum value, not by call order, so a second set call for the
        // same table would overwrite the first.
        s[size_t(t)] = {folder, file, std::move(fields), options};
    };
    set(DemoTable::LClient, "data", "LClient.DB",
        {field("ClientID", T::Long), field("DependentID", T::Short), alpha("SearchName", 40),
            alpha("FirstName", 20), alpha("MI", 1), alpha("LastName", 25), alpha("Address1", 40),
            alpha("Address2", 40), alpha("City", 25), alpha("State", 2), alpha("ZipCode", 5),
            alpha("PlusFour", 4), alpha("AgentName", 30), alpha("AgentNo", 15), alpha("Tag", 60),
            alpha("SSN", 11), field("DOB", T::Date), alpha("Home", 14), alpha("PreferredPhone", 14),
            alpha("PreferredPhoneName", 15), alpha("Relationship", 15)},
        keyed(2));
    set(DemoTable::Stock, "data", "Stock.DB",
        join(holdingKey(),
            {alpha("Number", 20), alpha("Company", 40), alpha("ProductType", 25),
                alpha("IClass", 25), field("CurrentValue", T::Money), field("AsOf", T::Date),
                field("TxDate", T::Date), field("CostBasis", T::Money),
                field("InitialPrice", T::Number), field("CurrentPrice", T::Number),
                alpha("CUSIP", 9), alpha("FundCode", 10), field("IsDST", T::Logical),
                alpha("IRAType", 1), field("IRAQStatus", T::Logical), alpha("AgentName", 30),
                alpha("Status", 1)}),
        keyed(3));
    set(DemoTable::SDeposit, "data", "SDeposit.DB",
        join(holdingKey(),
            {field("DepositDate", T::Date), field("Shares", T::Number),
                field("InitialSharePrice", T::Number), field("InitialContribution", T::Money),
                field("CostBasis", T::Money), alpha("TxType", 3), alpha("DTypeCode", 1),
                field("DividendAmt", T::Money), field("DividendCGAmt", T::Money)}),
        large());
    set(DemoTable::Annuity, "data", "Annuity.DB",
        join(holdingKey(),
            {alpha("Number", 20), alpha("Company", 40), alpha("ProductType", 25),
                alpha("IClass", 25), field("CurrentValue", T::Money), field("AsOf", T::Date),
                alpha("IRAType", 1), field("IRAQStatus", T::Logical), alpha("AgentName", 30),
                alpha("Status", 1)}),
        keyed(3));
    set(DemoTable::ADeposit, "data", "adeposit.DB",
        join(holdingKey(),
            {alpha("Number", 20), field("DepositDate", T::Date), field("Amount", T::Money)}),
        large());
    // These fields sit between the holding key and the trailing AgentName/Status fields in both
    // Vann.DB and VLife.DB; VLife.DB inserts its own policy fields before that trailing pair.
    const std::vector<FieldInfo> contract
        = {alpha("Number", 20), alpha("Company", 40), alpha("ProductType", 25), alpha("IRAType", 1),
            field("IRAQStatus", T::Logical), field("AcctOpen", T::Date), alpha("Owner", 40),
            alpha("Bene", 40), field("CurrentSV", T::Money), field("SVAsOf", T::Date)};
    set(DemoTable::Vann, "data", "Vann.DB",
        join(join(holdingKey(), contract), {alpha("AgentName", 30), alpha("Status", 1)}), keyed(3));
    set(DemoTable::VannSA, "data", "VannSA.DB", subAccountFields(), large());
    set(DemoTable::VannTx, "data", "VannTx.DB", contractTxFields(), large());
    set(DemoTable::VLife, "data", "VLife.DB",
        join(join(holdingKey(), contract),
            {field("IssueDate", T::Date), field("AnnualAmount", T::Money),
                field("DeathBenefit", T::Money), alpha("AgentName", 30), alpha("Status", 1)}),
        keyed(3));
    set(DemoTable::VLifeSA, "data", "VLifeSA.DB", subAccountFields(), large());
    set(DemoTable::VLifeTx, "data", "VLifeTx.DB", contractTxFields(), large());
    set(DemoTable::Policy, "data", "Policy.DB",
        join(holdingKey(),
            {alpha("Number", 20), alpha("Company", 40), alpha("ProductType", 25),
                alpha("PlanName", 30), alpha("Owner", 40), alpha("Beneficiary", 40),
                field("AnnualPremium", T::Money), field("CurrentValue", T::Money),
                field("AsOf", T::Date), alpha("AgentName", 30), alpha("Status", 1)}),
        keyed(3));
    set(DemoTable::OAssets, "data", "OAssets.DB",
        join(holdingKey(),
            {alpha("Number", 20), field("DateAcquired", T::Date), alpha("AssetType", 25),
                alpha("Ownership", 40), field("CurrentValue", T::Money), field("AsOf", T::Date),
                field("MaturityDate", T::Date), alpha("Mode", 15), field("ModalAmount", T::Money),
                field("AnnualAmount", T::Money), field("AmountOwed", T::Money),
                field("TermLength", T::Short), alpha("BankName", 40),
                field("InterestRate", T::Number), alpha("Bene1", 40), alpha("Bene2", 40),
                alpha("Address", 40), alpha("City", 25), alpha("State", 2), alpha("ZipCode", 5),
                alpha("Plus4", 4), alpha("CommPropState", 1), alpha("Status", 1),
                {"Notes", T::Memo, 60}, alpha("IClass", 40)}),
        keyed(3));
    set(DemoTable::PrBalHst, "data", "PrBalHst.DB",
        join(holdingKey(),
            {alpha("Number", 20), alpha("CUSIP", 9), alpha("FundCode", 10),
                field("FileType", T::Long), field("YearNo", T::Long), field("MonthNo", T::Long),
                field("DayNo", T::Long), field("Balance", T::Money)}),
        large());
    set(DemoTable::DstSpHst, "data", "DSTSPHST.DB",
        {alpha("CUSIP", 9), alpha("FundCode", 10), field("PriceDate", T::Date),
            field("Nav", T::Number)},
        large());
    set(DemoTable::Pcrd, "data", "pcrd.db",
        {field("ClientID", T::Long), field("DependentID", T::Long), field("SequenceNo", T::Long),
            alpha("Number", 20), alpha("CheckNo", 10), alpha("SentTo", 40), alpha("SendMethod", 20),
            field("Amount", T::Money), field("CommissionAmt", T::Money), field("DateRecv", T::Date),
            field("DateSent", T::Date), field("FileType", T::Long)},
        large());
    set(DemoTable::ComAgent, "data", "ComAgent.DB",
        {alpha("Name", 30), alpha("Phone1", 12), alpha("AgentNo", 15)}, keyed(1));
    set(DemoTable::Company, "data", "COMPANY.DB", {alpha("Name", 40)}, keyed(1));
    set(DemoTable::PType, "data", "PTYPE.DB", {alpha("Name", 25)}, keyed(1));
    set(DemoTable::Brokers, "system", "BROKERS.DB",
        {alpha("Name", 40), alpha("Contact", 30), alpha("Address1", 40), alpha("Address2", 40),
            alpha("City", 25), alpha("State", 2), alpha("ZipCode", 10), alpha("Phone1", 14)},
        keyed(0));
    set(DemoTable::RecCode, "shared", "RECCODE.DB",
        {alpha("RecordCode", 10), alpha("Description", 30)}, keyed(1));
    set(DemoTable::Cusip, "shared", "CUSIP.DB",
        {alpha("CUSIP", 9), alpha("FundCode", 10), alpha("FundName", 40), alpha("Company", 40)},
        keyed(2));
    // The vector is returned by value and only ever used to initialise the static in tableSchema.
    return s;
}

} // namespace

const TableSchema& tableSchema(DemoTable table)
{
    // A function-local static is built once, with thread-safe initialisation under C++11. Every
    // later call returns a reference into the same vector, so those references stay valid for the
    // rest of the program.
    static const std::vector<TableSchema> schemas = buildSchemas();
    // There is no range check: the table value must be below DemoTable::Count.
    return schemas[size_t(table)];
}

} // namespace demo
