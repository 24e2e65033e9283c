/*
 * Builds a small agency database for the asset allocation report tests and records the report into
 * a page document for them to read back. SetUp writes four people, a broker and an agent, writes
 * every holding table empty, fixes today and a one-line disclaimer, and chooses client 1/0 without
 * a graph. Each test then writes the holding rows it needs with the static row builders and
 * changes options before calling run. run calls db().refresh() before printing and keeps the
 * report's return value in result. linesBetween slices the recorded text lines so tests can
 * compare one part of the statement.
 */
#pragma once

#include "reports/asset-allocation/AssetAllocationReport.h"
#include "support/ReportFixture.h"

// A small agency for the asset allocation reports: client 1 (Ann Q. Adams)
// with dependents 1 (Bob) and 2 (Al, first by name), client 2 (Carl Baker);
// a broker and an agent. Each test writes the holdings it needs. Today is fixed.
class AssetAllocationFixture : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // Dependent 0 is the client. Al has DependentID 2 but "Adams, Al" sorts before "Adams,
        // Bob", which the combined tests use to check the order of names.
        write(DemoTable::LClient,
            {person(1, 0, "Adams, Ann", "Ann", "Q", "Adams"),
                person(1, 1, "Adams, Bob", "Bob", "", "Adams"),
                person(1, 2, "Adams, Al", "Al", "", "Adams"),
                person(2, 0, "Baker, Carl", "Carl", "", "Baker")});
        write(DemoTable::Brokers, {{{"Name", "Northgate Securities"}, {"City", "Denver"}}});
        write(DemoTable::ComAgent, {{{"Name", "Mary Jones"}, {"Phone1", "555-0199"}}});
        // Every holding table exists with no rows, so a test that writes only one kind still runs
        // against the others.
        writeEmpty({DemoTable::Stock, DemoTable::Vann, DemoTable::VannSA, DemoTable::Annuity,
            DemoTable::VLife, DemoTable::VLifeSA, DemoTable::OAssets});
        // Today is fixed, so the statement's last line reads 03/15/2026.
        ctx.today = QDate(2026, 3, 15);
        // One disclaimer line. Tests use "Values are not" to mark the end of the table, and N = 1
        // in the page-break checks.
        ctx.DisclaimerLines = {"Values are not guaranteed."};
        options.client = {1, 0};
        options.showGraph = false;
    }

    static QVariantMap person(int client, int dep, const QString& search, const QString& first,
        const QString& mi, const QString& last)
    {
        // An empty middle initial is stored as a null QVariant, not as an empty string. The ZIP
        // code and PlusFour give the header line "Springfield, IL 62701-0042".
        return {{"ClientID", client}, {"DependentID", dep}, {"SearchName", search},
            {"FirstName", first}, {"MI", mi.isEmpty() ? QVariant() : QVariant(mi)},
            {"LastName", last}, {"Address1", "12 Elm Street"}, {"City", "Springfield"},
            {"State", "IL"}, {"ZipCode", "62701"}, {"PlusFour", "0042"},
            {"AgentName", "Mary Jones"}};
    }

    // A fund, fixed annuity or contract row of person client/dep.
    static QVariantMap holding(int client, int dep, int seq, const QString& number,
        const QString& company, const QString& type, const QVariant& iclass, double value,
        const QVariant& asOf = QDate(2026, 3, 1), const QString& status = "A")
    {
        // The status defaults to "A". The combined tests pass "I" and "S" for rows that only the
        // plain edition lists.
        return {{"ClientID", client}, {"DependentID", dep}, {"SequenceNo", seq}, {"Number", number},
            {"Company", company}, {"ProductType", type}, {"IClass", iclass},
            {"CurrentValue", value}, {"AsOf", asOf}, {"Status", status}};
    }
    static QVariantMap contract(int client, int dep, int seq, const QString& number,
        const QString& company, const QString& status = "A")
    {
        // A contract row carries no value or class. Its sub-accounts, matched by Number, hold
        // those.
        return {{"ClientID", client}, {"DependentID", dep}, {"SequenceNo", seq}, {"Number", number},
            {"Company", company}, {"ProductType", "Contract " + number},
            {"Owner", "Contract Owner"}, {"Status", status}};
    }
    static QVariantMap subAccount(const QString& number, const QString& type,
        const QVariant& iclass, double value, const QVariant& asOf = QDate(2026, 3, 2))
    {
        return {{"Number", number}, {"ProductType", type}, {"IClass", iclass},
            {"CurrentValue", value}, {"AsOf", asOf}};
    }
    static QVariantMap otherAsset(int client, int dep, int seq, const QString& type, double value,
        const QVariant& owed, const QString& ownership = "Joint")
    {
        // The account number comes from seq, so seq 3 gives "OA3". The stored class is always
        // "Cash", yet the tests find these rows under "Other Assets".
        return {{"ClientID", client}, {"DependentID", dep}, {"SequenceNo", seq},
            {"Number", QString("OA%1").arg(seq)}, {"AssetType", type}, {"Ownership", ownership},
            {"CurrentValue", value}, {"AmountOwed", owed}, {"AsOf", QDate(2026, 2, 28)},
            {"Status", "A"}, {"IClass", "Cash"}};
    }

    const PageDocument& run()
    {
        db().refresh();
        // result is assigned inside the recorded callback, so it holds only the latest run's
        // result.
        return record([this](PageCanvas& c) { result = printAssetAllocation(c, ctx, options); });
    }

    // The lines from the one starting with `from` up to (not including) the
    // next one starting with `to` (or to the end).
    QStringList linesBetween(const QString& from, const QString& to) const
    {
        const QStringList lines = allLines();
        QStringList out;
        bool in = false;
        for (const QString& l : lines) {
            // The stop check comes before the start check. The first line starting with from is
            // therefore kept even if it also starts with to. An empty to runs to the last line,
            // and a from that never matches gives an empty list.
            if (in && !to.isEmpty() && l.startsWith(to))
                break;
            if (l.startsWith(from))
                in = true;
            if (in)
                out << l;
        }
        return out;
    }

    AssetAllocationOptions options;
    AssetAllocationResult result;
};
