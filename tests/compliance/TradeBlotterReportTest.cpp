/*
 * Tests the trade blotter report, which prints stock, variable annuity and variable life trades
 * for one agent over a date range, both as a landscape PageDocument and as an HTML edition. The
 * TradeBlotter tests start from allOptions and change the selection, or rewrite tables through the
 * fixture's write helpers after database.reset. They then record the report and search its text
 * ops by content, position and font. The BlotterFrame tests call the shared frame functions
 * (setReportFont, printSectionTitle, htmlColorDigits, parseBlotterDate) directly. TradeBlotterHtml
 * renders the HTML edition through an HtmlCanvas between beginReport and endReport.
 */
#include "BlotterFixture.h"
#include "support/HtmlValidity.h"

#include "compliance/BlotterLookups.h"
#include "compliance/ComplianceFrame.h"
#include "output/FontRole.h"
#include "output/HtmlCanvas.h"

#include <QBuffer>
#include <QProcess>

#include <cmath>

namespace {

using TradeBlotter = BlotterFixture;

// Pages are numbered from 1; this returns the first text op, on the earliest page, that contains
// part, or nullptr if none does.
const TextOp* findAnywhere(const PageDocument& doc, const QString& part)
{
    for (int p = 1; p <= doc.pageCount(); ++p)
        if (const TextOp* t = doc.findTextContaining(p, part))
            return t;
    return nullptr;
}

// Keeps only the text ops of a page, in drawing order; lines and other op kinds are skipped.
std::vector<const TextOp*> textOps(const PageDocument& doc, int page)
{
    std::vector<const TextOp*> out;
    for (const PageOp& op : doc.page(page).ops)
        if (const auto* t = std::get_if<TextOp>(&op))
            out.push_back(t);
    return out;
}

// Substring match over whole printed lines, so an id also matches inside a longer one.
bool hasLineContaining(const QStringList& lines, const QString& part)
{
    for (const QString& l : lines)
        if (l.contains(part))
            return true;
    return false;
}

TEST_F(TradeBlotter, SelectionFollowsClientProductTypeAndAgentRules)
{
    struct Case {
        const char* name;
        QStringList clients, productTypes;
        QString agent;
        QStringList present, absent;
    };
    // Client names and product types compare without case, while the agent name must match
    // exactly, so "MARY JONES" selects only the upper-case agent's S-201; with nothing selected no
    // row prints.
    const Case cases[] = {
        // Product type "GROWTH" in Stock matches "Growth"; the upper-case agent
        // of S-201 does not match; S-9 has no holding row; 2027 is out of range.
        {"all", {"Adams, Ann", "Baker, Carl", "A&B <Co>"}, {"Growth", "Income", "Bond"},
            "Mary Jones",
            {"S-200", "S-300", "VA-1", "VL-1", "01/01/2026 Adams, Ann", "12/31/2026 Adams, Ann"},
            {"S-201", "VA-2", "VL-2", "01/01/2027", "$5.00"}},
        {"client names ignore case", {"ADAMS, ANN"}, {"growth"}, "Mary Jones",
            {"S-100", "VA-1", "VL-1"}, {"S-200", "S-300"}},
        {"agent compares exactly", {"Adams, Ann", "Baker, Carl"}, {"Growth", "Income"},
            "MARY JONES", {"S-201"}, {"S-100", "S-200", "VA-1"}},
        {"unselected product type", {"Adams, Ann", "Baker, Carl"}, {"Income"}, "Mary Jones",
            {"S-200"}, {"S-100", "VA-1", "VL-1"}},
        {"nothing selected", {}, {}, "Mary Jones", {}, {"S-100", "S-200", "VA-1"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the full options and replaces only the clients, the product types
        // and the agent name.
        TradeBlotterOptions o = allOptions();
        o.SelectedClients = c.clients;
        o.SelectedProductTypes = c.productTypes;
        o.agent.Name = c.agent;
        const auto doc = record(o);
        ASSERT_TRUE(doc) << c.name;
        const QStringList lines = allLines(*doc);
        for (const QString& p : c.present)
            EXPECT_TRUE(hasLineContaining(lines, p))
                << c.name << ": " << p.toStdString() << " missing";
        for (const QString& a : c.absent)
            EXPECT_FALSE(hasLineContaining(lines, a))
                << c.name << ": " << a.toStdString() << " printed";
    }
}

TEST_F(TradeBlotter, TwoClientsWithOneSearchNameAreBothReported)
{
    database.reset();
    // Client 4 shares client 1's name, and selecting that name in lower case reports the contracts
    // of both, so selection goes by name and not by client id.
    writeClients({{4, 0, "Adams, Ann", "444-44-4444"}});
    writeStocks({{4, 0, 1, "S-400", "Twin Co", "Growth", "Mary Jones", "999", "TW"}});
    writeDeposits(
        {{1, 0, 1, QDate(2026, 6, 1), 1.0, 1.0, 1.0}, {4, 0, 1, QDate(2026, 6, 2), 2.0, 1.0, 2.0}});
    TradeBlotterOptions o = allOptions();
    o.SelectedClients = {"adams, ann"};
    const auto doc = record(o);
    ASSERT_TRUE(doc);
    const QStringList lines = allLines(*doc);
    EXPECT_TRUE(hasLineContaining(lines, "S-100"));
    EXPECT_TRUE(hasLineContaining(lines, "S-400"));
}

TEST_F(TradeBlotter, RowsUseTheirPatternsAndColumns)
{
    const auto doc = record(allOptions());
    ASSERT_TRUE(doc);
    const QStringList lines = doc->textLines(1);
    // A sale: units and amount in parentheses; the price has a separator, the
    // amount none.
    EXPECT_TRUE(hasLineContaining(lines,
        "03/15/2026 Baker, Carl 222-22-2222 S-200 Fidelity Income Sell 316071109 FCNTX "
        "(12.5000) $12,345.60 ($12345.60)"))
        << lines.join("\n").toStdString();
    // A buy with zero units prints 0.0000 without parentheses.
    EXPECT_TRUE(hasLineContaining(lines,
        "12/31/2026 Adams, Ann 111-11-1111 S-100 Vanguard GROWTH "
        "Buy 922908108 VFIAX 0.0000 $1.00 $0.00"));
    // Columns at their stops: the date at 0.5 in, Units ending at 8.8 in.
    const TextOp* date = doc->findText(1, "03/15/2026");
    ASSERT_NE(date, nullptr);
    EXPECT_NEAR(date->x, 0.5, 1e-6);
    const TextOp* units = doc->findText(1, "(12.5000)");
    ASSERT_NE(units, nullptr);
    EXPECT_NEAR(units->right(), 8.8, 1e-3);
    // The variable life company is fitted to 1.05 in, the annuity's to 0.8 in.
    const TextOp* vann = findAnywhere(*doc, "Vann Life");
    const TextOp* vlife = findAnywhere(*doc, "VLife Life");
    ASSERT_NE(vann, nullptr);
    ASSERT_NE(vlife, nullptr) << doc->texts(1).join(" | ").toStdString();
    EXPECT_LE(vann->width, 0.8 + 1e-6);
    EXPECT_LE(vlife->width, 1.05 + 1e-6);
    // The wider variable life column keeps more characters of the same kind of company name.
    EXPECT_GT(vlife->text.size(), vann->text.size());
}

// Control characters stored in a name print as spaces: the row keeps its
// columns (the SSN under SSN, the amount at its stop).
TEST_F(TradeBlotter, ControlCharactersInANameDoNotMoveTheRow)
{
    database.reset();
    // Client 5's name holds CR, LF and a form feed; each prints as one space, which gives "Line
    // Break X" with two spaces.
    writeClients({{4, 0, "Tab\tName", "444-44-4444"}, {5, 0, "Line\r\nBreak\fX", "555-55-5555"}});
    writeStocks({{4, 0, 1, "S-400", "Tab Co", "Growth", "Mary Jones", "999", "TW"},
        {5, 0, 1, "S-500", "Break Co", "Growth", "Mary Jones", "998", "BR"}});
    writeDeposits({{4, 0, 1, QDate(2026, 6, 1), 1.0, 1.0, 1.0},
        {5, 0, 1, QDate(2026, 6, 2), 2.0, 1.0, 2.0}, {1, 0, 1, QDate(2026, 6, 3), 3.0, 1.0, 3.0}});
    TradeBlotterOptions o = allOptions();
    // All client names are selected so the two new clients are reported alongside client 1.
    o.SelectedClients = allClientNames(db());
    const auto doc = record(o);
    ASSERT_TRUE(doc);
    // Client 1's SSN gives the column position that the rows with control characters must keep.
    const TextOp* normal = doc->findText(1, "111-11-1111");
    ASSERT_NE(normal, nullptr);
    const struct {
        const char* name;
        const char* ssn;
        const char* amount;
    } rows[] = {{"Tab Name", "444-44-4444", "$1.00"}, {"Line  Break X", "555-55-5555", "$2.00"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const TextOp* name = doc->findText(1, QString::fromLatin1(r.name));
        const TextOp* ssn = doc->findText(1, QString::fromLatin1(r.ssn));
        ASSERT_NE(name, nullptr) << doc->texts(1).join(" | ").toStdString();
        ASSERT_NE(ssn, nullptr);
        // The name column starts at 1.25 in.
        EXPECT_NEAR(name->x, 1.25, 1e-6);
        EXPECT_NEAR(ssn->x, normal->x, 1e-6);
        EXPECT_NEAR(ssn->y, name->y, 1e-6);
        // The last column, right-justified at the last stop, on the same line.
        bool amountInPlace = false;
        // The amount must be on the name's line with its right edge at 10.2 in; a control
        // character that opened a new column or line would move it.
        for (const PageOp& op : doc->page(1).ops)
            if (const TextOp* a = std::get_if<TextOp>(&op); a && a->y == name->y
                && a->text == QString::fromLatin1(r.amount) && std::abs(a->right() - 10.2) < 1e-3)
                amountInPlace = true;
        EXPECT_TRUE(amountInPlace) << doc->textLines(1).join("\n").toStdString();
    }
    // No printed text keeps a character below 0x20.
    for (const QString& t : doc->texts(1))
        for (QChar c : t)
            EXPECT_GE(c.unicode(), 0x20) << t.toStdString();
}

TEST_F(TradeBlotter, SectionsTitlesHeadingsAndStatusMessages)
{
    const auto doc = record(allOptions());
    ASSERT_TRUE(doc);
    const QStringList texts = doc->texts(1);
    for (const char* title : {"Stocks / Mutual Funds", "Variable Annuities", "Variable Life"}) {
        const TextOp* t = doc->findText(1, title);
        ASSERT_NE(t, nullptr) << title;
        EXPECT_NEAR(t->x, 0.5, 1e-6);
        // Section titles use the productHeader role of the compliance fonts.
        EXPECT_EQ(doc->font(t->font), FontRoles::compliance().font(RoleName::productHeader));
    }
    // Each section has its headings (the last one's on the next page, where
    // its rows are: on page 1 they would have no room for a row).
    EXPECT_EQ(allLines(*doc).filter("Number").size(), 3);
    // "Number" and "/Sell" occur once per section heading line, so three of each means every
    // section got its headings.
    EXPECT_EQ(allLines(*doc).filter("/Sell").size(), 3);
    EXPECT_GE(texts.count("Number"), 2);
    // One status message per section, in print order.
    EXPECT_EQ(status.info,
        QStringList(
            {"Processing Stock / Fund Information...", "Processing Variable Annuity Information...",
                "Processing Variable Life Information..."}));
    EXPECT_EQ(status.position, 0); // back to 0 after the last section
    EXPECT_EQ(status.max, 1); // the agent's two VLifeTx rows in range, less one
}

TEST_F(TradeBlotter, NoSectionsLeavesOnlyTheHeader)
{
    TradeBlotterOptions o = allOptions();
    // With all three sections off, only the header block is printed.
    o.chkStocks = o.chkvann = o.chkVLife = false;
    const auto doc = record(o);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pageCount(), 1);
    // The header lists the page number, title, generation date, agent, broker block and date range
    // in this order; the fixed generation date lets the list compare exactly.
    EXPECT_EQ(doc->texts(1),
        QStringList({"Page: 1", "Trade Blotter", "Report generated on: 01/15/2027",
            "Report generated for:", "Representative / # : Mary Jones / A17", "First Securities",
            "Date Range: 01/01/2026-12/31/2026", "Ann Lee", "1 Main St", "Columbus, OH 43004",
            "614-555-0100"}));
    // Without sections no rule lines are drawn.
    EXPECT_TRUE(doc->lines(1).empty());
}

TEST_F(TradeBlotter, HeaderFormsFollowTheBrokerAndAgent)
{
    struct Case {
        const char* name;
        QVariantList broker;
        QString agentNo;
        QStringList expected;
    };
    // An empty broker table or a broker without a name gives the short "Agent:" header; without an
    // agent number the label drops "/ #"; blank contact, city and phone are left out, which leaves
    // ", OH".
    const Case cases[] = {
        {"empty broker table", {}, "A17",
            {"Page: 1", "Trade Blotter", "Report generated on: 01/15/2027", "Agent: Mary Jones",
                "Date Range: 01/01/2026-12/31/2026"}},
        {"broker without a name", {"", "Ann Lee", "", "", "", "", "", ""}, "A17",
            {"Page: 1", "Trade Blotter", "Report generated on: 01/15/2027", "Agent: Mary Jones",
                "Date Range: 01/01/2026-12/31/2026"}},
        {"no agent number, no contact, blank phone",
            {"First Securities", "", "1 Main St", "Suite 9", "", "OH", "", " 555"}, "",
            {"Page: 1", "Trade Blotter", "Report generated on: 01/15/2027",
                "Report generated for:", "Representative: Mary Jones", "First Securities",
                "Date Range: 01/01/2026-12/31/2026", "1 Main St", "Suite 9", ", OH"}},
    };
    for (const Case& c : cases) {
        database.reset();
        // The case's broker row replaces the fixture's; an empty list leaves the table without
        // rows.
        writeBroker(c.broker);
        TradeBlotterOptions o = allOptions();
        o.agent.AgentNo = c.agentNo;
        o.chkStocks = o.chkvann = o.chkVLife = false;
        const auto doc = record(o);
        ASSERT_TRUE(doc) << c.name;
        EXPECT_EQ(doc->texts(1), c.expected)
            << c.name << ": " << doc->texts(1).join(" | ").toStdString();
    }
}

TEST_F(TradeBlotter, BrokerLinesStandRightJustifiedBesideTheAgent)
{
    TradeBlotterOptions o = allOptions();
    o.chkStocks = o.chkvann = o.chkVLife = false;
    const auto doc = record(o);
    ASSERT_TRUE(doc);
    const TextOp* agent = doc->findText(1, "Representative / # : Mary Jones / A17");
    const TextOp* broker = doc->findText(1, "First Securities");
    const TextOp* contact = doc->findText(1, "Ann Lee");
    const TextOp* range = doc->findText(1, "Date Range: 01/01/2026-12/31/2026");
    ASSERT_TRUE(agent && broker && contact && range);
    EXPECT_NEAR(agent->x, 0.5, 1e-6);
    // The broker name is right-justified to 10.25 in on the agent's line.
    EXPECT_NEAR(broker->right(), 10.25, 1e-3);
    EXPECT_NEAR(broker->y, agent->y, 1e-6);
    // The contact shares a line with the date range.
    EXPECT_NEAR(contact->y, range->y, 1e-6);
    EXPECT_EQ(doc->font(broker->font), FontRoles::compliance().font(RoleName::brokerinfo));
    EXPECT_EQ(doc->font(agent->font), FontRoles::compliance().font(RoleName::agentinfo));
}

// Names are fitted to their width; identifiers are never cut: they print in
// a smaller size of the row's font (down to 6 pt) where they do not fit their
// column, and run on only past that.
TEST_F(TradeBlotter, NamesAreCutIdentifiersNever)
{
    database.reset();
    // One long client name and three accounts of rising length exercise fitting and shrinking.
    writeClients({{5, 0, "Montgomery-Fitzgerald, Bartholomew", "555-55-5555"}});
    writeStocks({{5, 0, 1, "PMB-24872231", "Long Co", "Growth", "Mary Jones", "12345678X", "L"},
        {5, 0, 2, "S-500-1234567890", "Long Co", "Growth", "Mary Jones", "1", "L"},
        {5, 0, 3, "S-5", "Long Co", "Growth", "Mary Jones", "1", "L"}});
    writeDeposits({{5, 0, 1, QDate(2026, 6, 1), 1.0, 1.0, 1.0},
        {5, 0, 2, QDate(2026, 6, 2), 1.0, 1.0, 1.0}, {5, 0, 3, QDate(2026, 6, 3), 1.0, 1.0, 1.0}});
    TradeBlotterOptions o = allOptions();
    o.SelectedClients = {"Montgomery-Fitzgerald, Bartholomew"};
    const auto doc = record(o);
    ASSERT_TRUE(doc);
    const TextOp* name = doc->findTextContaining(1, "Montgomery");
    ASSERT_NE(name, nullptr);
    // The name is cut to fit its 1.0 in column.
    EXPECT_LE(name->width, 1.0 + 1e-6);
    EXPECT_LT(name->text.size(), QString("Montgomery-Fitzgerald, Bartholomew").size());
    EXPECT_NE(doc->findText(1, "06/01/2026"), nullptr); // the date is never cut

    // The row font size is the reference that each account's size is compared with.
    const double bodySize = FontRoles::compliance().font(RoleName::reportbody).size;
    struct Case {
        QString account;
        bool smaller; // printed below the row's size
        bool runsOn; // wider than its column even at 6 pt
    };
    // S-5 fits as is, PMB-24872231 fits only at a smaller size, and S-500-1234567890 still
    // overflows at 6 pt.
    for (const Case& c : {Case {"S-5", false, false}, Case {"PMB-24872231", true, false},
             Case {"S-500-1234567890", true, true}}) {
        const TextOp* account = doc->findText(1, c.account);
        ASSERT_NE(account, nullptr) << c.account.toStdString();
        const double size = doc->font(account->font).size;
        EXPECT_EQ(size < bodySize, c.smaller) << c.account.toStdString();
        EXPECT_GE(size, 6.0);
        EXPECT_EQ(account->right() > 3.8 - 0.015 + 1e-6, c.runsOn) << c.account.toStdString();
        // The row goes on in its own font.
        const TextOp* company = nullptr;
        // Finds the company text on the account's own line.
        for (const TextOp* t : textOps(*doc, 1))
            if (t->text == "Long Co" && std::abs(t->y - account->y) < 1e-6)
                company = t;
        ASSERT_NE(company, nullptr);
        EXPECT_EQ(doc->font(company->font).size, bodySize);
    }
    // The SSN and the CUSIP stand whole too.
    EXPECT_NE(doc->findText(1, "555-55-5555"), nullptr);
    EXPECT_NE(doc->findText(1, "12345678X"), nullptr);
}

// Two contracts that differ only in their last digit stay apart.
TEST_F(TradeBlotter, ContractNumbersStayWhole)
{
    database.reset();
    // Two annuity contracts of one client share company, fund and product type and differ only in
    // the last digit of their number.
    demo::writeTable(dirs.DataDir + "/Vann.DB",
        {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
            {"SequenceNo", FieldType::Short}, {"Number", FieldType::Alpha, 20},
            {"Company", FieldType::Alpha, 40}, {"AgentName", FieldType::Alpha, 30}},
        {{1, 0, 1, "VA4000001", "Pinecrest Life", "Mary Jones"},
            {1, 0, 2, "VA4000002", "Pinecrest Life", "Mary Jones"}});
    demo::writeTable(dirs.DataDir + "/VannSA.DB",
        {{"Number", FieldType::Alpha, 20}, {"ProductType", FieldType::Alpha, 25},
            {"CUSIP", FieldType::Alpha, 9}, {"FundCode", FieldType::Alpha, 10}},
        {{"VA4000001", "Growth", "C1", "F1"}, {"VA4000002", "Growth", "C1", "F1"}});
    demo::writeTable(dirs.DataDir + "/VannTx.DB",
        {{"Number", FieldType::Alpha, 20}, {"TxDate", FieldType::Date},
            {"Units", FieldType::Number}, {"UnitPrice", FieldType::Number},
            {"Amount", FieldType::Money}, {"CUSIP", FieldType::Alpha, 9},
            {"FundCode", FieldType::Alpha, 10}},
        {{"VA4000001", QDate(2026, 2, 2), 3.0, 10.0, 30.0, "C1", "F1"},
            {"VA4000002", QDate(2026, 2, 3), 1.0, 10.0, 10.0, "C1", "F1"}});
    TradeBlotterOptions o = allOptions();
    // Only the annuity section is printed.
    o.chkStocks = o.chkVLife = false;
    const auto doc = record(o);
    ASSERT_TRUE(doc);
    EXPECT_NE(doc->findText(1, "VA4000001"), nullptr);
    EXPECT_NE(doc->findText(1, "VA4000002"), nullptr);

    // The HTML edition writes them whole as well; its cells wrap.
    HtmlCanvas html("Trade Blotter");
    // blotterHtmlStyle supplies the wrapping and Arial rules that the checks below look for.
    html.setStyleSheet(blotterHtmlStyle());
    ReportContext ctx = context();
    html.beginReport();
    printHtmlEdition(html, ctx, o);
    html.endReport();
    EXPECT_TRUE(html.html().contains(">VA4000001<"));
    EXPECT_TRUE(html.html().contains(">VA4000002<"));
    EXPECT_TRUE(html.html().contains("overflow-wrap: anywhere"));
    EXPECT_TRUE(html.html().contains("font-family: Arial"));
}

// Whatever the number of rows, no page ends with headings and nothing under
// them, and a section without rows says so under its headings.
TEST_F(TradeBlotter, NoPageHoldsBareHeadings)
{
    TradeBlotterOptions o = allOptions();
    // Annuities are off, so stock rows (S-100) and the variable life row (VL-1) count as rows
    // under headings.
    o.chkvann = false;
    // Every count from 20 to 75 rows moves the page break past each position around the headings.
    for (int count = 20; count <= 75; ++count) {
        database.reset();
        QList<QVariantList> deposits;
        for (int i = 0; i < count; ++i)
            deposits.append({1, 0, 1, QDate(2026, 1, 1).addDays(i), 1.0, 1.0, double(i)});
        writeDeposits(deposits);
        const auto doc = record(o);
        ASSERT_TRUE(doc);
        for (int p = 1; p <= doc->pageCount(); ++p) {
            const TextOp* heading = doc->findText(p, "FundCode");
            if (!heading)
                continue;
            bool below = false;
            for (const TextOp* t : textOps(*doc, p))
                if (t->y > heading->y + 0.2
                    && (t->text == "S-100" || t->text == "VL-1"
                        || t->text == tradeblotter::EmptySection))
                    below = true;
            EXPECT_TRUE(below) << count << " rows, page " << p;
        }
    }
    // No rows at all: each section's headings carry the empty-section text.
    database.reset();
    // The only deposit is from 2020, and the start moves to 10 Feb 2026, so the stock and annuity
    // sections both print the empty-section text.
    writeDeposits({{1, 0, 1, QDate(2020, 1, 1), 1.0, 1.0, 1.0}});
    o.chkvann = true;
    o.chkVLife = false;
    o.dateStart = QDate(2026, 2, 10);
    const auto empty = record(o);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->textLines(1).count(tradeblotter::EmptySection), 2);
}

TEST_F(TradeBlotter, CancelEndsTheReportWithoutPages)
{
    // Setting the fixture's cancel flag makes record return no document.
    status.cancel = true;
    EXPECT_FALSE(record(allOptions()));
}

TEST_F(TradeBlotter, LongReportsRepeatPageNumberTitleAndHeadings)
{
    database.reset();
    QList<QVariantList> deposits;
    for (int i = 0; i < 200; ++i)
        deposits.append({1, 0, 1, QDate(2026, 1, 1).addDays(i), 1.0, 1.0, double(i)});
    writeDeposits(deposits);
    TradeBlotterOptions o = allOptions();
    // Only stocks are printed, so every row is S-100 and the pages break within one section.
    o.chkvann = o.chkVLife = false;
    const auto doc = record(o);
    ASSERT_TRUE(doc);
    ASSERT_GE(doc->pageCount(), 2);
    for (int p = 2; p <= doc->pageCount(); ++p) {
        EXPECT_NE(doc->findText(p, QString("Page: %1").arg(p)), nullptr);
        EXPECT_NE(doc->findText(p, "Trade Blotter"), nullptr);
        EXPECT_NE(doc->findText(p, "FundCode"), nullptr);
        // Continuation pages carry neither the section title nor the broker block.
        EXPECT_EQ(doc->findText(p, "Stocks / Mutual Funds"), nullptr);
        EXPECT_EQ(doc->findText(p, "First Securities"), nullptr);
    }
    int rows = 0;
    for (int p = 1; p <= doc->pageCount(); ++p)
        rows += doc->texts(p).count("S-100");
    // All 200 deposits print, none lost or repeated at the breaks.
    EXPECT_EQ(rows, 200);
}

// The section title with n lines left after it: headings with 11 or more;
// with 8 to 10 the headings would leave no room for a row, so the page breaks
// and the new page carries them; none with exactly 7; a new page with 6 or
// fewer.
TEST(BlotterFrame, SectionStartThresholds)
{
    struct Case {
        int linesLeft;
        bool headingsOnPage1;
        int pages;
    };
    for (const Case& c : {Case {12, true, 1}, Case {11, true, 1}, Case {10, false, 2},
             Case {8, false, 2}, Case {7, false, 1}, Case {6, false, 2}, Case {3, false, 2}}) {
        // A bare context with only the compliance fonts, so the thresholds do not depend on the
        // fixture.
        ReportContext ctx;
        ctx.fonts = FontRoles::compliance();
        PageCanvas canvas(PaperSize::Letter, Orientation::Landscape);
        canvas.beginReport();
        canvas.setMarginTop(0.5);
        canvas.setMarginBottom(0.5);
        // Font code 5 selects the productHeader role, the role of section titles.
        setReportFont(canvas, ctx, 5);
        // Two blank lines and the title's own line come first.
        while (canvas.linesLeft() > c.linesLeft + 3)
            canvas.newLine();
        // The page must stand at the case's line count plus three before the title prints.
        ASSERT_EQ(canvas.linesLeft(), c.linesLeft + 3);
        printSectionTitle(canvas, ctx, tradeBlotterBody(), "Variable Annuities", true);
        canvas.endReport();
        const PageDocument& doc = canvas.document();
        EXPECT_EQ(doc.findText(1, "FundCode") != nullptr, c.headingsOnPage1) << c.linesLeft;
        EXPECT_EQ(doc.pageCount(), c.pages) << c.linesLeft;
        if (c.pages == 2) {
            EXPECT_NE(doc.findText(2, "Page: 2"), nullptr);
            EXPECT_NE(doc.findText(2, "Trade Blotter"), nullptr);
            EXPECT_NE(doc.findText(2, "FundCode"), nullptr);
        }
    }
}

TEST(BlotterFrame, HtmlColoursAndFontCodes)
{
    // Colours become six upper-case hex digits in RGB order; an invalid QColor gives all zeros.
    EXPECT_EQ(htmlColorDigits(QColor(0, 0, 128)), "000080");
    EXPECT_EQ(htmlColorDigits(QColor(255, 0, 16)), "FF0010");
    EXPECT_EQ(htmlColorDigits(QColor()), "000000");
    ReportContext ctx;
    ctx.fonts = FontRoles::compliance();
    PageCanvas canvas;
    const QString roles[] = {RoleName::reportheader, RoleName::brokerinfo, RoleName::bodyheader,
        RoleName::reportbody, RoleName::agentinfo, RoleName::productHeader};
    // Codes 0 to 5 select the roles in the order of the list above.
    for (int code = 0; code < 6; ++code) {
        setReportFont(canvas, ctx, code);
        EXPECT_EQ(canvas.font(), ctx.fonts.font(roles[code])) << code;
    }
    // An unknown code keeps the font set by the last valid code.
    setReportFont(canvas, ctx, 6); // changes nothing
    EXPECT_EQ(canvas.font(), ctx.fonts.font(RoleName::productHeader));
}

TEST(BlotterFrame, DatesOfTheDateFields)
{
    // Month and day take one or two digits, the year four; ISO dates, month 13, 30 February,
    // two-digit years and empty text are all invalid.
    EXPECT_EQ(parseBlotterDate("01/31/2026"), QDate(2026, 1, 31));
    EXPECT_EQ(parseBlotterDate("2/3/2026"), QDate(2026, 2, 3));
    for (const char* bad : {"2026-01-31", "13/01/2026", "02/30/2026", "1/1/26", ""})
        EXPECT_FALSE(parseBlotterDate(bad).isValid()) << bad;
    // Output always pads month and day to two digits.
    EXPECT_EQ(blotterDateText(QDate(2026, 2, 3)), "02/03/2026");
}

// ---- the HTML edition ----

class TradeBlotterHtml : public BlotterFixture {
protected:
    // Renders the whole HTML edition into memory and returns it as one string.
    QString html(const TradeBlotterOptions& options)
    {
        ReportContext ctx = context();
        HtmlCanvas canvas(tradeblotter::Title);
        canvas.beginReport();
        printHtmlEdition(canvas, ctx, options);
        canvas.endReport();
        return canvas.html();
    }
};

TEST_F(TradeBlotterHtml, EscapesDatabaseTextAndColoursCells)
{
    const QString page = html(allOptions());
    EXPECT_TRUE(page.contains("A&amp;B &lt;Co&gt;")) << page.toStdString();
    EXPECT_FALSE(page.contains("A&B <Co>"));
    EXPECT_TRUE(page.contains("Odd &amp; Co"));
    EXPECT_TRUE(page.contains("<FONT COLOR=\"#000080\">")); // the title, navy
    EXPECT_TRUE(page.contains("<FONT COLOR=\"#FF0000\">")); // section titles, red
    EXPECT_TRUE(page.contains("Agent: Mary Jones / A17"));
    EXPECT_TRUE(page.contains("<HR>"));
    EXPECT_TRUE(page.contains("(12.5000)"));
    // Names are fitted to their HTML widths; identifiers (the CUSIP) are not.
    EXPECT_TRUE(page.contains(">922908108<"));
    // The beige cell colour is written into the page.
    EXPECT_TRUE(page.contains("beige"));
    EXPECT_FALSE(page.contains("Page:")); // no page numbers
    EXPECT_FALSE(page.contains("S-201"));
}

// Written as it goes, the edition is the same document byte for byte.
TEST_F(TradeBlotterHtml, StreamedEditionEqualsTheWholeDocument)
{
    const QString whole = html(allOptions());
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ReportContext ctx = context();
    HtmlCanvas canvas(tradeblotter::Title);
    // With an output device set, the canvas writes to the buffer as it goes; the result must equal
    // the in-memory edition encoded as UTF-8.
    canvas.setOutput(&buffer);
    canvas.beginReport();
    printHtmlEdition(canvas, ctx, allOptions());
    canvas.endReport();
    EXPECT_EQ(buffer.data(), whole.toUtf8());
}

// A TAB in a name opens no extra cell in the HTML edition either.
TEST_F(TradeBlotterHtml, ControlCharactersInANameOpenNoCell)
{
    database.reset();
    writeClients({{4, 0, "Tab\tName", "444-44-4444"}});
    writeStocks({{4, 0, 1, "S-400", "Tab Co", "Growth", "Mary Jones", "999", "TW"}});
    writeDeposits(
        {{4, 0, 1, QDate(2026, 6, 1), 1.0, 1.0, 1.0}, {1, 0, 1, QDate(2026, 6, 3), 3.0, 1.0, 3.0}});
    TradeBlotterOptions o = allOptions();
    o.SelectedClients = allClientNames(db());
    const QString page = html(o);
    QString tabRow, plainRow;
    // The two rows are found by their SSNs, one client row per line.
    for (const QString& line : page.split('\n')) {
        if (line.contains("444-44-4444"))
            tabRow = line;
        if (line.contains("111-11-1111"))
            plainRow = line;
    }
    ASSERT_FALSE(tabRow.isEmpty()) << page.toStdString();
    ASSERT_FALSE(plainRow.isEmpty());
    EXPECT_TRUE(tabRow.contains("Tab Name"));
    // The tab row has exactly as many cells as an ordinary row.
    EXPECT_EQ(tabRow.count("<td"), plainRow.count("<td"));
    EXPECT_FALSE(tabRow.contains('\t'));
}

TEST_F(TradeBlotterHtml, ShortHeaderSaysRepresentative)
{
    struct Case {
        QString agentNo;
        QString expected;
    };
    for (const Case& c :
        {Case {"A17", "Representative / #: Mary Jones"}, Case {"", "Representative: Mary Jones"}}) {
        database.reset();
        // An empty broker table gives the short header that the cases check.
        writeBroker({});
        TradeBlotterOptions o = allOptions();
        o.agent.AgentNo = c.agentNo;
        const QString page = html(o);
        // The label stands alone in its element, and the agent number is not printed after it.
        EXPECT_TRUE(page.contains(">" + c.expected + "<")) << page.toStdString();
        // The HTML date range puts spaces around the dash, unlike the printed header.
        EXPECT_TRUE(page.contains("Date Range: 01/01/2026 - 12/31/2026"));
        EXPECT_FALSE(page.contains("A17<"));
    }
}

TEST_F(TradeBlotterHtml, DocumentIsCleanForTidy)
{
    const QString page = html(allOptions());
    QString messages;
    // The checker's messages are collected so that any "discarding" warning fails the test.
    expectValidHtml(page, root.filePath("private/report.html"), &messages);
    EXPECT_FALSE(messages.contains("discarding")) << messages.toStdString();
}

} // namespace
