/*
 * Tests the cross posting report, which lists one kind of trade (stocks, variable annuities or
 * variable life) for an agent, a date range, and selected clients, product types and companies.
 * The fixture adds a third contract of each insurance kind to the blotter data. crossOptions
 * builds options that select everything for 2026, and recordCross records the landscape printed
 * edition into a PageDocument, which the tests then search by text. The tests cover which rows
 * each selection lets through, where the title and headings fall, the page break threshold, and
 * that the HTML edition escapes database text and passes the validity check.
 */
#include "BlotterFixture.h"
#include "support/HtmlValidity.h"

#include "compliance/ComplianceFrame.h"
#include "compliance/CrossPostingReport.h"
#include "output/HtmlCanvas.h"

#include <QProcess>

namespace {

class CrossPosting : public BlotterFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the data directory it prepares exists before the contract
        // tables below are written into it.
        BlotterFixture::SetUp();
        // A third contract of each kind: Baker's, whose own agent is Tom Reed,
        // placed by Mary Jones.
        for (const QString& contract : {QStringLiteral("Vann"), QStringLiteral("VLife")}) {
            // The prefix keeps the two kinds apart in the output: contract 3 prints as VA-3 or
            // VL-3.
            const QString p = contract == "Vann" ? "VA-" : "VL-";
            // Client 2 gets two contracts under different agents, so the agent rules for annuities
            // and variable life can be told apart.
            demo::writeTable(dirs.DataDir + "/" + contract + ".DB",
                {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                    {"SequenceNo", FieldType::Short}, {"Number", FieldType::Alpha, 20},
                    {"Company", FieldType::Alpha, 40}, {"AgentName", FieldType::Alpha, 30},
                    {"ProductType", FieldType::Alpha, 25}},
                {{1, 0, 1, p + "1", "First Co", "Mary Jones", "x"},
                    {2, 0, 1, p + "2", "Other Co", "Tom Reed", "x"},
                    {2, 0, 2, p + "3", "Third Co", "Mary Jones", "x"}});
            // Contract 1's product type is lower-case "growth", yet VA-1 and VL-1 are expected
            // with "Growth" selected, so product types match without regard to case.
            demo::writeTable(dirs.DataDir + "/" + contract + "SA.DB",
                {{"Number", FieldType::Alpha, 20}, {"ProductType", FieldType::Alpha, 25},
                    {"CUSIP", FieldType::Alpha, 9}, {"FundCode", FieldType::Alpha, 10}},
                {{p + "1", "growth", "C1", "F1"}, {p + "2", "Growth", "C2", "F2"},
                    {p + "3", "Income", "C3", "F3"}});
            // All three trades fall in February 2026, inside the range crossOptions sets.
            demo::writeTable(dirs.DataDir + "/" + contract + "Tx.DB",
                {{"Number", FieldType::Alpha, 20}, {"TxDate", FieldType::Date},
                    {"Units", FieldType::Number}, {"UnitPrice", FieldType::Number},
                    {"Amount", FieldType::Money}, {"CUSIP", FieldType::Alpha, 9},
                    {"FundCode", FieldType::Alpha, 10}},
                {{p + "1", QDate(2026, 2, 2), 3.0, 10.0, 30.0, "C1", "F1"},
                    {p + "2", QDate(2026, 2, 4), 1.0, 10.0, 10.0, "C2", "F2"},
                    {p + "3", QDate(2026, 2, 5), 2.0, 10.0, 20.0, "C3", "F3"}});
        }
    }

    static CrossPostingOptions crossOptions(TradeSection kind)
    {
        CrossPostingOptions o;
        // The agent is a name, an agent number and an empty third field.
        o.agent = {"Mary Jones", "A17", ""};
        o.dateStart = QDate(2026, 1, 1);
        o.dateEnd = QDate(2026, 12, 31);
        o.SelectedClients = {"Adams, Ann", "Baker, Carl", "A&B <Co>"};
        o.SelectedProductTypes = {"Growth", "Income", "Bond"};
        // The list includes the companies of the three added contracts, so by default only agent,
        // kind and date decide which rows print.
        o.SelectedCompanies
            = {"Vanguard", "Fidelity", "Odd & Co", "First Co", "Other Co", "Third Co"};
        o.kind = kind;
        return o;
    }

    std::optional<PageDocument> recordCross(const CrossPostingOptions& options)
    {
        ReportContext ctx = context();
        ReportRecording rec;
        rec.orientation = Orientation::Landscape;
        return ReportSystem::record(
            [&](ReportCanvas& canvas) { crossposting::printTransactions(canvas, ctx, options); },
            rec);
    }
};

// Matches substrings, so a present or absent id is found inside any longer line, and "S-100" would
// also match "S-1000".
bool hasLineContaining(const QStringList& lines, const QString& part)
{
    for (const QString& l : lines)
        if (l.contains(part))
            return true;
    return false;
}

TEST_F(CrossPosting, SelectionPerKind)
{
    struct Case {
        const char* name;
        TradeSection kind;
        QStringList companies, productTypes;
        QStringList present, absent;
    };
    // "Other Co", the company of the VA-2 and VL-2 contracts, is left out, so both also fail the
    // company selection.
    const QStringList all = {"Vanguard", "Fidelity", "Odd & Co", "First Co", "Third Co"};
    const QStringList types = {"Growth", "Income", "Bond"};
    // Lower-case "fidelity" and "bond" still select S-200 and S-300, so companies and product
    // types compare without case; with nothing selected only heading text (containing "Date")
    // remains.
    const Case cases[] = {
        // Only the chosen kind; S-201's agent differs in case; the 2027
        // deposit is out of range.
        {"stocks", TradeSection::Stocks, all, types, {"S-100", "S-200", "S-300"},
            {"S-201", "VA-1", "VL-1", "01/01/2027"}},
        {"company not selected", TradeSection::Stocks, {"fidelity"}, types, {"S-200"},
            {"S-100", "S-300"}},
        {"product type not selected", TradeSection::Stocks, all, {"bond"}, {"S-300"},
            {"S-100", "S-200"}},
        // The annuity contract's agent is enough ...
        {"variable annuities", TradeSection::Vann, all, types, {"VA-1", "VA-3"},
            {"VA-2", "S-100", "VL-1"}},
        // ... variable life also asks the client's own agent: Baker's is Tom Reed.
        {"variable life", TradeSection::VLife, all, types, {"VL-1"}, {"VL-3", "VL-2", "VA-1"}},
        {"nothing selected", TradeSection::Stocks, {}, {}, {"Date"}, {"S-100", "S-200"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the full selection and replaces only the companies and product
        // types.
        CrossPostingOptions o = crossOptions(c.kind);
        o.SelectedCompanies = c.companies;
        o.SelectedProductTypes = c.productTypes;
        const auto doc = recordCross(o);
        // The case name is streamed so that a failure identifies the case.
        ASSERT_TRUE(doc) << c.name;
        const QStringList lines = allLines(*doc);
        for (const QString& p : c.present)
            EXPECT_TRUE(hasLineContaining(lines, p))
                << c.name << ": " << p.toStdString() << " missing\n"
                << lines.join("\n").toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(hasLineContaining(lines, a))
                << c.name << ": " << a.toStdString() << " printed";
    }
}

TEST_F(CrossPosting, HeadingsOnceUnderTheHeaderNoSectionTitles)
{
    const auto doc = recordCross(crossOptions(TradeSection::Stocks));
    ASSERT_TRUE(doc);
    const QStringList texts = doc->texts(1);
    // The headings print once, with no section title, because the report holds a single kind.
    EXPECT_EQ(texts.count("FundCode"), 1);
    EXPECT_EQ(texts.indexOf("Stocks / Mutual Funds"), -1);
    // In the page's text order the report title comes before the first heading.
    EXPECT_LT(texts.indexOf("Cross Posting Report"), texts.indexOf("FundCode"));
    EXPECT_TRUE(hasLineContaining(doc->textLines(1),
        "03/15/2026 Baker, Carl 222-22-2222 S-200 Fidelity Income Sell 316071109 FCNTX "
        "(12.5000) $12,345.60 ($12345.60)"));
    // After printing, the fixture's last status message is the report's own status text.
    EXPECT_EQ(status.info.last(), crossposting::StatusText);
}

TEST_F(CrossPosting, LongReportsBreakWithTitleAndHeadings)
{
    database.reset();
    QList<QVariantList> deposits;
    // 150 daily deposits from 1 Jan 2026 (the last on 30 May) all stay in range and all belong to
    // contract S-100, so they must spill onto at least a second page.
    for (int i = 0; i < 150; ++i)
        deposits.append({1, 0, 1, QDate(2026, 1, 1).addDays(i), 1.0, 1.0, double(i)});
    writeDeposits(deposits);
    const auto doc = recordCross(crossOptions(TradeSection::Stocks));
    ASSERT_TRUE(doc);
    ASSERT_GE(doc->pageCount(), 2);
    int rows = 0;
    // Every page, including the continuation pages, repeats its page number, the title and the
    // headings.
    for (int p = 1; p <= doc->pageCount(); ++p) {
        rows += doc->texts(p).count("S-100");
        EXPECT_NE(doc->findText(p, QString("Page: %1").arg(p)), nullptr);
        EXPECT_NE(doc->findText(p, "Cross Posting Report"), nullptr);
        EXPECT_NE(doc->findText(p, "FundCode"), nullptr);
    }
    // Across all pages each deposit row is printed exactly once.
    EXPECT_EQ(rows, 150);
}

TEST_F(CrossPosting, PageBreakThreshold)
{
    // With 7 lines left the body fits on page 1; with 6, checkForNewPage starts page 2, which
    // carries the title again.
    for (int left : {7, 6}) {
        ReportContext ctx = context();
        PageCanvas canvas(PaperSize::Letter, Orientation::Landscape);
        canvas.beginReport();
        // Font code 3 selects the report body role (see HtmlColoursAndFontCodes), so lines are
        // counted at the row height.
        setReportFont(canvas, ctx, 3);
        // New lines are added until exactly `left` lines remain before the page check.
        while (canvas.linesLeft() > left)
            canvas.newLine();
        checkForNewPage(canvas, ctx, crossposting::body());
        canvas.endReport();
        EXPECT_EQ(canvas.document().pageCount(), left == 7 ? 1 : 2) << left;
        if (left == 6) {
            EXPECT_NE(canvas.document().findText(2, "Cross Posting Report"), nullptr);
        }
    }
}

TEST_F(CrossPosting, HtmlEditionIsCleanForTidy)
{
    ReportContext ctx = context();
    HtmlCanvas canvas(crossposting::Title);
    canvas.beginReport();
    crossposting::printHtmlEdition(canvas, ctx, crossOptions(TradeSection::Stocks));
    canvas.endReport();
    const QString page = canvas.html();
    // The client name "A&B <Co>" is written with its ampersand and angle brackets escaped.
    EXPECT_TRUE(page.contains("A&amp;B &lt;Co&gt;")) << page.toStdString();
    // The CUSIP fills its cell whole, with no fitting or cutting.
    EXPECT_TRUE(page.contains(">922908108<")); // identifiers stay whole
    EXPECT_TRUE(page.contains("Cross Posting Report"));
    // Only stock rows are printed in the stocks edition.
    EXPECT_FALSE(page.contains("VA-1"));
    // expectValidHtml checks the page using a file under the test root's private directory.
    expectValidHtml(page, root.filePath("private/report.html"));
}

} // namespace
