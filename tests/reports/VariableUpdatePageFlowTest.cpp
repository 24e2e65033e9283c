/*
 * Runs both reports over long statements, with the bool test parameter choosing between them, and
 * checks how they flow across pages. writeContracts fills the life or annuity tables with four
 * contracts of generated rows and returns the row names in print order. runReport prints Ann's
 * statement. Each page's texts are then checked against the bottom margin, the disclaimer foot,
 * row order and a contract heading above the first row. A separate annuity test checks that a
 * short sub-account list moves whole to the next page.
 */
#include "VariableUpdateFixture.h"

namespace {

constexpr double Bottom = 11.0 - 0.5; // paper height less the bottom margin

// Collects the page's text ops in draw order and skips every other kind of op.
QList<const TextOp*> textOps(const PageDocument& doc, int page)
{
    QList<const TextOp*> ops;
    for (const PageOp& op : doc.page(page).ops)
        if (const auto* t = std::get_if<TextOp>(&op))
            ops.append(t);
    return ops;
}

} // namespace

// Long statements of both reports: whatever the contract sizes, nothing is
// printed under the bottom margin or into the disclaimer at the foot, every
// row prints once, and a page that goes on inside a contract names it again.
class VariableUpdatePageFlow : public VariableUpdateFixture,
                               public ::testing::WithParamInterface<bool /* life */> {
protected:
    bool life() const { return GetParam(); }

    // Ann: contracts of 3, n, 2 and 0 sub-accounts, rows "Fund c-i".
    QStringList writeContracts(int n)
    {
        // The empty last contract exercises a heading with no rows after a long list, while n
        // varies the second contract's length.
        const QList<int> sizes = {3, n, 2, 0};
        QList<QVariantMap> contracts, subs;
        QStringList rows;
        for (int c = 0; c < sizes.size(); ++c) {
            const QString number = QString("N-%1").arg(c + 1);
            contracts << contract(1, c + 1, number, QString("Company %1").arg(c + 1));
            for (int i = 1; i <= sizes[c]; ++i) {
                rows << QString("Fund %1-%2").arg(c + 1).arg(i);
                subs << sub(number, rows.last(), 10, 1, 1, 1);
            }
        }
        write(life() ? DemoTable::VLife : DemoTable::Vann, contracts);
        write(life() ? DemoTable::VLifeSA : DemoTable::VannSA, subs);
        database.reset();
        return rows;
    }

    const PageDocument& runReport(const UpdateOptions& o)
    {
        return life() ? runVLife(o) : runVann(o);
    }

    QString total() const { return life() ? "Policies Total:" : "Accounts total:"; }
};

TEST_P(VariableUpdatePageFlow, NothingBelowTheMarginAndContractsNamedOnEachPage)
{
    ctx.DisclaimerLines = {"Values are not guaranteed.", "Past results do not predict.",
        "Read the prospectus.", "Securities offered through Northgate."};
    bool brokeInsideRows = false;
    // n takes the values 1, 4, ... 70, so the second contract's rows cross a page end at many
    // depths. At least one pass must break inside a contract's rows.
    for (int n = 1; n <= 70; n += 3) {
        const QStringList rows = writeContracts(n);
        const PageDocument& doc = runReport(people({1}));
        QStringList seen;
        for (int p = 1; p <= doc.pageCount(); ++p) {
            const TextOp* foot = doc.findText(p, ctx.DisclaimerLines.first());
            ASSERT_NE(foot, nullptr) << "n " << n << " page " << p;
            // The first disclaimer line appears exactly once on every page.
            EXPECT_EQ(doc.texts(p).count(ctx.DisclaimerLines.first()), 1);
            const TextOp* firstRow = nullptr;
            const TextOp* heading = nullptr;
            for (const TextOp* t : textOps(doc, p)) {
                EXPECT_LE(t->y, Bottom + 1e-9) << t->text.toStdString() << " n " << n;
                // Disclaimer lines and the 03/15/2026 text belong to the foot, so only they may
                // sit at or below the first disclaimer line.
                const bool footText
                    = ctx.DisclaimerLines.contains(t->text) || t->text == "03/15/2026";
                if (!footText) {
                    EXPECT_LT(t->y, foot->y - 1e-9) << t->text.toStdString() << " n " << n;
                }
                if (t->text.startsWith("Fund ")) {
                    seen << t->text;
                    if (!firstRow)
                        firstRow = t;
                }
                if (!heading && t->text.startsWith("Current account values"))
                    heading = t;
            }
            if (firstRow) {
                // The contract is named above its rows on every page.
                ASSERT_NE(heading, nullptr) << "n " << n << " page " << p;
                EXPECT_LT(heading->y, firstRow->y);
                // From "Fund 2-5", section(' ', 1) gives "2-5" and section('-', 0, 0) gives "2",
                // the contract index used in "N-2".
                const QString contract = firstRow->text.section(' ', 1).section('-', 0, 0);
                // A continued heading must name the contract of the first row under it.
                if (heading->text.endsWith(" (continued)")) {
                    EXPECT_TRUE(heading->text.contains(QString("N-%1").arg(contract)))
                        << heading->text.toStdString();
                    brokeInsideRows = true;
                }
            }
        }
        // Every row prints once, in the order written, whatever the page breaks.
        EXPECT_EQ(seen, rows) << "n " << n;
        EXPECT_NE(doc.findTextContaining(doc.pageCount(), total()), nullptr) << n;
    }
    EXPECT_TRUE(brokeInsideRows);
}

TEST_P(VariableUpdatePageFlow, DisclaimerLongerThanAPageStillEnds)
{
    const QStringList rows = writeContracts(80);
    ctx.DisclaimerLines.clear();
    // Seventy lines cannot fit on one page with a statement. The page bound checks that the run
    // still ends, and the statement text is still held to the margin.
    for (int i = 0; i < 70; ++i)
        ctx.DisclaimerLines << QString("Disclaimer line %1").arg(i);
    const PageDocument& doc = runReport(people({1}));
    // The disclaimer fits nowhere and runs off; the statement keeps to the margins.
    EXPECT_LE(doc.pageCount(), 4);
    QStringList seen;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const TextOp* t : textOps(doc, p)) {
            if (t->text.startsWith("Disclaimer line") || t->text == "03/15/2026")
                continue;
            EXPECT_LE(t->y, Bottom + 1e-9) << t->text.toStdString();
            if (t->text.startsWith("Fund "))
                seen << t->text;
        }
    EXPECT_EQ(seen, rows);
    EXPECT_NE(doc.findTextContaining(doc.pageCount(), total()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Reports, VariableUpdatePageFlow, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& param) {
        // Gives readable test names instead of the parameter index.
        return param.param ? std::string("VariableLife") : std::string("VariableAnnuity");
    });

// The annuity statement moves a whole sub-account list to the next page
// when fewer lines are left than it has rows, naming the contract there.
class VannSubAccountCheck : public VariableUpdateFixture { };

TEST_F(VannSubAccountCheck, ListMovesWholeWhenItFitsOnTheNextPage)
{
    bool moved = false;
    // first runs from 20 to 44, so A-1 ends at varying depths. In some pass, A-2's 15 rows must be
    // left to the next page.
    for (int first = 20; first <= 44; ++first) {
        QList<QVariantMap> subs;
        for (int i = 1; i <= first; ++i)
            subs << sub("A-1", QString("First %1").arg(i), 1, 1, 1, 1);
        for (int i = 1; i <= 15; ++i)
            subs << sub("A-2", QString("Second %1").arg(i), 1, 1, 1, 1);
        write(DemoTable::Vann, {contract(1, 1, "A-1"), contract(1, 2, "A-2", "Second Co")});
        write(DemoTable::VannSA, subs);
        database.reset();
        const PageDocument& doc = runVann(people({1}));
        int accountPage = 0, firstRowPage = 0, lastRowPage = 0;
        for (int p = 1; p <= doc.pageCount(); ++p) {
            if (doc.findText(p, "Second Co"))
                accountPage = p;
            if (doc.findText(p, "Second 1"))
                firstRowPage = p;
            if (doc.findText(p, "Second 15"))
                lastRowPage = p;
        }
        ASSERT_GT(accountPage, 0);
        // A-2's company line and first row on different pages means the list moved. All 15 rows
        // must then share one page, under a continued heading.
        if (firstRowPage != accountPage) {
            moved = true;
            EXPECT_EQ(firstRowPage, lastRowPage) << first; // the whole list
            EXPECT_EQ(line("Current account values for Account# A-2 (continued)", firstRowPage),
                "Current account values for Account# A-2 (continued)");
        }
    }
    EXPECT_TRUE(moved);
}
