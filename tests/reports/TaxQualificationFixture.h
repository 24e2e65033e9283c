#pragma once

#include "core/Format.h"
#include "core/MatchTags.h"
#include "reports/tax-qualification/TaxQualificationReport.h"
#include "support/ReportFixture.h"
#include "support/TestStatus.h"

#include <cmath>
#include <map>

// Three clients; Ann Adams holds a qualified and a non-qualified holding in
// each family, figures small enough to add up by hand:
//   stocks      qualified 1,000.25   non-qualified   500.50
//   annuities   qualified   500.10   non-qualified     0.00 (no sub-accounts)
//   fixed       qualified 1,000.00   non-qualified 12,345.50
//   totals      qualified 2,500.35   non-qualified 12,846.00
class TaxQualificationFixture : public ReportFixture {
protected:
    static QVariantMap client(int id, const QString& name, const QString& tag)
    {
        const QString last = name.section(", ", 0, 0);
        const QString first = name.section(", ", 1);
        return {{"ClientID", id}, {"DependentID", 0}, {"SearchName", name}, {"FirstName", first},
            {"LastName", last}, {"Address1", QString("%1 Elm Street").arg(id)},
            {"City", "Springfield"}, {"State", "IL"}, {"ZipCode", "62701"},
            {"AgentName", "Mary Jones"}, {"Tag", tag}};
    }

    static QVariantMap holding(int clientId, int seq, const QString& number, const QString& company,
        const QString& ira, bool qualified, const QVariant& value = {}, const QVariant& asOf = {})
    {
        return {{"ClientID", clientId}, {"DependentID", 0}, {"SequenceNo", seq}, {"Number", number},
            {"Company", company}, {"ProductType", company + " Fund"}, {"IRAType", ira},
            {"IRAQStatus", qualified}, {"CurrentValue", value}, {"AsOf", asOf}};
    }

    static QVariantMap subAccount(const QString& number, double value, const QDate& uvAsOf)
    {
        return {{"Number", number}, {"CurrentValue", value}, {"UVAsOf", uvAsOf}};
    }

    void SetUp() override
    {
        ReportFixture::SetUp();
        writeDemoTable(dirs, DemoTable::LClient,
            {client(1, "Adams, Ann", "B,C,A"), client(2, "Baker, Carl", "A"),
                client(3, "Cole, Dana", "")});
        writeDemoTable(dirs, DemoTable::Brokers, {{{"Name", "Northgate Securities"}}});
        writeDemoTable(
            dirs, DemoTable::ComAgent, {{{"Name", "Mary Jones"}, {"Phone1", "555-0199"}}});
        writeDemoTable(dirs, DemoTable::Stock,
            {holding(1, 1, "S-1", "Acme", "1", true, 1000.25),
                holding(1, 2, "S-2", "Bolt", "0", false, 500.5)});
        writeDemoTable(dirs, DemoTable::Vann,
            {holding(1, 1, "V-1", "Cedar Life", "3", true),
                holding(1, 2, "V-2", "Dune Life", "0", false)});
        writeDemoTable(dirs, DemoTable::VannSA,
            {subAccount("V-1", 200, QDate(2026, 3, 12)),
                subAccount("V-1", 300.1, QDate(2026, 3, 10))});
        writeDemoTable(dirs, DemoTable::Annuity,
            {holding(1, 1, "A-1", "Elm Assurance", "L", false, 12345.5, QDate(2026, 2, 1)),
                holding(1, 2, "A-2", "Fir Assurance", "A", true, 1000.0, QDate(2026, 1, 31))});
        ctx.today = QDate(2026, 3, 15);
        ctx.DisclaimerLines = {"Values are not guaranteed."};
        ctx.status = &status;
        options.clients = {{1, 0}, {2, 0}, {3, 0}};
    }

    const PageDocument& run()
    {
        return record([this](PageCanvas& c) { printTaxQualification(c, ctx, options); },
            Orientation::Landscape);
    }

    // The first text `text` on page p, or on any page for p = 0 (its page in *found).
    const TextOp* find(const QString& text, int p = 0, int* found = nullptr) const
    {
        for (int page = p ? p : 1; page <= (p ? p : doc().pageCount()); ++page)
            if (const TextOp* t = doc().findText(page, text)) {
                if (found)
                    *found = page;
                return t;
            }
        return nullptr;
    }
    // The pieces of the line whose first piece is `first` (page p, or any for
    // p = 0), empty pieces left out.
    QStringList line(int p, const QString& first) const
    {
        int page = 0;
        const TextOp* head = find(first, p, &page);
        if (!head)
            return {};
        return textsBeside(page, *head);
    }
    // Where a text ends (page p, or any for p = 0).
    double rightOf(int p, const QString& text) const
    {
        const TextOp* t = find(text, p);
        return t ? t->right() : -1;
    }

    TestStatus status;
    TaxQualificationOptions options;
};
