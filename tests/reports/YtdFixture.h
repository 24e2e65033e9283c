/*
 * Sets up a small agency database and default options for Year to Date report tests: two clients,
 * one broker and one agent, with the holding and history tables written empty so each test adds
 * only the rows it needs. The static builders return rows keyed by the tables' column names. run()
 * prints the report on the fixture's recording canvas, keeps printYtd's result in result and
 * returns the recorded document. Tests change options and ctx before calling run(), and all four
 * history sections start switched off.
 */
#pragma once

#include "reports/ytd/YtdReport.h"
#include "support/ReportFixture.h"

// A small agency database for the Year to Date report: client 1/0 (Ann
// Adams) and client 2/0, a broker and an agent; each test writes the
// holdings and histories it needs. Today is fixed.
class YtdFixture : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        write(DemoTable::LClient,
            {{{"ClientID", 1}, {"DependentID", 0}, {"SearchName", "Adams, Ann"},
                 {"FirstName", "Ann"}, {"LastName", "Adams"}, {"Address1", "12 Elm Street"},
                 {"City", "Springfield"}, {"State", "IL"}, {"ZipCode", "62701"},
                 {"AgentName", "Mary Jones"}},
                {{"ClientID", 2}, {"DependentID", 0}, {"SearchName", "Baker, Carl"},
                    {"FirstName", "Carl"}, {"LastName", "Baker"}}});
        write(DemoTable::Brokers, {{{"Name", "Northgate Securities"}, {"City", "Denver"}}});
        write(DemoTable::ComAgent, {{{"Name", "Mary Jones"}, {"Phone1", "555-0199"}}});
        // The product and history tables start with no rows, so any table a test does not write
        // contributes nothing to the report.
        writeEmpty({DemoTable::Stock, DemoTable::SDeposit, DemoTable::PrBalHst, DemoTable::Vann,
            DemoTable::VannSA, DemoTable::Annuity, DemoTable::VLife, DemoTable::VLifeSA});
        // With the report date fixed at March 2026, the month-ago lookup lands on February 2026
        // and the year-ago lookup on December 2025, as the section tests rely on.
        ctx.today = QDate(2026, 3, 15);
        ctx.DisclaimerLines = {"Values are not guaranteed."};
        options.client = {1, 0};
        options.month = 3;
        options.year = 2026;
        // yearFrom and yearTo set the span of the year history table and graph.
        options.yearFrom = 2022;
        options.yearTo = 2025;
        noHistories();
    }

    // asOf defaults to 1 March 2026; passing an empty QVariant stores no date, and such a row
    // prints N/A as its date.
    static QVariantMap stock(int client, int seq, const QString& company, double value,
        const QVariant& asOf = QDate(2026, 3, 1), const QString& type = "Growth Fund")
    {
        // Number is derived from seq as S<seq>, matching the numbers the history rows use, such as
        // S1.
        return {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", seq},
            {"Number", QString("S%1").arg(seq)}, {"Company", company}, {"ProductType", type},
            {"CurrentValue", value}, {"AsOf", asOf}};
    }
    static QVariantMap deposit(int client, int seq, double shares)
    {
        return {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", seq}, {"Shares", shares}};
    }
    // One history row. FileType and Number tie it to a product, and year, month and day place it
    // in time; when a month has several rows, the tests expect the latest day to count.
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

    const PageDocument& run()
    {
        // record() captures whatever printYtd draws; result is overwritten on every run.
        return record([this](PageCanvas& c) { result = printYtd(c, ctx, options); });
    }

    YtdOptions options;
    YtdResult result;
};
