#pragma once

#include "reports/custom-summary-a/CustomSummaryAReport.h"
#include "support/ReportFixture.h"

// A small agency for Custom Client Summary A: primary clients 1 (Adams, Ann,
// agent Mary Jones, one dependent), 2 (Baker, Carl, agent Paul O"Neil) and 3
// (Cole, Dana, Mary Jones). Each test writes the holdings it needs; the
// tables it does not write are empty. Today is fixed.
class CustomSummaryAFixture : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        write(DemoTable::LClient,
            {person(1, 0, "Adams, Ann", "Mary Jones", "123-45-6789"),
                person(1, 1, "Adams, Ben", "", "987-65-4321", QDate(2010, 5, 1)),
                person(2, 0, "Baker, Carl", "Paul O\"Neil", "222-22-2222"),
                person(3, 0, "Cole, Dana", "Mary Jones", "333-33-3333")});
        write(DemoTable::ComAgent, {{{"Name", "Mary Jones"}}, {{"Name", "Paul O\"Neil"}}});
        writeEmpty({DemoTable::Stock, DemoTable::SDeposit, DemoTable::Vann, DemoTable::VannTx,
            DemoTable::VannSA, DemoTable::DstSpHst, DemoTable::Cusip});
        ctx.today = QDate(2026, 4, 10);
        options.clients = {{1, 0}};
    }

    static QVariantMap person(int id, int dep, const QString& search, const QString& agent,
        const QString& ssn, const QDate& dob = QDate(1960, 2, 3))
    {
        return {{"ClientID", id}, {"DependentID", dep}, {"SearchName", search},
            {"Address1", "12 Elm Street"}, {"City", "Springfield"}, {"State", "IL"},
            {"ZipCode", "62701"}, {"AgentName", agent}, {"SSN", ssn}, {"DOB", dob},
            {"Home", "555-0100"}};
    }

    static QVariantMap stock(int client, int seq, const QString& number, const QString& company,
        double value, double costBasis = 0)
    {
        return {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", seq}, {"Number", number},
            {"Company", company}, {"ProductType", "Growth Fund"}, {"IRAType", "4"},
            {"CostBasis", costBasis}, {"CurrentValue", value}, {"TxDate", QDate(2024, 1, 15)},
            {"AsOf", QDate(2026, 3, 31)}};
    }
    static QVariantMap deposit(
        int client, int seq, double shares, double price, double dividend = 0)
    {
        return {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", seq},
            {"DepositDate", QDate(2025, 6, 1)}, {"Shares", shares}, {"InitialSharePrice", price},
            {"InitialContribution", shares * price}, {"DividendAmt", dividend}};
    }
    static QVariantMap contract(int client, const QString& number, const QString& owner)
    {
        return {{"ClientID", client}, {"DependentID", 0}, {"SequenceNo", 1}, {"Number", number},
            {"Company", "Life Co"}, {"ProductType", "VA Plus"}, {"IRAType", "1"}, {"Owner", owner},
            {"AcctOpen", QDate(2020, 2, 2)}};
    }

    const PageDocument& run()
    {
        return record([this](PageCanvas& c) { printCustomSummaryA(c, ctx, options); },
            Orientation::Landscape);
    }

    // The texts of the first line of the page that starts with `first`.
    QString lineStartingWith(int page, const QString& first) const
    {
        return ReportFixture::lineStartingWith(first, page);
    }

    CustomSummaryAOptions options;
};
