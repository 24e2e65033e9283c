#pragma once

#include "data/ClientDatabase.h"
#include "data/demo/DemoSchema.h"
#include "data/demo/FixtureWriter.h"
#include "output/PageCanvas.h"
#include "output/ReportContext.h"
#include "reports/ytd/YtdReport.h"
#include "support/AgencyDirs.h"

#include <QDir>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

using demo::DemoTable;

// A small agency database for the Year to Date report: client 1/0 (Ann
// Adams) and client 2/0, a broker and an agent; each test writes the
// holdings and histories it needs. Today is fixed.
class YtdFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        dirs = makeAgencyDirs(root);
        write(DemoTable::LClient,
            {{{"ClientID", 1}, {"DependentID", 0}, {"SearchName", "Adams, Ann"},
                 {"FirstName", "Ann"}, {"LastName", "Adams"}, {"Address1", "12 Elm Street"},
                 {"City", "Springfield"}, {"State", "IL"}, {"ZipCode", "62701"},
                 {"AgentName", "Mary Jones"}},
                {{"ClientID", 2}, {"DependentID", 0}, {"SearchName", "Baker, Carl"},
                    {"FirstName", "Carl"}, {"LastName", "Baker"}}});
        write(DemoTable::Brokers, {{{"Name", "Northgate Securities"}, {"City", "Denver"}}});
        write(DemoTable::ComAgent, {{{"Name", "Mary Jones"}, {"Phone1", "555-0199"}}});
        for (DemoTable t :
            {DemoTable::Stock, DemoTable::SDeposit, DemoTable::PrBalHst, DemoTable::Vann,
                DemoTable::VannSA, DemoTable::Annuity, DemoTable::VLife, DemoTable::VLifeSA})
            write(t, {});
        ctx.today = QDate(2026, 3, 15);
        ctx.DisclaimerLines = {"Values are not guaranteed."};
        options.client = {1, 0};
        options.month = 3;
        options.year = 2026;
        options.yearFrom = 2022;
        options.yearTo = 2025;
        noHistories();
    }

    // Writes a demo table with only the named fields set.
    void write(DemoTable table, const QList<QVariantMap>& rows)
    {
        const demo::TableSchema& s = demo::tableSchema(table);
        QList<QVariantList> out;
        for (const QVariantMap& m : rows) {
            QVariantList r;
            for (const auto& f : s.fields)
                r << m.value(f.name);
            out << r;
        }
        const QString dir = s.folder == "data" ? dirs.DataDir
            : s.folder == "system"             ? dirs.SystemDir
                                               : dirs.SharedDir;
        demo::writeTable(dir + "/" + s.fileName, s.fields, out);
    }

    static QVariantMap stock(int client, int seq, const QString& company, double value,
        const QVariant& asOf = QDate(2026, 3, 1), const QString& type = "Growth Fund")
    {
        return {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", seq},
            {"Number", QString("S%1").arg(seq)}, {"Company", company}, {"ProductType", type},
            {"CurrentValue", value}, {"AsOf", asOf}};
    }
    static QVariantMap deposit(int client, int seq, double shares)
    {
        return {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", seq}, {"Shares", shares}};
    }
    static QVariantMap balance(int client, int seq, const QString& number, int fileType, int year,
        int month, int day, double amount, const QString& cusip = {})
    {
        return {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", seq}, {"Number", number},
            {"CUSIP", cusip}, {"FileType", fileType}, {"YearNo", year}, {"MonthNo", month},
            {"DayNo", day}, {"Balance", amount}};
    }

    void noHistories()
    {
        options.monthTable = options.yearTable = options.monthGraph = options.yearGraph = false;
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
        canvas = std::make_unique<PageCanvas>();
        canvas->beginReport();
        result = printYtd(*canvas, ctx, options);
        canvas->endReport();
        return canvas->document();
    }

    // The texts of the line whose first text is `first` (page, then all pages).
    QString lineStartingWith(const QString& first) const
    {
        const PageDocument& doc = canvas->document();
        for (int p = 1; p <= doc.pageCount(); ++p)
            for (const QString& line : doc.textLines(p))
                if (line.startsWith(first))
                    return line;
        return {};
    }

    QTemporaryDir root;
    Directories dirs;
    std::unique_ptr<ClientDatabase> database;
    ReportContext ctx;
    YtdOptions options;
    YtdResult result;
    std::unique_ptr<PageCanvas> canvas;
};
