/*
 * Tests the Broker's Book report functions without a window. recordBook runs
 * brokersbook::printTransactions through ReportSystem::record on a landscape recording and returns
 * the page document, or nothing when the run is cancelled. html renders the HTML edition through
 * an HtmlCanvas. The tests compare the demo rows selected by client, agent and product flags, the
 * column texts and x positions, the order of the headings, the page-break threshold, and the page
 * counter and messages kept in status. They also check cancellation and escaping in the HTML
 * edition.
 */
#include "BlotterFixture.h"
#include "support/HtmlValidity.h"

#include "compliance/BrokersBookReport.h"
#include "compliance/ComplianceFrame.h"
#include "output/HtmlCanvas.h"

#include <QProcess>

namespace {

class BrokersBook : public BlotterFixture {
protected:
    // The default options: one agent, all of 2026 and three clients; "A&B <Co>" carries markup
    // characters for the escaping checks.
    static BrokersBookOptions bookOptions()
    {
        BrokersBookOptions o;
        o.agent = {"Mary Jones", "A17", ""};
        o.dateStart = QDate(2026, 1, 1);
        o.dateEnd = QDate(2026, 12, 31);
        o.SelectedClients = {"Adams, Ann", "Baker, Carl", "A&B <Co>"};
        return o;
    }

    // An empty optional is the cancelled case, as CancelEndsTheReport relies on; the context copy
    // lives until the recording ends.
    std::optional<PageDocument> recordBook(const BrokersBookOptions& options)
    {
        ReportContext ctx = context();
        ReportRecording rec;
        rec.orientation = Orientation::Landscape;
        return ReportSystem::record(
            [&](ReportCanvas& canvas) { brokersbook::printTransactions(canvas, ctx, options); },
            rec);
    }

    QString html(const BrokersBookOptions& options)
    {
        ReportContext ctx = context();
        HtmlCanvas canvas(brokersbook::Title);
        canvas.beginReport();
        brokersbook::printHtmlEdition(canvas, ctx, options);
        canvas.endReport();
        return canvas.html();
    }
};

// Substring search over whole text lines; an empty list yields false.
bool hasLineContaining(const QStringList& lines, const QString& part)
{
    for (const QString& l : lines)
        if (l.contains(part))
            return true;
    return false;
}

// Client names match without regard to case, the agent name must match exactly, and product type
// never filters rows; with no client selected only section headings print.
TEST_F(BrokersBook, SelectionFollowsClientAndAgentButNotProductType)
{
    struct Case {
        const char* name;
        QStringList clients;
        QString agent;
        QStringList present, absent;
    };
    const Case cases[] = {
        // Every product type is reported; the annuity trade without a
        // sub-account row (FundCode XX) too, as sub-accounts are not read.
        {"all", {"Adams, Ann", "Baker, Carl", "A&B <Co>"}, "Mary Jones",
            {"S-100", "S-200", "S-300", "02/02/2026 Adams, Ann", "02/03/2026 Adams, Ann", "VA-1",
                "VL-1", "Vann Plan", "VLife Plan"},
            {"S-201", "VA-2", "VL-2", "01/01/2027", "05/01/2026"}},
        {"client names ignore case", {"BAKER, CARL"}, "Mary Jones", {"S-200"},
            {"S-100", "S-300", "VA-1"}},
        {"agent compares exactly", {"Adams, Ann", "Baker, Carl"}, "MARY JONES", {"S-201"},
            {"S-100", "S-200", "VA-1"}},
        {"no client selected", {}, "Mary Jones", {"Stocks / Mutual Funds", "Variable Life"},
            {"S-100", "S-200", "VA-1", "VL-1"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults and overrides only clients and agent, so the product
        // flags stay on.
        BrokersBookOptions o = bookOptions();
        o.SelectedClients = c.clients;
        o.agent.Name = c.agent;
        const auto doc = recordBook(o);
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

TEST_F(BrokersBook, RowsUseTheirPatternsAndStops)
{
    database.reset();
    writeDeposits({{2, 0, 1, QDate(2026, 3, 15), -12.5, 12345.6, -12345.6},
        {1, 0, 1, QDate(2026, 3, 16), 2.0, -2.5, -5.0},
        {1, 0, 1, QDate(2026, 3, 17), 0.0, 1.0, 0.0}});
    const auto doc = recordBook(bookOptions());
    ASSERT_TRUE(doc);
    const QStringList lines = doc->textLines(1);
    // Sale: units and amount in parentheses, the price without separator; a
    // negative price keeps its minus sign, a negative amount its parentheses.
    EXPECT_TRUE(hasLineContaining(lines,
        "03/15/2026 Baker, Carl 222-22-2222 S-200 Fidelity Income Sell (12.5000) $12345.60 "
        "($12345.60)"))
        << lines.join("\n").toStdString();
    EXPECT_TRUE(hasLineContaining(lines,
        "03/16/2026 Adams, Ann 111-11-1111 S-100 Vanguard GROWTH Buy 2.0000 -$2.50 ($5.00)"));
    EXPECT_TRUE(hasLineContaining(
        lines, "03/17/2026 Adams, Ann 111-11-1111 S-100 Vanguard GROWTH Buy 0.0000 $1.00 $0.00"));
    // x is the left edge for left-aligned texts and the right edge for right-aligned ones, in
    // inches, within a tolerance of 0.001.
    struct Stop {
        const char* text;
        double x;
        bool right;
    };
    for (const Stop& s : {Stop {"03/15/2026", 0.5, false}, Stop {"Baker, Carl", 1.25, false},
             Stop {"222-22-2222", 2.5, false}, Stop {"S-200", 3.5, false},
             Stop {"Fidelity", 4.25, false}, Stop {"Income", 5.75, false},
             Stop {"Sell", 7.75, false}, Stop {"(12.5000)", 8.65, true},
             Stop {"$12345.60", 9.25, true}, Stop {"($12345.60)", 10.25, true}}) {
        const TextOp* t = doc->findText(1, s.text);
        ASSERT_NE(t, nullptr) << s.text;
        EXPECT_NEAR(s.right ? t->right() : t->x, s.x, 1e-3) << s.text;
    }
}

// findText matches a whole text, so each value must be drawn as one piece even when it is wider
// than its column.
TEST_F(BrokersBook, IdentifiersAndAmountsAreNeverCut)
{
    database.reset();
    writeClients({{4, 0, "Long, Name", "123-45-6789-0000"}});
    writeStocks({{4, 0, 1, "ACCT-1234567890", "Co", "Growth", "Mary Jones", "1", "F"}});
    writeDeposits({{4, 0, 1, QDate(2026, 6, 1), -123456.789, 98765432.1, -987654321.12}});
    BrokersBookOptions o = bookOptions();
    o.SelectedClients = {"Long, Name"};
    const auto doc = recordBook(o);
    ASSERT_TRUE(doc);
    for (const char* whole :
        {"123-45-6789-0000", "ACCT-1234567890", "(123456.7890)", "$98765432.10", "($987654321.12)"})
        EXPECT_NE(doc->findText(1, whole), nullptr) << whole;
}

TEST_F(BrokersBook, SectionsInOrderWithHeadingsAndRule)
{
    const auto doc = recordBook(bookOptions());
    ASSERT_TRUE(doc);
    const QStringList texts = doc->texts(1);
    // indexOf gives -1 when a text is missing; since header is at least 0, each EXPECT_LT also
    // proves the later heading was found.
    const int header = texts.indexOf("Broker's Book");
    const int stocks = texts.indexOf("Stocks / Mutual Funds");
    const int vann = texts.indexOf("Variable Annuities");
    const int vlife = texts.indexOf("Variable Life");
    ASSERT_GE(header, 0);
    EXPECT_LT(header, stocks);
    EXPECT_LT(stocks, vann);
    EXPECT_LT(vann, vlife);
    const QStringList lines = doc->textLines(1);
    EXPECT_TRUE(hasLineContaining(
        lines, "Date Client/Owner SSN Account Company Product Type Buy Units Share Trade"));
    EXPECT_TRUE(hasLineContaining(lines, "Number /Sell Price Amount"));
    EXPECT_FALSE(hasLineContaining(lines, "CUSIP"));
    // status.info records the progress messages in order; the report ends with its status text.
    EXPECT_TRUE(status.info.contains("Processing Variable Life Information..."));
    EXPECT_EQ(status.info.last(), brokersbook::StatusText);
}

// The break rule after a row: 7 lines left keep the page, 6 break it with
// the page number, title and headings, and advance the page counter.
TEST_F(BrokersBook, PageBreakThresholdAndPageCounter)
{
    // 7 lines left keep the page; 6 force a break, which adds page 2 with its page number, title
    // and headings, and counts one page advance.
    for (int left : {7, 6}) {
        ReportContext ctx = context();
        status.pageAdvances = 0;
        PageCanvas canvas(PaperSize::Letter, Orientation::Landscape);
        canvas.beginReport();
        canvas.setMarginTop(0.5);
        canvas.setMarginBottom(0.5);
        setReportFont(canvas, ctx, 3);
        // Steps down one line at a time to the exact count; the ASSERT catches a font whose lines
        // would skip past it.
        while (canvas.linesLeft() > left)
            canvas.newLine();
        ASSERT_EQ(canvas.linesLeft(), left);
        checkForNewPage(canvas, ctx, brokersbook::body());
        canvas.endReport();
        const PageDocument& doc = canvas.document();
        EXPECT_EQ(doc.pageCount(), left == 7 ? 1 : 2) << left;
        EXPECT_EQ(status.pageAdvances, left == 7 ? 0 : 1) << left;
        if (doc.pageCount() == 2) {
            EXPECT_NE(doc.findText(2, "Page: 2"), nullptr);
            EXPECT_NE(doc.findText(2, "Broker's Book"), nullptr);
            EXPECT_NE(doc.findText(2, "Trade"), nullptr);
        }
    }
}

TEST_F(BrokersBook, LongReportsRepeatHeadingsAndCountPages)
{
    database.reset();
    QList<QVariantList> deposits;
    // 120 daily deposits run from January 1 through April 30, 2026, enough for more than one page
    // with only the stocks section enabled.
    for (int i = 0; i < 120; ++i)
        deposits.append({1, 0, 1, QDate(2026, 1, 1).addDays(i), 1.0, 1.0, double(i)});
    writeDeposits(deposits);
    BrokersBookOptions o = bookOptions();
    o.chkVann = o.chkVLife = false;
    const auto doc = recordBook(o);
    ASSERT_TRUE(doc);
    ASSERT_GE(doc->pageCount(), 2);
    // Every page after the first counts one advance.
    EXPECT_EQ(status.pageAdvances, doc->pageCount() - 1);
    int rows = 0;
    for (int p = 1; p <= doc->pageCount(); ++p) {
        rows += doc->texts(p).count("S-100");
        if (p > 1) {
            EXPECT_NE(doc->findText(p, QString("Page: %1").arg(p)), nullptr);
            EXPECT_NE(doc->findText(p, "Broker's Book"), nullptr);
            EXPECT_NE(doc->findText(p, "Share"), nullptr);
        }
    }
    // The count of S-100 texts across all pages shows that no row is lost or repeated at a break.
    EXPECT_EQ(rows, 120);
}

// A header that leaves fewer than 7 lines sends the first section to page 2.
TEST_F(BrokersBook, FirstSectionTestsThePageBeforeItsTitle)
{
    ReportContext ctx = context();
    // The header ends in the broker block's font: a large one leaves few lines.
    FontSpec big = ctx.fonts.font(RoleName::brokerinfo);
    big.size = 40;
    ctx.fonts.setFont(RoleName::brokerinfo, big);
    ReportRecording rec;
    rec.orientation = Orientation::Landscape;
    BrokersBookOptions o = bookOptions();
    o.chkVann = o.chkVLife = false;
    const auto doc = ReportSystem::record(
        [&](ReportCanvas& canvas) { brokersbook::printTransactions(canvas, ctx, o); }, rec);
    ASSERT_TRUE(doc);
    ASSERT_GE(doc->pageCount(), 2);
    EXPECT_EQ(doc->findText(1, "Stocks / Mutual Funds"), nullptr);
    EXPECT_NE(doc->findText(2, "Page: 2"), nullptr);
    EXPECT_NE(doc->findText(2, "Stocks / Mutual Funds"), nullptr);
    EXPECT_NE(doc->findText(2, "S-100"), nullptr);
}

TEST_F(BrokersBook, CancelEndsTheReport)
{
    // Cancel is set before the run starts, so recording returns no document.
    status.cancel = true;
    EXPECT_FALSE(recordBook(bookOptions()));
}

TEST_F(BrokersBook, HtmlEditionIsEscapedAndCleanForTidy)
{
    const QString page = html(bookOptions());
    // The ampersand and angle brackets of the client name must be escaped; the apostrophe may
    // appear escaped or plain.
    EXPECT_TRUE(page.contains("A&amp;B &lt;Co&gt;")) << page.toStdString();
    EXPECT_TRUE(page.contains("Broker&#39;s Book") || page.contains("Broker's Book"));
    EXPECT_TRUE(page.contains(">($12345.60)<"));
    EXPECT_TRUE(page.contains(">222-22-2222<"));
    EXPECT_TRUE(page.contains("<HR>"));
    EXPECT_FALSE(page.contains("S-201"));
    EXPECT_FALSE(page.contains("Page:"));
    QString messages;
    // expectValidHtml writes the page under private/ and runs the validator; a "discarding"
    // message would mean it dropped markup.
    expectValidHtml(page, root.filePath("private/report.html"), &messages);
    EXPECT_FALSE(messages.contains("discarding")) << messages.toStdString();
}

} // namespace
