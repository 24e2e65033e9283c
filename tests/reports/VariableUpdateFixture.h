/*
 * Shared fixture for the two variable update reports. SetUp adds three tagged people to the
 * year-to-date fixture's data. Static helpers build contract and sub-account rows as QVariantMaps
 * for write, and people turns client ids and tag filters into UpdateOptions. runVann and runVLife
 * print through record, store the count of printed statements in printed, and return the recorded
 * page document that line searches.
 */
#pragma once

#include "YtdFixture.h"

#include "reports/variable-updates/VariableUpdateReports.h"

// The agency of the Year to Date tests (Ann Adams 1/0, Carl Baker 2/0, a
// broker, Ann's agent) with tags and a third person, Dora Cole 3/0; each
// test writes the contracts it needs.
class VariableUpdateFixture : public YtdFixture {
protected:
    void SetUp() override
    {
        YtdFixture::SetUp();
        write(DemoTable::LClient,
            {person(1, "Adams, Ann", "Ann", "Adams", "VIP,West"),
                person(2, "Baker, Carl", "Carl", "Baker", "West"),
                person(3, "Cole, Dora", "Dora", "Cole", "vip")});
    }

    static QVariantMap person(
        int id, const char* search, const char* first, const char* last, const char* tags)
    {
        // DependentID 0 matches the {id, 0} keys that people builds.
        return {{"ClientID", id}, {"DependentID", 0}, {"SearchName", search}, {"FirstName", first},
            {"LastName", last}, {"Address1", "12 Elm Street"}, {"City", "Springfield"},
            {"State", "IL"}, {"ZipCode", "62701"}, {"AgentName", "Mary Jones"}, {"Tag", tags}};
    }
    static QVariantMap contract(int client, int seq, const QString& number,
        const QString& company = "Lincoln Star", const QString& type = "Variable Annuity")
    {
        return {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", seq}, {"Number", number},
            {"Company", company}, {"ProductType", type}};
    }
    static QVariantMap sub(const QString& number, const QString& type, double allocation,
        double units, double unitValue, double value, const QVariant& uvAsOf = {})
    {
        return {{"Number", number}, {"ProductType", type}, {"Allocation", allocation},
            {"UnitBalance", units}, {"UnitValue", unitValue}, {"CurrentValue", value},
            {"UVAsOf", uvAsOf}};
    }

    UpdateOptions people(
        const QList<int>& ids, const QString& include = {}, const QString& exclude = {}) const
    {
        // The hash repeats the Tag column written in SetUp, so each option entry carries the same
        // tags as the database. An id missing from the hash gets an empty tag string.
        static const QHash<int, QString> tags = {{1, "VIP,West"}, {2, "West"}, {3, "vip"}};
        UpdateOptions o;
        for (int id : ids)
            o.people.append({{id, 0}, tags.value(id)});
        o.include = include;
        o.exclude = exclude;
        return o;
    }

    const PageDocument& runVann(const UpdateOptions& o)
    {
        // Each run overwrites printed, so it always reflects the last report.
        return record([&](PageCanvas& c) { printed = printVannUpdate(c, ctx, o); });
    }
    const PageDocument& runVLife(const UpdateOptions& o)
    {
        return record([&](PageCanvas& c) { printed = printVLifeUpdate(c, ctx, o); });
    }

    QString line(const QString& first, int page = 0) const { return lineStartingWith(first, page); }

    int printed = 0;
};
