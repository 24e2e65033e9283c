#pragma once

#include "data/ClientDatabase.h"
#include "data/demo/DemoSchema.h"
#include "data/demo/FixtureWriter.h"
#include "output/PageCanvas.h"
#include "output/ReportContext.h"
#include "reports/asset-reports/AssetReportsReport.h"
#include "support/AgencyDirs.h"
#include "support/DemoTables.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using demo::DemoTable;

// A small agency for the Asset Reports: client 1 (Ann Adams) with dependents
// 1 (Bob, a son) and 2 (Cara, a daughter), client 2 (Carl Baker), a broker and
// an agent; every holding table starts empty and each test writes the rows it
// needs. Today is fixed.
class AssetReportsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        dirs = makeAgencyDirs(root);
        write(DemoTable::LClient,
            {{{"ClientID", 1}, {"DependentID", 0}, {"SearchName", "Adams, Ann"},
                 {"FirstName", "Ann"}, {"MI", "Q"}, {"LastName", "Adams"},
                 {"Address1", "12 Elm Street"}, {"City", "Springfield"}, {"State", "IL"},
                 {"ZipCode", "62701"}, {"AgentName", "Mary Jones"}},
                {{"ClientID", 1}, {"DependentID", 1}, {"SearchName", "Adams, Bob"},
                    {"Relationship", "Son"}, {"SSN", "123-45-6789"}, {"PreferredPhone", "555-0101"},
                    {"PreferredPhoneName", "Home"}, {"DOB", QDate(2001, 5, 4)}},
                {{"ClientID", 1}, {"DependentID", 2}, {"SearchName", "Adams, Cara"},
                    {"Relationship", "Daughter"}},
                {{"ClientID", 2}, {"DependentID", 0}, {"SearchName", "Baker, Carl"},
                    {"FirstName", "Carl"}, {"LastName", "Baker"}}});
        write(DemoTable::Brokers,
            {{{"Name", "Northgate Securities"}, {"Address1", "1 Main St"}, {"City", "Denver"},
                {"State", "CO"}, {"ZipCode", "80202"}, {"Phone1", "555-0100"}}});
        write(DemoTable::ComAgent, {{{"Name", "Mary Jones"}, {"Phone1", "555-0199"}}});
        for (DemoTable t :
            {DemoTable::Stock, DemoTable::SDeposit, DemoTable::Annuity, DemoTable::ADeposit,
                DemoTable::Policy, DemoTable::Vann, DemoTable::VannSA, DemoTable::VannTx,
                DemoTable::VLife, DemoTable::VLifeSA, DemoTable::VLifeTx, DemoTable::OAssets})
            write(t, {});
        ctx.today = QDate(2026, 3, 15);
        ctx.DisclaimerLines = {"Values are not guaranteed.", "Securities offered through NS."};
        options.clientId = 1;
    }

    // Writes a demo table with only the named fields set.
    void write(DemoTable table, const QList<QVariantMap>& rows)
    {
        writeDemoTable(dirs, table, rows);
    }

    // A holding of client 1 (or another) in any holding table.
    static QVariantMap holding(int seq, const QString& number, double value,
        const QVariantMap& more = {}, int dependent = 0, int client = 1)
    {
        QVariantMap m = {{"ClientID", client}, {"DependentID", dependent}, {"SequenceNo", seq},
            {"Number", number}, {"Company", "Acme Funds"}, {"ProductType", "Growth Fund"},
            {"CurrentValue", value}, {"AsOf", QDate(2026, 3, 1)}};
        for (auto it = more.begin(); it != more.end(); ++it)
            m[it.key()] = it.value();
        return m;
    }
    static QVariantMap subAccount(const QString& number, double value, const QDate& asOf)
    {
        return {{"Number", number}, {"CurrentValue", value}, {"AsOf", asOf}};
    }

    ClientDatabase& db()
    {
        if (!database)
            database = std::make_unique<ClientDatabase>(dirs);
        ctx.database = database.get();
        return *database;
    }

    // Builds the data and records the job with its page events.
    const PageDocument& run()
    {
        db();
        totals = buildReportData(*database, options);
        canvas
            = std::make_unique<PageCanvas>(PaperSize::Letter, assetStyleOrientation(options.style));
        canvas->setPageHeaderEvent(
            [this](ReportCanvas& c) { reportSystemPrintHeader(c, ctx, options); });
        canvas->setPageFooterEvent(reportSystemPrintFooter);
        canvas->beginReport();
        printAssetReports(*canvas, ctx, options, totals);
        canvas->endReport();
        return canvas->document();
    }

    const PageDocument& doc() const { return canvas->document(); }

    // Every printed line of every page, in order.
    QStringList allLines() const
    {
        QStringList lines;
        for (int p = 1; p <= doc().pageCount(); ++p)
            lines << doc().textLines(p);
        return lines;
    }

    // The lines that follow the line `first` (which must be there).
    QStringList linesAfter(const QString& first, int count) const
    {
        const QStringList lines = allLines();
        const qsizetype i = lines.indexOf(first);
        EXPECT_GE(i, 0) << "no line " << first.toStdString();
        return i < 0 ? QStringList() : lines.mid(i + 1, count);
    }

    // The page and text operation of the first text equal to `text`.
    std::pair<int, const TextOp*> find(const QString& text) const
    {
        for (int p = 1; p <= doc().pageCount(); ++p)
            if (const TextOp* t = doc().findText(p, text))
                return {p, t};
        return {0, nullptr};
    }

    static bool near(double a, double b) { return std::abs(a - b) < 0.005; }

    QTemporaryDir root;
    Directories dirs;
    std::unique_ptr<ClientDatabase> database;
    ReportContext ctx;
    AssetReportsOptions options;
    AssetTotals totals;
    std::unique_ptr<PageCanvas> canvas;
};
