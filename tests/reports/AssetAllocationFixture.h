#pragma once

#include "data/ClientDatabase.h"
#include "data/demo/DemoSchema.h"
#include "data/demo/FixtureWriter.h"
#include "output/PageCanvas.h"
#include "output/ReportContext.h"
#include "reports/asset-allocation/AssetAllocationReport.h"
#include "support/AgencyDirs.h"
#include "support/DemoTables.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

using demo::DemoTable;

// A small agency for the asset allocation reports: client 1 (Ann Q. Adams)
// with dependents 1 (Bob) and 2 (Al, first by name), client 2 (Carl Baker);
// a broker and an agent. Each test writes the holdings it needs. Today is fixed.
class AssetAllocationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        dirs = makeAgencyDirs(root);
        write(DemoTable::LClient,
            {person(1, 0, "Adams, Ann", "Ann", "Q", "Adams"),
                person(1, 1, "Adams, Bob", "Bob", "", "Adams"),
                person(1, 2, "Adams, Al", "Al", "", "Adams"),
                person(2, 0, "Baker, Carl", "Carl", "", "Baker")});
        write(DemoTable::Brokers, {{{"Name", "Northgate Securities"}, {"City", "Denver"}}});
        write(DemoTable::ComAgent, {{{"Name", "Mary Jones"}, {"Phone1", "555-0199"}}});
        for (DemoTable t : {DemoTable::Stock, DemoTable::Vann, DemoTable::VannSA,
                 DemoTable::Annuity, DemoTable::VLife, DemoTable::VLifeSA, DemoTable::OAssets})
            write(t, {});
        ctx.today = QDate(2026, 3, 15);
        ctx.DisclaimerLines = {"Values are not guaranteed."};
        options.client = {1, 0};
        options.showGraph = false;
    }

    static QVariantMap person(int client, int dep, const QString& search, const QString& first,
        const QString& mi, const QString& last)
    {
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
        return {{"ClientID", client}, {"DependentID", dep}, {"SequenceNo", seq}, {"Number", number},
            {"Company", company}, {"ProductType", type}, {"IClass", iclass},
            {"CurrentValue", value}, {"AsOf", asOf}, {"Status", status}};
    }
    static QVariantMap contract(int client, int dep, int seq, const QString& number,
        const QString& company, const QString& status = "A")
    {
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
        return {{"ClientID", client}, {"DependentID", dep}, {"SequenceNo", seq},
            {"Number", QString("OA%1").arg(seq)}, {"AssetType", type}, {"Ownership", ownership},
            {"CurrentValue", value}, {"AmountOwed", owed}, {"AsOf", QDate(2026, 2, 28)},
            {"Status", "A"}, {"IClass", "Cash"}};
    }

    // Writes a demo table with only the named fields set.
    void write(DemoTable table, const QList<QVariantMap>& rows)
    {
        writeDemoTable(dirs, table, rows);
    }

    ClientDatabase& db()
    {
        if (!database)
            database = std::make_unique<ClientDatabase>(dirs);
        ctx.database = database.get();
        return *database;
    }

    const PageDocument& run()
    {
        db();
        database->refresh();
        canvas = std::make_unique<PageCanvas>();
        canvas->beginReport();
        result = printAssetAllocation(*canvas, ctx, options);
        canvas->endReport();
        return canvas->document();
    }

    // Every text line of every page, page by page.
    QStringList allLines() const
    {
        QStringList lines;
        const PageDocument& doc = canvas->document();
        for (int p = 1; p <= doc.pageCount(); ++p)
            lines << doc.textLines(p);
        return lines;
    }
    // The lines from the one starting with `from` up to (not including) the
    // next one starting with `to` (or to the end).
    QStringList linesBetween(const QString& from, const QString& to) const
    {
        const QStringList lines = allLines();
        QStringList out;
        bool in = false;
        for (const QString& l : lines) {
            if (in && !to.isEmpty() && l.startsWith(to))
                break;
            if (l.startsWith(from))
                in = true;
            if (in)
                out << l;
        }
        return out;
    }

    QTemporaryDir root;
    Directories dirs;
    std::unique_ptr<ClientDatabase> database;
    ReportContext ctx;
    AssetAllocationOptions options;
    AssetAllocationResult result;
    std::unique_ptr<PageCanvas> canvas;
};
