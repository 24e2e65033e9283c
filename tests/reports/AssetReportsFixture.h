#pragma once

#include "reports/asset-reports/AssetReportsReport.h"
#include "support/ReportFixture.h"

#include <cmath>

// A small agency for the Asset Reports: client 1 (Ann Adams) with dependents
// 1 (Bob, a son) and 2 (Cara, a daughter), client 2 (Carl Baker), a broker and
// an agent; every holding table starts empty and each test writes the rows it
// needs. Today is fixed.
class AssetReportsFixture : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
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
        writeEmpty({DemoTable::Stock, DemoTable::SDeposit, DemoTable::Annuity, DemoTable::ADeposit,
            DemoTable::Policy, DemoTable::Vann, DemoTable::VannSA, DemoTable::VannTx,
            DemoTable::VLife, DemoTable::VLifeSA, DemoTable::VLifeTx, DemoTable::OAssets});
        ctx.today = QDate(2026, 3, 15);
        ctx.DisclaimerLines = {"Values are not guaranteed.", "Securities offered through NS."};
        options.clientId = 1;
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

    AssetReportsOptions options;
    AssetTotals totals;
};
