/*
 * Tests the check receipts and disbursement blotter's report functions directly. SetUp writes an
 * Annuity table with one Mary Jones holding, an empty Policy table and nine check rows into
 * pcrd.db, with FileType telling the sections apart. The rows are placed at the range ends, with
 * an upper-case agent and with another agent's contract. recordChecks runs
 * checks::printTransactions on a landscape recording, and checkNumbers reads back the check
 * numbers in page order. The tests compare them, along with positions, fonts, headings and pages,
 * for selection, sort order, empty sections, page breaks, cancellation and the HTML edition.
 */
#include "BlotterFixture.h"
#include "support/HtmlValidity.h"

#include "compliance/ChecksReport.h"
#include "compliance/ComplianceFrame.h"
#include "output/HtmlCanvas.h"

#include <QProcess>

namespace {

class Checks : public BlotterFixture {
protected:
    void SetUp() override
    {
        BlotterFixture::SetUp();
        // Annuity.DB and Policy.DB share one layout; Policy stays empty so its section prints "No
        // Items Found".
        const std::vector<paradox::FieldInfo> holding
            = {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                {"SequenceNo", FieldType::Short}, {"Number", FieldType::Alpha, 20},
                {"Company", FieldType::Alpha, 40}, {"AgentName", FieldType::Alpha, 30}};
        demo::writeTable(
            dirs.DataDir + "/Annuity.DB", holding, {{1, 0, 1, "AN-1", "Annuity Co", "Mary Jones"}});
        demo::writeTable(dirs.DataDir + "/Policy.DB", holding, {});
        // C-1001, received in 2025 but sent on January 1, 2026, is listed, while C-1005, received
        // in 2026 but sent in 2027, is not, so the range applies to DateSent.
        writeChecks({
            // ClientID, DependentID, SequenceNo, Number, CheckNo, SentTo, SendMethod,
            // Amount, CommissionAmt, DateRecv, DateSent, FileType
            {1, 0, 1, "S-100", "C-1001", "Zeta Fund", "Wire", 1234.5, 12.5, QDate(2025, 12, 30),
                QDate(2026, 1, 1), 3}, // sent on the first day
            {2, 0, 1, "S-200", "C-1002", "Alpha Fund", "Mail", -50.0, 0.0, QDate(2026, 3, 1),
                QDate(2026, 3, 2), 3},
            {2, 0, 2, "S-201", "C-1003", "Other", "Mail", 1.0, 0.0, QDate(2026, 4, 1),
                QDate(2026, 4, 2), 3}, // agent in upper case
            {1, 0, 1, "S-100", "C-1004", "Mid Co", "Wire", 7.0, 0.0, QDate(2026, 12, 20),
                QDate(2026, 12, 31), 3}, // sent on the last day
            {1, 0, 1, "S-100", "C-1005", "Late", "Wire", 8.0, 0.0, QDate(2026, 12, 28),
                QDate(2027, 1, 1), 3}, // after the range
            {3, 0, 1, "S-300", "C-1006", "Beta", "Courier", 9.0, 0.0, QDate(2026, 5, 31),
                QDate(2026, 6, 1), 3},
            {1, 0, 1, "VA-1", "C-2001", "Insurer", "Wire", 100.0, 5.0, QDate(2026, 2, 1),
                QDate(2026, 2, 2), 4},
            {2, 0, 1, "VA-2", "C-2002", "Insurer", "Wire", 100.0, 5.0, QDate(2026, 2, 1),
                QDate(2026, 2, 2), 4}, // Tom Reed's contract
            {1, 0, 1, "AN-1", "C-3001", "Annuity Co", "Wire", 10.0, 1.0, QDate(2026, 2, 1),
                QDate(2026, 2, 2), 2},
        });
    }

    // Rewrites pcrd.db with just these rows, in the field order noted in SetUp.
    void writeChecks(const QList<QVariantList>& rows)
    {
        demo::writeTable(dirs.DataDir + "/pcrd.db",
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Long},
                {"SequenceNo", FieldType::Long}, {"Number", FieldType::Alpha, 20},
                {"CheckNo", FieldType::Alpha, 10}, {"SentTo", FieldType::Alpha, 40},
                {"SendMethod", FieldType::Alpha, 20}, {"Amount", FieldType::Money},
                {"CommissionAmt", FieldType::Money}, {"DateRecv", FieldType::Date},
                {"DateSent", FieldType::Date}, {"FileType", FieldType::Long}},
            rows);
    }

    static ChecksOptions checkOptions()
    {
        ChecksOptions o;
        o.agent = {"Mary Jones", "A17", ""};
        o.dateStart = QDate(2026, 1, 1);
        o.dateEnd = QDate(2026, 12, 31);
        o.SelectedClients = {"Adams, Ann", "Baker, Carl", "A&B <Co>"};
        // Every company in the demo data, so by default no check is dropped for its company.
        o.SelectedCompanies = {"Vanguard", "Fidelity", "Odd & Co", "Vann Life Insurance Company",
            "Other Co", "Annuity Co"};
        return o;
    }

    std::optional<PageDocument> recordChecks(const ChecksOptions& options)
    {
        ReportContext ctx = context();
        ReportRecording rec;
        rec.orientation = Orientation::Landscape;
        return ReportSystem::record(
            [&](ReportCanvas& canvas) { checks::printTransactions(canvas, ctx, options); }, rec);
    }

    // The check numbers in page order.
    static QStringList checkNumbers(const PageDocument& doc)
    {
        // Only texts starting with "C-" count, so headings and other cells are skipped.
        QStringList numbers;
        for (int p = 1; p <= doc.pageCount(); ++p)
            for (const QString& t : doc.texts(p))
                if (t.startsWith("C-"))
                    numbers << t;
        return numbers;
    }
};

TEST_F(Checks, SelectionIncludesBothEndsOfTheRange)
{
    struct Case {
        const char* name;
        QStringList clients, companies;
        QString agent;
        QStringList numbers; // in date-received order, every section
    };
    const QStringList all = checkOptions().SelectedCompanies;
    // Within a section checks follow date received; C-1001 (12/30/2025), C-1002 (3/1), C-1006
    // (5/31) and C-1004 (12/20) come first, then C-2001 and C-3001 from the following sections.
    const Case cases[] = {
        // January 1 and December 31 are listed; S-201's agent differs in
        // case; VA-2 belongs to another agent.
        {"all", checkOptions().SelectedClients, all, "Mary Jones",
            {"C-1001", "C-1002", "C-1006", "C-1004", "C-2001", "C-3001"}},
        {"companies ignore case", checkOptions().SelectedClients, {"VANGUARD"}, "Mary Jones",
            {"C-1001", "C-1004"}},
        {"selected client, company not selected", {"a&b <co>"}, {"Vanguard"}, "Mary Jones", {}},
        {"agent compares exactly", checkOptions().SelectedClients, all, "MARY JONES", {"C-1003"}},
    };
    for (const Case& c : cases) {
        // Each case overrides clients, companies and agent; dates and section flags stay at the
        // defaults.
        ChecksOptions o = checkOptions();
        o.SelectedClients = c.clients;
        o.SelectedCompanies = c.companies;
        o.agent.Name = c.agent;
        const auto doc = recordChecks(o);
        ASSERT_TRUE(doc) << c.name;
        EXPECT_EQ(checkNumbers(*doc), c.numbers) << c.name;
    }
}

TEST_F(Checks, SortOrders)
{
    struct Case {
        CheckSort sort;
        QStringList numbers;
    };
    // Sorting by SentTo orders Alpha Fund, Beta, Mid Co, Zeta Fund, so it gives C-1002, C-1006,
    // C-1004, C-1001.
    for (const Case& c : {Case {CheckSort::DateReceived, {"C-1001", "C-1002", "C-1006", "C-1004"}},
             Case {CheckSort::DateSent, {"C-1001", "C-1002", "C-1006", "C-1004"}},
             Case {CheckSort::SentTo, {"C-1002", "C-1006", "C-1004", "C-1001"}}}) {
        ChecksOptions o = checkOptions();
        // Only the stocks section stays on, so the sort is seen without the other sections'
        // checks.
        o.chkVann = o.chkVLife = o.chkAnnuities = o.chkPolicies = false;
        o.sort = c.sort;
        const auto doc = recordChecks(o);
        ASSERT_TRUE(doc);
        EXPECT_EQ(checkNumbers(*doc), c.numbers) << int(c.sort);
    }
}

TEST_F(Checks, RowsAreBoxedCellsWithTheirTexts)
{
    const auto doc = recordChecks(checkOptions());
    ASSERT_TRUE(doc);
    const QStringList lines = doc->textLines(1);
    const QString all = lines.join("\n");
    EXPECT_TRUE(all.contains(
        "12/30/2025 Adams, Ann S-100 $1234.50  Zeta Fund 01/01/2026 C-1001 Wire $12.50"))
        << all.toStdString();
    // A negative amount keeps its minus sign.
    EXPECT_TRUE(all.contains("03/01/2026 Baker, Carl S-200 -$50.00  Alpha Fund 03/02/2026"));
    // The amount ends one blank inside its right-justified box at 5.0 in.
    const TextOp* amount = doc->findText(1, "$1234.50 ");
    ASSERT_NE(amount, nullptr);
    EXPECT_NEAR(amount->right(), 5.0, 1e-3);
    const TextOp* date = doc->findText(1, "12/30/2025");
    ASSERT_NE(date, nullptr);
    // The date box spans 0.5 to 1.5 in, so a centred date has its midpoint at 1.0.
    EXPECT_NEAR(date->x + date->width / 2, 1.0, 1e-3); // centred in 0.5 .. 1.5
    // Both heading lines, and the header's broker block ending at 10.0 in.
    EXPECT_TRUE(all.contains(
        "Date check Customer Account # Dollar Check sent Date check Check # How Commision"));
    EXPECT_TRUE(all.contains("received Amount to sent out sent Amount"));
    const TextOp* broker = doc->findText(1, "First Securities");
    ASSERT_NE(broker, nullptr);
    EXPECT_NEAR(broker->right(), 10.0, 1e-3);
}

TEST_F(Checks, EmptySectionsSayNoItemsFoundInItalics)
{
    const auto doc = recordChecks(checkOptions());
    ASSERT_TRUE(doc);
    const QStringList texts = doc->texts(1);
    const int policies = texts.indexOf("Policies");
    const int vlife = texts.indexOf("Variable Life");
    ASSERT_GE(policies, 0);
    ASSERT_GE(vlife, 0);
    // Only Variable Life and Policies have no matching checks in the demo data.
    EXPECT_EQ(texts.count("No Items Found"), 2); // variable life and policies
    const TextOp* none = doc->findText(1, "No Items Found");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(doc->font(none->font).italic);
    // The message starts at the left margin, 0.5 in.
    EXPECT_NEAR(none->x, 0.5, 1e-6);
}

// The check blotter breaks below 6 lines (the others below 7), with the
// page number, the section name and " (continued)", and both heading lines.
TEST_F(Checks, PageBreakThresholdAndContinuedTitle)
{
    for (int left : {6, 5}) {
        ReportContext ctx = context();
        status.pageAdvances = 0;
        PageCanvas canvas(PaperSize::Letter, Orientation::Landscape);
        canvas.beginReport();
        canvas.setMarginTop(0.5);
        canvas.setMarginBottom(0.5);
        setReportFont(canvas, ctx, 3);
        while (canvas.linesLeft() > left)
            canvas.newLine();
        ASSERT_EQ(canvas.linesLeft(), left);
        checks::checkForNewPage(canvas, ctx, "Variable Life", Qt::yellow);
        canvas.endReport();
        const PageDocument& doc = canvas.document();
        EXPECT_EQ(doc.pageCount(), left == 6 ? 1 : 2) << left;
        EXPECT_EQ(status.pageAdvances, left == 6 ? 0 : 1);
        if (doc.pageCount() == 2) {
            const QStringList lines = doc.textLines(2);
            ASSERT_GE(lines.size(), 4);
            EXPECT_EQ(lines[0], "Page: 2");
            EXPECT_EQ(lines[1], "Variable Life (continued)");
            EXPECT_TRUE(lines[2].startsWith("Date check Customer"));
            EXPECT_TRUE(lines[3].startsWith("received"));
            EXPECT_EQ(doc.findText(2, "Check Receipts and Disbursements"), nullptr);
        }
    }
}

TEST_F(Checks, LongSectionsContinueOnNewPages)
{
    database.reset();
    QList<QVariantList> rows;
    // 90 checks received from January 1 to March 31, 2026 and each sent a day later, all inside
    // the range.
    for (int i = 0; i < 90; ++i)
        rows.append({1, 0, 1, "S-100", QString("C-%1").arg(5000 + i), "Fund", "Wire", 1.0, 0.0,
            QDate(2026, 1, 1).addDays(i), QDate(2026, 1, 2).addDays(i), 3});
    writeChecks(rows);
    ChecksOptions o = checkOptions();
    o.chkVann = o.chkVLife = o.chkAnnuities = o.chkPolicies = false;
    const auto doc = recordChecks(o);
    ASSERT_TRUE(doc);
    ASSERT_GE(doc->pageCount(), 2);
    EXPECT_EQ(checkNumbers(*doc).size(), 90);
    // Each page after the first starts the stocks section again with its continued title.
    for (int p = 2; p <= doc->pageCount(); ++p)
        EXPECT_NE(doc->findText(p, "Stocks / Mutual Funds (continued)"), nullptr) << p;
}

// Every section, the annuities too, ends the report when Cancel is pressed.
TEST_F(Checks, CancelIsHonouredInEverySection)
{
    // With only annuities enabled, cancellation must still end the report; clearing it shows the
    // same options produce a document.
    status.cancel = true;
    ChecksOptions o = checkOptions();
    o.chkStocks = o.chkVann = o.chkVLife = o.chkPolicies = false;
    EXPECT_FALSE(recordChecks(o));
    status.cancel = false;
    EXPECT_TRUE(recordChecks(o));
}

TEST_F(Checks, HtmlEditionHasItsOwnHeadingsAndIsCleanForTidy)
{
    ReportContext ctx = context();
    HtmlCanvas canvas(checks::Title);
    canvas.beginReport();
    checks::printHtmlEdition(canvas, ctx, checkOptions());
    canvas.endReport();
    const QString page = canvas.html();
    // The HTML edition has its own heading texts, matched as printed, and escapes the client name.
    for (const char* text : {"Date check receiced", "Commission Amt.", "No Items Found",
             ">-$50.00 <", ">C-1001<", "A&amp;B &lt;Co&gt;"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
    // C-1003 stays out because its agent differs in case.
    EXPECT_FALSE(page.contains("C-1003"));
    EXPECT_EQ(status.info.last(), checks::StatusText);
    expectValidHtml(page, root.filePath("private/report.html"));
}

} // namespace
