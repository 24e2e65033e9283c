/*
 * Shared setup for the Portfolio Performance report tests. ctx carries the fixed today, one
 * disclaimer line and a pointer to the fixture's warnings list. options default to client 1/0 with
 * percent change taken from the balance history. The static builders produce rows whose keys line
 * up: stock, balance and price rows derive Number and CUSIP from the same seq, so one seq ties a
 * holding to its balances and prices. A test adjusts options or writes rows, then calls run(),
 * which records printPortfolioPerformance on a landscape page and returns the document.
 */
#pragma once

#include "reports/portfolio-performance/PortfolioPerformanceReport.h"
#include "support/ReportFixture.h"

// A small agency for the Portfolio Performance report: people 1/0 (Ann
// Adams), 2/0 (Carl Baker) and 3/0 (Dana Cole), a broker and an agent; each
// test writes the holdings, transactions, balances and prices it needs.
// Today is fixed; the period is 12/31/2025 - 03/31/2026 from the balance
// history unless a test says otherwise.
class PortfolioPerformanceFixture : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        write(DemoTable::LClient,
            {person(1, "Adams, Ann", "Ann", "Adams"), person(2, "Baker, Carl", "Carl", "Baker"),
                person(3, "Cole, Dana", "Dana", "Cole")});
        write(DemoTable::Brokers, {{{"Name", "Northgate Securities"}, {"City", "Denver"}}});
        write(DemoTable::ComAgent, {{{"Name", "Mary Jones"}, {"Phone1", "555-0199"}}});
        // These four tables start with no rows, so a test adds only the holdings, deposits,
        // balances and prices it needs.
        writeEmpty(
            {DemoTable::Stock, DemoTable::SDeposit, DemoTable::PrBalHst, DemoTable::DstSpHst});
        ctx.today = QDate(2026, 4, 10);
        ctx.DisclaimerLines = {"Values are not guaranteed."};
        // Warnings are collected through a pointer to a fixture member, so the list outlives run()
        // and can be checked after it.
        ctx.WarningList = &warnings;
        options.clients = {{1, 0}};
        options.dateStart = QDate(2025, 12, 31);
        options.dateEnd = QDate(2026, 3, 31);
        options.percentChange = PercentChange::BalanceHistory;
    }

    static QVariantMap person(
        int id, const QString& search, const QString& first, const QString& last)
    {
        return {{"ClientID", id}, {"DependentID", 0}, {"SearchName", search}, {"FirstName", first},
            {"LastName", last}, {"Address1", "12 Elm Street"}, {"City", "Springfield"},
            {"State", "IL"}, {"ZipCode", "62701"}, {"AgentName", "Mary Jones"}};
    }

    // txDate defaults to an invalid QVariant. Number is "S<seq>", CUSIP is "C<seq>" and the fund
    // code is always "F".
    static QVariantMap stock(int client, int seq, const QString& iclass, const QString& product,
        double value, const QVariant& txDate = QVariant(), bool dst = false)
    {
        return {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", seq},
            {"Number", QString("S%1").arg(seq)}, {"ProductType", product}, {"IClass", iclass},
            {"CurrentValue", value}, {"TxDate", txDate}, {"CUSIP", QString("C%1").arg(seq)},
            {"FundCode", "F"}, {"IsDST", dst}};
    }
    // A purchase (shares > 0) or redemption (shares < 0) at a price.
    static QVariantMap deposit(
        int client, int seq, const QDate& date, double shares, double price, double costBasis = 0)
    {
        // InitialContribution is shares times price, so a redemption with negative shares has a
        // negative contribution. CostBasis defaults to 0.
        return {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", seq},
            {"DepositDate", date}, {"Shares", shares}, {"InitialSharePrice", price},
            {"InitialContribution", shares * price}, {"CostBasis", costBasis}, {"TxType", "100"}};
    }
    // A reinvested dividend: DTypeCode "0" and DividendAmt set.
    static QVariantMap dividend(int client, int seq, const QDate& date, double amount)
    {
        // Built as a deposit at price 1.0, so its shares equal the amount. TxType is then changed
        // to "300".
        QVariantMap d = deposit(client, seq, date, amount, 1.0);
        d["TxType"] = "300";
        d["DTypeCode"] = "0";
        d["DividendAmt"] = amount;
        return d;
    }
    static QVariantMap balance(int client, int seq, int year, int month, int day, double amount)
    {
        // The date is stored as separate year, month and day fields, and FileType is 3 on every
        // balance row.
        return {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", seq},
            {"Number", QString("S%1").arg(seq)}, {"CUSIP", QString("C%1").arg(seq)},
            {"FundCode", "F"}, {"FileType", 3}, {"YearNo", year}, {"MonthNo", month},
            {"DayNo", day}, {"Balance", amount}};
    }
    static QVariantMap price(int seq, const QDate& date, double nav)
    {
        // Uses the same "C<seq>" and "F" keys as stock(), so its prices match the holding with
        // that seq.
        return {{"CUSIP", QString("C%1").arg(seq)}, {"FundCode", "F"}, {"PriceDate", date},
            {"Nav", nav}};
    }

    const PageDocument& run()
    {
        // The lambda captures this, so changes a test makes to options after SetUp reach the
        // report.
        return record([this](PageCanvas& c) { printPortfolioPerformance(c, ctx, options); },
            Orientation::Landscape);
    }

    QStringList warnings;
    PortfolioPerformanceOptions options;
};
