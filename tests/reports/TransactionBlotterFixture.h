/*
 * Builds the demo data that the blotter tests share, along with helpers for reading the recorded
 * pages. SetUp writes four clients, one stock holding each, their deposits, matching annuity and
 * variable life contracts with transactions, two agents and four record codes. It then sets
 * January 2026 and three names as the options. A test changes the options and calls run(), which
 * records printTransactionBlotter into a landscape PageDocument for line() and printedDates() to
 * search. status is linked through ctx, so tests can read progress and set cancel.
 */
#pragma once

#include "core/Format.h"
#include "data/DatabaseError.h"
#include "reports/transaction-blotter/TransactionBlotterReport.h"
#include "support/ReportFixture.h"
#include "support/TestStatus.h"

#include <cmath>

// Four clients, two of them sharing the name "Baker, Carl"; Dana Cole's
// holding belongs to another agent. January 2026 is the range; Ann Adams has
// deposits on the day before, the first day, mid-month, the last day and the
// day after:
//   1/1   100  10 shares at $12.50  = $125.00
//   1/15  200  -2 shares at $13.00  = -$26.00 (a sale)
//   1/31  300  1.5 shares at $14.00 = $21.00
class TransactionBlotterFixture : public ReportFixture {
protected:
    static QVariantMap client(int id, const QString& name)
    {
        return {{"ClientID", id}, {"DependentID", 0}, {"SearchName", name}};
    }

    // InitialPrice 99 is never a printed unit price. The agent test checks that "$99.00" is
    // missing.
    static QVariantMap stock(int clientId, const QString& number, const QString& agent)
    {
        return {{"ClientID", clientId}, {"DependentID", 0}, {"SequenceNo", 1}, {"Number", number},
            {"Company", "Acme Funds"}, {"ProductType", "Growth"}, {"AgentName", agent},
            {"InitialPrice", 99.0}};
    }

    // SequenceNo 1 matches the one stock each client holds in SetUp.
    static QVariantMap deposit(
        int clientId, const QDate& date, double shares, double price, const QString& type)
    {
        return {{"ClientID", clientId}, {"DependentID", 0}, {"SequenceNo", 1},
            {"DepositDate", date}, {"Shares", shares}, {"InitialSharePrice", price},
            {"TxType", type}};
    }

    static QVariantMap contract(int clientId, int seq, const QString& number, const QString& agent)
    {
        return {{"ClientID", clientId}, {"DependentID", 0}, {"SequenceNo", seq}, {"Number", number},
            {"Company", "Cedar Life"}, {"ProductType", "Horizon VA"}, {"AgentName", agent}};
    }

    static QVariantMap transaction(
        const QString& number, const QDate& date, double units, double price, const QString& type)
    {
        // The amount is worked out here, e.g. 2.5 units at 10 gives 25, printed as "$25.00".
        return {{"Number", number}, {"TxDate", date}, {"Units", units}, {"UnitPrice", price},
            {"Amount", units * price}, {"TxType", type}};
    }

    void SetUp() override
    {
        ReportFixture::SetUp();
        writeDemoTable(dirs, DemoTable::LClient,
            {client(1, "Adams, Ann"), client(2, "Baker, Carl"), client(3, "Baker, Carl"),
                client(4, "Cole, Dana")});
        writeDemoTable(dirs, DemoTable::Stock,
            {stock(1, "ACC-1", "Mary Jones"), stock(2, "ACC-2", "Mary Jones"),
                stock(3, "ACC-3", "Mary Jones"), stock(4, "ACC-4", "Tom Reed")});
        // Ann Adams's 12/31 and 2/1 deposits lie one day outside the range on each side, to test
        // both ends.
        writeDemoTable(dirs, DemoTable::SDeposit,
            {deposit(1, {2025, 12, 31}, 1, 1, "100"), deposit(1, {2026, 1, 1}, 10, 12.5, "100"),
                deposit(1, {2026, 1, 15}, -2, 13, "200"), deposit(1, {2026, 1, 31}, 1.5, 14, "300"),
                deposit(1, {2026, 2, 1}, 1, 1, "100"), deposit(2, {2026, 1, 10}, 5, 10, "100"),
                deposit(3, {2026, 1, 11}, 3, 20, "100"), deposit(4, {2026, 1, 12}, 1, 30, "100")});
        // Both contract tables hold the same two contracts, told apart only by the VA-/VL- prefix.
        // Dana Cole's contract is Tom Reed's.
        for (DemoTable t : {DemoTable::Vann, DemoTable::VLife})
            writeDemoTable(dirs, t,
                {contract(1, 1, t == DemoTable::Vann ? "VA-1" : "VL-1", "Mary Jones"),
                    contract(4, 1, t == DemoTable::Vann ? "VA-4" : "VL-4", "Tom Reed")});
        // Both families get the same five transactions. The 2/1 one is outside the range, and the
        // one on contract 4 belongs to Dana Cole.
        for (DemoTable t : {DemoTable::VannTx, DemoTable::VLifeTx}) {
            const QString p = t == DemoTable::VannTx ? "VA-" : "VL-";
            writeDemoTable(dirs, t,
                {transaction(p + "1", {2026, 1, 1}, 2.5, 10, "100"),
                    transaction(p + "1", {2026, 1, 20}, -1, 11, "200"),
                    transaction(p + "1", {2026, 1, 31}, 1, 12, "450"),
                    transaction(p + "1", {2026, 2, 1}, 1, 12, "100"),
                    transaction(p + "4", {2026, 1, 5}, 1, 10, "100")});
        }
        writeDemoTable(
            dirs, DemoTable::ComAgent, {{{"Name", "Mary Jones"}}, {{"Name", "Tom Reed"}}});
        writeDemoTable(dirs, DemoTable::RecCode,
            {{{"RecordCode", "100"}, {"Description", "Purchase"}},
                {{"RecordCode", "200"}, {"Description", "Redemption"}},
                {{"RecordCode", "300"}, {"Description", "Reinvested Distribution"}},
                {{"RecordCode", "450"}, {"Description", "Cost of Insurance"}}});
        ctx.status = &status;
        options.StartDate = QDate(2026, 1, 1);
        options.EndDate = QDate(2026, 1, 31);
        // Three names cover all four clients, because two clients share "Baker, Carl".
        options.selectedNames = {"Adams, Ann", "Baker, Carl", "Cole, Dana"};
    }

    const PageDocument& run()
    {
        return record([this](PageCanvas& c) { printTransactionBlotter(c, ctx, options); },
            Orientation::Landscape);
    }

    // The pieces of the line on page p whose first piece is `first`.
    QStringList line(int p, const QString& first, int nth = 0) const
    {
        // Every text equal to `first` is collected in page order. nth picks one of them, and an
        // empty list comes back when there are fewer.
        QList<const TextOp*> heads;
        for (const PageOp& op : doc().page(p).ops)
            if (const auto* t = std::get_if<TextOp>(&op); t && t->text == first)
                heads << t;
        if (nth >= heads.size())
            return {};
        return textsBeside(p, *heads[nth]);
    }
    // Dates of the printed rows on every page.
    QStringList printedDates() const
    {
        // A text counts as a row date only with exactly two slashes and no space, which leaves out
        // the "start - end" heading.
        QStringList dates;
        for (const QString& t : allTexts())
            if (t.count('/') == 2 && !t.contains(' '))
                dates << t;
        return dates;
    }

    TestStatus status;
    TransactionBlotterOptions options;
};
