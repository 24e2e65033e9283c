/*
 * Checks the variable life statement against figures worked out by hand. The fixture writes
 * policies and their sub-accounts into the demo tables, and runVLife prints the chosen people onto
 * a recorded page document. The tests then read that document back by line text and by the left or
 * right edge of single texts.
 */
#include "VariableUpdateFixture.h"

#include <cmath>

class VLifeUpdate : public VariableUpdateFixture {
protected:
    // Adds the life-only fields to the fixture's contract row. svAsOf defaults to an empty
    // QVariant, which leaves the "as of" off the account heading: L-7 has a date and gets one, L-1
    // has none and gets none.
    static QVariantMap policy(int client, int seq, const QString& number, double annual,
        double death, const QVariant& svAsOf = {}, const QString& company = "Pacific Life")
    {
        QVariantMap m = contract(client, seq, number, company, "VUL");
        m["AnnualAmount"] = annual;
        m["DeathBenefit"] = death;
        m["SVAsOf"] = svAsOf;
        return m;
    }
};

// By hand: 33.3 % -> 33%, 66.6 % -> 67%, their sum 99.9 -> 100%; units
// 12.345 -> 12.35 and 1,000.00, summed 1,012.35; values 123.45 + 1,500.00 =
// $1,623.45, the policy value and the policies total.
TEST_F(VLifeUpdate, StatementFiguresComputedByHand)
{
    // Client 2's policy and sub-account are written only to prove they stay off client 1's
    // statement.
    write(DemoTable::VLife,
        {policy(1, 1, "L-7", 1200, 250000, QDate(2026, 2, 28)),
            policy(2, 1, "L-9", 1, 1, {}, "Someone Else")});
    write(DemoTable::VLifeSA,
        {sub("L-7", "Equity", 33.3, 12.345, 10, 123.45), sub("L-7", "Bond", 66.6, 1000, 1.5, 1500),
            sub("L-9", "Not Ann's", 1, 1, 1, 1)});
    const PageDocument& doc = runVLife(people({1}));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_NE(doc.findText(1, "Variable Life Update"), nullptr);
    EXPECT_EQ(line("Current account values"),
        "Current account values for Account # L-7 as of 02/28/2026");
    EXPECT_EQ(line("Company"), "Company Product Type Annual Premium Death Benefit Policy Value");
    EXPECT_EQ(line("Pacific Life"), "Pacific Life VUL $1,200.00 $250,000.00 $1,623.45");
    EXPECT_EQ(line("Sub Account Summary"), "Sub Account Summary");
    EXPECT_EQ(line("Premium Allocation"), "Premium Allocation Units Unit Value Current Value");
    EXPECT_EQ(line("Equity"), "Equity 33% 12.35 $10.00 $123.45");
    EXPECT_EQ(line("Bond"), "Bond 67% 1,000.00 $1.50 $1,500.00");
    EXPECT_EQ(line("100%"), "100% 1,012.35 $1,623.45");
    EXPECT_EQ(line("Policies Total:"), "Policies Total: $1,623.45");
    // An empty string means no line on the page starts with that text.
    EXPECT_EQ(line("Someone Else"), "");

    struct Case {
        const char* text;
        double edge;
        bool right;
    };
    // Names and products are checked by their left edge x, amounts by right(), so figures line up
    // under their headings at the same stops.
    for (const Case& c :
        {Case {"Pacific Life", 0.5, false}, Case {"VUL", 2.5, false}, Case {"$1,200.00", 5.0, true},
            Case {"$250,000.00", 6.5, true}, Case {"Equity", 1.0, false}, Case {"33%", 3.75, true},
            Case {"12.35", 5.0, true}, Case {"$10.00", 6.25, true}, Case {"$123.45", 7.5, true},
            Case {"Sub Account Summary", 0.75, false},
            Case {"Policies Total: $1,623.45", 0.75, false}}) {
        const TextOp* t = doc.findText(1, c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_NEAR(c.right ? t->right() : t->x, c.edge, 1e-6) << c.text;
    }
    // Three 0.6 in rules ending at the allocation, units and value stops.
    const TextOp* total = doc.findText(1, "$1,623.45");
    int rules = 0;
    for (const LineOp& l : doc.lines(1)) {
        // Keeps only horizontal lines lying between the Bond row and the 100% row, which are the
        // rules over the totals.
        if (l.y1 != l.y2 || l.y1 > doc.findText(1, "100%")->y || l.y1 < doc.findText(1, "Bond")->y)
            continue;
        EXPECT_NEAR(l.x2 - l.x1, 0.6, 1e-6);
        // Each rule counts once for the stop its right end lies on, within 1e-6.
        for (double end : {3.75, 5.0, 7.5})
            rules += std::abs(l.x2 - end) < 1e-6;
    }
    EXPECT_EQ(rules, 3);
    ASSERT_NE(total, nullptr);
}

// Client 2 has no policy but still gets a page with a $0.00 total. Client 1's lone policy has no
// sub-accounts, so its table keeps its headings and prints a bare % with zero units and value.
TEST_F(VLifeUpdate, PersonWithoutPoliciesAndPolicyWithoutSubAccounts)
{
    write(DemoTable::VLife, {policy(1, 1, "L-1", 600, 100000)});
    // The order of ids sets the page order, so client 2 prints on page 1.
    const PageDocument& doc = runVLife(people({2, 1}));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_NE(doc.findText(1, "Carl Baker"), nullptr);
    EXPECT_EQ(line("Policies Total:", 1), "Policies Total: $0.00");
    EXPECT_NEAR(doc.findText(1, "Policies Total: $0.00")->x, 0.75, 1e-6);
    EXPECT_EQ(line("Current account values", 2), "Current account values for Account # L-1");
    EXPECT_EQ(line("Pacific Life", 2), "Pacific Life VUL $600.00 $100,000.00 $0.00");
    EXPECT_EQ(line("Premium Allocation", 2), "Premium Allocation Units Unit Value Current Value");
    EXPECT_EQ(line("%", 2), "% 0.00 $0.00");
    EXPECT_EQ(line("Policies Total:", 2), "Policies Total: $0.00");
}

// Include VIP keeps Ann and Dora, since tags compare without case. Exclude West then drops Ann,
// leaving only Dora's page.
TEST_F(VLifeUpdate, TagBoxesFilterAsOnTheAnnuityWindow)
{
    const PageDocument& doc = runVLife(people({1, 2, 3}, "VIP", "West"));
    EXPECT_EQ(printed, 1);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_NE(doc.findText(1, "Dora Cole"), nullptr);
}
