/*
 * Checks the variable annuity statement. writeAnn fills the Vann and VannSA tables with three
 * contracts for Ann and a stray one for Carl. runVann prints the chosen people onto a recorded
 * page document, and each test reads texts, positions, rules, fonts and status calls back from it.
 * RecordingStatus stands in for the status window, recording the gauge range, the progress added
 * and the info text, and it can ask for a cancel. Tests that set ctx.status point it at a local
 * object and reset it to nullptr afterwards, because the fixture's ctx outlives that local.
 */
#include "VariableUpdateFixture.h"

#include "core/Format.h"

namespace {

// Works like findText, but when the text is missing it records a failure listing every text on the
// page joined by " | ". The caller still gets nullptr to assert on.
const TextOp* on(const PageDocument& doc, int page, const QString& text)
{
    const TextOp* t = doc.findText(page, text);
    EXPECT_NE(t, nullptr) << text.toStdString() << " not on page " << page << ": "
                          << doc.texts(page).join(" | ").toStdString();
    return t;
}

// Records what the print routine tells the status window.
struct RecordingStatus : ReportStatus {
    void setProgressMin(qint64 v) override { min = v; }
    void setProgressMax(qint64 v) override { max = v; }
    void setProgress(qint64) override { }
    void addProgress(qint64 n) override { added += n; }
    void showPageNumber(int) override { }
    void nextPageNumber() override { }
    void setStatusInfo(const QString& text) override { info = text; }
    void startAnimation() override { }
    void stopAnimation() override { }
    void hideProgress() override { }
    // Returning true makes the run throw ReportAborted, as CancelAbortsTheJob checks.
    bool cancelRequested() const override { return cancel; }
    // -1 marks a bound that was never set; added sums every addProgress call.
    qint64 min = -1, max = -1, added = 0;
    QString info;
    bool cancel = false;
};

} // namespace

class VannUpdate : public VariableUpdateFixture {
protected:
    // Ann: a contract with one sub-account, one with two (the first without
    // a unit value date), one without sub-accounts. Computed by hand:
    //   V-100  33.3 % -> 33%; value 1234.5 -> $1,234.50 in the row, $1,234.5 summed
    //   V-200  33.3 + 66.6 = 99.9 % -> 100%; units 1.5 + 2.25 = 3.75; 15 + 45 = $60
    //   V-300  lone %, 0.00, lone $
    //   accounts total 1234.5 + 60 = $1,294.5
    void writeAnn()
    {
        // Only V-100 carries an IRA type, an open date and a beneficiary, which fill the rest of
        // its company line.
        QVariantMap first = contract(1, 1, "V-100");
        first["IRAType"] = "4";
        first["AcctOpen"] = QDate(2019, 5, 6);
        first["Bene"] = "Carl Adams";
        write(DemoTable::Vann,
            {first, contract(1, 2, "V-200", "Benton Mutual", "Flex Plus"),
                contract(1, 3, "V-300", "Cobalt Life", "Empty Shell"),
                contract(2, 1, "V-900", "Someone Else")});
        // V-900 belongs to client 2. Its value of 999 must stay off Ann's page and makes up Carl's
        // whole total in the two-person test.
        write(DemoTable::VannSA,
            {sub("V-100", "Growth Fund", 33.3, 12.345678, 100, 1234.5, QDate(2026, 3, 2)),
                sub("V-200", "Bond Fund", 33.3, 1.5, 10, 15),
                sub("V-200", "Index Fund", 66.6, 2.25, 20, 45, QDate(2026, 3, 3)),
                sub("V-900", "Not Ann's", 100, 1, 1, 999)});
    }
};

TEST_F(VannUpdate, StatementFiguresComputedByHand)
{
    writeAnn();
    const PageDocument& doc = runVann(people({1}));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(printed, 1);
    EXPECT_NE(doc.findText(1, "Variable Annuity Update"), nullptr);
    EXPECT_NE(doc.findText(1, "Ann Adams"), nullptr);
    EXPECT_NE(doc.findText(1, "Agent / Representative"), nullptr);

    EXPECT_EQ(line("Current account values for Account# V-100"),
        "Current account values for Account# V-100 as of 3/2/2026");
    // The first sub-account has no date: no "as of", though the second has one.
    EXPECT_EQ(line("Current account values for Account# V-200"),
        "Current account values for Account# V-200");
    EXPECT_EQ(line("Lincoln Star"),
        "Lincoln Star Variable Annuity Roth " + shortDate(QDate(2019, 5, 6)) + " Carl Adams");
    EXPECT_EQ(line("Growth Fund"), "Growth Fund 33% 12.345678 $100.00 $1,234.50");
    EXPECT_EQ(line("Bond Fund"), "Bond Fund 33% 1.500000 $10.00 $15.00");
    // Row amounts print with cents, but contract totals print the bare sum without trailing zeros:
    // 1234.5 becomes $1,234.5 and 15 + 45 becomes $60.
    EXPECT_EQ(line("33% 12.345678 $1,234.5"), "33% 12.345678 $1,234.5");
    EXPECT_EQ(line("100%"), "100% 3.75 $60");
    // The contract without sub-accounts still prints its headings and totals.
    EXPECT_EQ(line("Cobalt Life"), "Cobalt Life Empty Shell");
    // V-300 has no rows, so its total line keeps the % and 0.00 but its value shrinks to a lone $.
    EXPECT_EQ(line("% 0.00"), "% 0.00 $");
    EXPECT_EQ(line("Accounts total:"), "Accounts total: $1,294.5");
    EXPECT_EQ(line("Someone Else"), "");
    EXPECT_EQ(line("Not Ann's"), "");
    // There is one heading per contract of Ann's, including the empty V-300.
    EXPECT_EQ(doc.textLines(1).filter("Sub account summary").size(), 3);
    EXPECT_NE(doc.findText(1, "Values are not guaranteed."), nullptr);
    EXPECT_NE(doc.findText(1, "03/15/2026"), nullptr);
}

TEST_F(VannUpdate, ColumnsSitOnTheirStops)
{
    writeAnn();
    const PageDocument& doc = runVann(people({1}));
    struct Case {
        const char* text;
        double x; // left edge, or right edge when right is set
        bool right;
    };
    // The x field is a left edge for names and a right edge for figures. 12.345678 ending at 4.75
    // is the same stop as the middle rule's end in the next test.
    for (const Case& c : {Case {"Lincoln Star", 0.5, false}, Case {"Variable Annuity", 2.5, false},
             Case {"Roth", 4.5, false}, Case {"Carl Adams", 7.5, true},
             Case {"Sub account summary", 0.7, false}, Case {"Growth Fund", 1.0, false},
             Case {"$100.00", 6.0, true}, Case {"$1,234.50", 7.5, true},
             Case {"12.345678", 4.75, true}, Case {"Accounts total: $1,294.5", 0.5, false}}) {
        const TextOp* t = on(doc, 1, c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_NEAR(c.right ? t->right() : t->x, c.x, 1e-6) << c.text;
    }
    const TextOp* date = on(doc, 1, shortDate(QDate(2019, 5, 6)));
    ASSERT_NE(date, nullptr);
    EXPECT_NEAR(date->right(), 6.25, 1e-6);
    const TextOp* premium = on(doc, 1, "Premium");
    ASSERT_NE(premium, nullptr);
    // "Premium" is checked by its centre, so it sits centred at 3.5 rather than on an edge.
    EXPECT_NEAR(premium->x + premium->width / 2, 3.5, 1e-6);
    const TextOp* sum = on(doc, 1, "$1,234.5");
    ASSERT_NE(sum, nullptr);
    EXPECT_NEAR(sum->right(), 7.5, 1e-6);
    EXPECT_TRUE(doc.font(sum->font).bold);
}

TEST_F(VannUpdate, ThreeRulesOverTheSubAccountTotals)
{
    writeAnn();
    const PageDocument& doc = runVann(people({1}));
    const TextOp* total = on(doc, 1, "$60");
    ASSERT_NE(total, nullptr);
    QList<std::pair<double, double>> rules;
    // Horizontal lines within 0.3 above the $60 total are the rules over V-200's totals. They are
    // compared in the order the document holds them.
    for (const LineOp& l : doc.lines(1))
        if (l.y1 == l.y2 && l.y1 < total->y && l.y1 > total->y - 0.3)
            rules.append({l.x1, l.x2});
    ASSERT_EQ(rules.size(), 3);
    const QList<std::pair<double, double>> expected = {{3.35, 3.7}, {4.3, 4.75}, {6.85, 7.5}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(rules[i].first, expected[i].first, 1e-6) << i;
        EXPECT_NEAR(rules[i].second, expected[i].second, 1e-6) << i;
    }
}

TEST_F(VannUpdate, PersonWithoutContractsGetsALoneDollar)
{
    // writeAnn is not called here, so Carl has no contracts. The page has no account heading and
    // the total is a bare $.
    const PageDocument& doc = runVann(people({2}));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_NE(doc.findText(1, "Carl Baker"), nullptr);
    EXPECT_EQ(line("Accounts total:"), "Accounts total: $");
    EXPECT_EQ(doc.findTextContaining(1, "Current account values"), nullptr);
    EXPECT_NE(doc.findText(1, "Values are not guaranteed."), nullptr);
}

TEST_F(VannUpdate, TagFilterSkipsPeopleAndTheGaugeStillAdvances)
{
    struct Case {
        QList<int> ids;
        const char *include, *exclude;
        QStringList names; // printed, one per page
    };
    // Ann: VIP,West; Carl: West; Dora: vip (tags compare without case).
    for (const Case& c : {Case {{1, 2, 3}, "", "", {"Ann Adams", "Carl Baker", "Dora Cole"}},
             Case {{1, 2, 3}, "VIP", "", {"Ann Adams", "Dora Cole"}},
             Case {{1, 2, 3}, "", "West", {"Dora Cole"}},
             Case {{1, 2, 3}, "vip", "VIP,West", {"Dora Cole"}},
             Case {{1, 2, 3}, "", "VIP,West", {"Carl Baker", "Dora Cole"}},
             // Left out at the end: no empty page follows the last statement.
             Case {{1, 2}, "VIP", "", {"Ann Adams"}}, Case {{2, 1}, "West,Nowhere", "", {}}}) {
        RecordingStatus status;
        ctx.status = &status;
        const PageDocument& doc = runVann(people(c.ids, c.include, c.exclude));
        const QString label = QString("%1 / %2").arg(c.include, c.exclude);
        EXPECT_EQ(printed, c.names.size()) << label.toStdString();
        // The document has at least one page even when nobody prints.
        EXPECT_EQ(doc.pageCount(), std::max<qsizetype>(1, c.names.size())) << label.toStdString();
        for (int i = 0; i < c.names.size(); ++i)
            EXPECT_NE(doc.findText(i + 1, c.names[i]), nullptr) << label.toStdString();
        EXPECT_EQ(status.min, 0);
        // The gauge runs from 0 to the number of ids less one and advances once per listed person,
        // whether printed or skipped. For three ids: max 2, added 3.
        EXPECT_EQ(status.max, c.ids.size() - 1);
        EXPECT_EQ(status.added, c.ids.size()) << label.toStdString();
        EXPECT_EQ(status.info, "Please Wait...");
    }
    ctx.status = nullptr;
}

TEST_F(VannUpdate, TwoPeopleTwoStatementsOnSeparatePages)
{
    writeAnn();
    const PageDocument& doc = runVann(people({2, 1}));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_NE(doc.findText(1, "Carl Baker"), nullptr);
    // Carl's total is V-900's 999 alone. Ann's total on page 2 does not carry it over.
    EXPECT_EQ(line("Accounts total:", 1), "Accounts total: $999");
    EXPECT_NE(doc.findText(2, "Ann Adams"), nullptr);
    EXPECT_EQ(line("Accounts total:", 2), "Accounts total: $1,294.5"); // zeroed per person
    for (int p = 1; p <= 2; ++p) {
        EXPECT_NE(doc.findText(p, "Variable Annuity Update"), nullptr) << p;
        EXPECT_NE(doc.findText(p, "Values are not guaranteed."), nullptr) << p;
    }
}

// Each tab and each newline in the data prints as a space, so "\r\n" turns into two spaces, as the
// broker name shows.
TEST_F(VannUpdate, DatabaseTextNeverActsAsATabOrLineBreak)
{
    QVariantMap ann = person(1, "Adams, Ann", "Ann", "Adams", "");
    ann["Address1"] = "12 Elm\tStreet";
    write(DemoTable::LClient, {ann});
    write(DemoTable::Brokers, {{{"Name", "Northgate\r\nSecurities"}}});
    write(DemoTable::Vann, {contract(1, 1, "V-1", "Acme\tFunds", "Two\nLines")});
    write(DemoTable::VannSA, {sub("V-1", "Tab\tFund", 100, 1, 1, 1)});
    runVann(people({1}));
    EXPECT_EQ(line("Acme"), "Acme Funds Two Lines");
    EXPECT_EQ(line("12 Elm"), "12 Elm Street");
    // runVann's result is dropped above, so the document is read from the canvas.
    EXPECT_NE(canvas->document().findText(1, "Northgate  Securities"), nullptr);
    EXPECT_EQ(line("Tab Fund"), "Tab Fund 100% 1.000000 $1.00 $1.00");
}

TEST_F(VannUpdate, CancelAbortsTheJob)
{
    writeAnn();
    RecordingStatus status;
    status.cancel = true;
    ctx.status = &status;
    // With cancel already set, the job throws instead of returning a page count.
    EXPECT_THROW(runVann(people({1, 2})), ReportAborted);
    ctx.status = nullptr;
}
