/*
 * Tests the first-page furniture of the reports, drawn onto a PageCanvas and inspected through its
 * recorded text ops, lines, fonts and positions in inches. These are the report header with its
 * client block, the broker and agent columns, the disclaimer with the date, and the page-break
 * rule. Shared helpers build a sample client, broker and agent, and a context with a fixed date
 * and two disclaimer lines. Line heights are checked as 1.2 × point size / 72 inches. A fixture
 * writes small Paradox tables into a temporary directory so that the loaders can be tested against
 * a real ClientDatabase.
 */
#include "output/Furniture.h"
#include "output/PageCanvas.h"

#include "data/ClientDatabase.h"
#include "data/DatabaseError.h"
#include "data/demo/FixtureWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

ClientInfo sampleClient()
{
    ClientInfo c;
    c.FirstName = "John";
    c.MI = "Q";
    c.LastName = "Smith";
    c.Address1 = "12 Elm Street";
    c.Address2 = "Apt 4";
    c.City = "Springfield";
    c.State = "IL";
    c.ZipCode = "62701";
    c.PlusFour = "1234";
    c.AgentName = "Mary Jones";
    return c;
}

BrokerInfo sampleBroker()
{
    return {"First Securities", "Ann Lee", "1 Main St", "Suite 9", "Columbus", "OH", "43004",
        "614-555-0100"};
}

AgentInfo sampleAgent()
{
    return {"Mary Jones", "A17", "614-555-0199"};
}

ReportContext context()
{
    ReportContext ctx;
    ctx.today = QDate(2026, 12, 25);
    ctx.DisclaimerLines = {"Values are not guaranteed.", "See your statement."};
    return ctx;
}

// The horizontal midpoint of a text op; centred text has this midpoint at its stop.
double centre(const TextOp* t)
{
    return t->x + t->width / 2;
}

// On failure it lists every text on the page to help diagnosis, and returns null, so callers
// ASSERT on the result before using it.
const TextOp* find(const PageCanvas& c, const QString& text, int page = 1)
{
    const TextOp* t = c.document().findText(page, text);
    EXPECT_NE(t, nullptr) << text.toStdString() << " not on page " << page << ": "
                          << c.document().texts(page).join(" | ").toStdString();
    return t;
}

TEST(Furniture, ClientNameComposition)
{
    struct Case {
        const char *first, *mi, *last, *expected;
    };
    // A middle initial gets a period, and an empty part drops out with no extra space.
    for (const Case& c :
        {Case {"John", "Q", "Smith", "John Q. Smith"}, Case {"John", "", "Smith", "John Smith"},
            Case {"", "Q", "Smith", "Q. Smith"}, Case {"", "", "Smith", "Smith"}}) {
        ClientInfo info;
        info.FirstName = c.first;
        info.MI = c.mi;
        info.LastName = c.last;
        EXPECT_EQ(clientDisplayName(info), c.expected);
    }
}

TEST(Furniture, TitleCentredOnThePageForEveryVariant)
{
    struct Case {
        FurnitureVariant variant;
        QString title;
        double centre;
    };
    // Portrait variants centre at 4.0 inches, and the landscape ones (Portfolio Performance and
    // Tax Qualification) centre at 5.5.
    const Case cases[] = {
        {furniture::YearToDate(), "Year to Date Report", 4.0},
        {furniture::AssetAllocation(), "Asset Allocation", 4.0},
        {furniture::CombinedAssetAllocation(), "Combined Asset Allocation", 4.0},
        {furniture::PortfolioPerformance(), "Portfolio  Performance", 5.5},
        {furniture::VariableAnnuityUpdate(), "Variable Annuity Update", 4.0},
        {furniture::VariableLifeUpdate(), "Variable Life Update", 4.0},
        {furniture::TaxQualification(), "Tax Qualification Report", 5.5},
    };
    const ReportContext ctx = context();
    for (const Case& c : cases) {
        // The canvas orientation follows the variant, so the expected centre is measured on the
        // right page width.
        PageCanvas canvas(PaperSize::Letter,
            c.variant.landscape ? Orientation::Landscape : Orientation::Portrait);
        printReportHeader(canvas, ctx, c.variant, sampleClient());
        const TextOp* title = find(canvas, c.title);
        ASSERT_TRUE(title);
        EXPECT_NEAR(centre(title), c.centre, 0.005) << c.title.toStdString();
        // The title uses the ReportTitle role, and the client name beneath it is 10 pt and centred
        // the same way.
        EXPECT_EQ(canvas.document().font(title->font), ctx.fonts.font(RoleName::ReportTitle));
        const TextOp* name = find(canvas, "John Q. Smith");
        ASSERT_TRUE(name);
        EXPECT_NEAR(centre(name), c.centre, 0.005);
        EXPECT_EQ(canvas.document().font(name->font).size, 10);
    }
}

TEST(Furniture, ClientBlockLinesPerVariant)
{
    struct Case {
        FurnitureVariant variant;
        QStringList lines; // the centred lines after the title, in order
    };
    // Year to Date drops Address2 and the +4, Variable Annuity Update adds Address2, and Asset
    // Allocation also adds the ZIP+4.
    const Case cases[] = {
        {furniture::YearToDate(),
            {"Mutual Funds", "John Q. Smith", "12 Elm Street", "Springfield, IL 62701"}},
        {furniture::VariableAnnuityUpdate(),
            {"John Q. Smith", "12 Elm Street", "Apt 4", "Springfield, IL 62701"}},
        {furniture::AssetAllocation(),
            {"John Q. Smith", "12 Elm Street", "Apt 4", "Springfield, IL 62701-1234"}},
    };
    for (const Case& c : cases) {
        PageCanvas canvas;
        // Only the Year to Date case passes a family, which prints as the first line under the
        // title.
        const QString family = c.lines.first() == "Mutual Funds" ? "Mutual Funds" : QString();
        printReportHeader(canvas, context(), c.variant, sampleClient(), family);
        QStringList printed = canvas.document().textLines(1);
        printed.removeFirst(); // the title
        EXPECT_EQ(printed, c.lines);
        // Consecutive lines, one line height apart.
        const TextOp* first = find(canvas, c.lines.first());
        const TextOp* last = find(canvas, c.lines.last());
        ASSERT_TRUE(first && last);
        // For 4 lines at 10 pt the first and last lines are 3 × 1.2 × 10 / 72 = 0.5 inch apart.
        EXPECT_NEAR(last->y - first->y, (c.lines.size() - 1) * 1.2 * 10 / 72, 1e-6);
        // The header leaves the canvas on the city line, so what the caller prints next controls
        // the spacing below it.
        EXPECT_NEAR(canvas.yPos(), last->y, 1e-9); // no newLine after the city line
    }
}

TEST(Furniture, AssetAllocationRuleAndDependents)
{
    PageCanvas canvas;
    // Dependents are listed straight after the client's own name, before the address.
    printReportHeader(canvas, context(), furniture::CombinedAssetAllocation(), sampleClient(), {},
        {"Amy Smith", "Bob Smith"});
    const TextOp* title = find(canvas, "Combined Asset Allocation");
    ASSERT_TRUE(title);
    const auto lines = canvas.document().lines(1);
    // The combined variant draws one rule across 0.5 to 7.5 inches, 0.02 inch below the title's y.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].x1, 0.5);
    EXPECT_DOUBLE_EQ(lines[0].x2, 7.5);
    EXPECT_NEAR(lines[0].y1, title->y + 0.02, 1e-9);
    QStringList printed = canvas.document().textLines(1);
    EXPECT_EQ(printed.mid(1, 3), QStringList({"John Q. Smith", "Amy Smith", "Bob Smith"}));
}

// The agent column is right-aligned at a stop set by the variant, and the broker column starts at
// 0.5 inch on the same line.
TEST(Furniture, BrokerAndAgentColumnsAtTheirStops)
{
    struct Case {
        FurnitureVariant variant;
        double agentStop;
    };
    const ReportContext ctx = context();
    for (const Case& c :
        {Case {furniture::YearToDate(), 7.5}, Case {furniture::VariableAnnuityUpdate(), 7.5},
            Case {furniture::PortfolioPerformance(), 10.0},
            Case {furniture::TaxQualification(), 10.25}}) {
        PageCanvas canvas(PaperSize::Letter,
            c.variant.landscape ? Orientation::Landscape : Orientation::Portrait);
        printBrokerInfo(canvas, ctx, c.variant, sampleBroker(), sampleAgent());
        const TextOp* heading = find(canvas, "Agent / Representative");
        const TextOp* broker = find(canvas, "First Securities");
        const TextOp* agent = find(canvas, "Mary Jones");
        const TextOp* phone = find(canvas, "614-555-0199");
        ASSERT_TRUE(heading && broker && agent && phone);
        EXPECT_NEAR(heading->right(), c.agentStop, 1e-6);
        EXPECT_NEAR(agent->right(), c.agentStop, 1e-6);
        EXPECT_NEAR(phone->right(), c.agentStop, 1e-6);
        EXPECT_NEAR(broker->x, 0.5, 1e-6);
        EXPECT_DOUBLE_EQ(agent->y, broker->y);
        // Broker and agent text take their fonts from their own roles, which can differ in colour
        // by variant.
        EXPECT_EQ(
            canvas.document().font(broker->font), ctx.fonts.font(RoleName::brokerInformation));
        EXPECT_EQ(canvas.document().font(agent->font), ctx.fonts.font(RoleName::AgentInformation));
        EXPECT_NEAR(find(canvas, "614-555-0100")->x, 0.5, 1e-6);
    }
}

// textLines joins ops on the same line with a space, so "First Securities Mary Jones" is the
// broker and agent side by side.
TEST(Furniture, BrokerBlockLinesPerVariant)
{
    BrokerInfo noContact = sampleBroker();
    noContact.Contact.clear();
    BrokerInfo noCity = sampleBroker();
    noCity.City.clear();
    AgentInfo noPhone = sampleAgent();
    noPhone.Phone1.clear();
    struct Case {
        FurnitureVariant variant;
        BrokerInfo broker;
        AgentInfo agent;
        QStringList lines;
    };
    // Portfolio Performance omits Address2 and puts a comma after the city, while Asset Allocation
    // keeps Address2 and prints no comma.
    const Case cases[] = {
        {furniture::PortfolioPerformance(), sampleBroker(), sampleAgent(),
            {"Agent / Representative", "First Securities Mary Jones", "Ann Lee 614-555-0199",
                "1 Main St", "Columbus, OH 43004", "614-555-0100"}},
        {furniture::AssetAllocation(), sampleBroker(), sampleAgent(),
            {"Agent / Representative", "First Securities Mary Jones", "Ann Lee 614-555-0199",
                "1 Main St", "Suite 9", "Columbus OH 43004", "614-555-0100"}},
        // An empty contact takes the address up beside the agent's phone.
        {furniture::YearToDate(), noContact, sampleAgent(),
            {"Agent / Representative", "First Securities Mary Jones", "1 Main St 614-555-0199",
                "Suite 9", "Columbus OH 43004", "614-555-0100"}},
        // Updates skip a broker city line without a city, keeping its line feed.
        {furniture::VariableAnnuityUpdate(), noCity, noPhone,
            {"Agent / Representative", "First Securities Mary Jones", "Ann Lee", "1 Main St",
                "614-555-0100"}},
    };
    for (const Case& c : cases) {
        PageCanvas canvas;
        printBrokerInfo(canvas, context(), c.variant, c.broker, c.agent);
        EXPECT_EQ(canvas.document().textLines(1), c.lines) << c.variant.title.toStdString();
    }
    // The city line skipped by the updates still leaves its empty line.
    PageCanvas canvas;
    printBrokerInfo(canvas, context(), furniture::VariableAnnuityUpdate(), noCity, noPhone);
    const double lh = 1.2 * 9 / 72;
    EXPECT_NEAR(find(canvas, "614-555-0100")->y - find(canvas, "1 Main St")->y, 2 * lh, 1e-6);
}

TEST(Furniture, DisclaimerAtTheFootWithTodaysDate)
{
    struct Case {
        FurnitureVariant variant;
        QStringList lines;
    };
    // The cases cover two disclaimer lines, none and one, in both portrait and landscape variants.
    for (const Case& c : {Case {furniture::YearToDate(), {"Values are not guaranteed.", "See."}},
             Case {furniture::AssetAllocation(), {}},
             Case {furniture::PortfolioPerformance(), {"One line."}}}) {
        ReportContext ctx = context();
        ctx.DisclaimerLines = c.lines;
        PageCanvas canvas(PaperSize::Letter,
            c.variant.landscape ? Orientation::Landscape : Orientation::Portrait);
        // A fixed bottom margin makes linesLeft, and so the expected reserve, the same in every
        // case.
        canvas.setMarginBottom(0.5);
        canvas.setFont("Arial", 8); // the push counts lines in the font before the block
        canvas.printLine("\tbody");
        printDisclaimer(canvas, ctx, c.variant);
        const TextOp* date = find(canvas, "12/25/2026");
        ASSERT_TRUE(date);
        // The date is centred at the variant's disclaimerStop, in 8 pt and not bold.
        EXPECT_NEAR(centre(date), c.variant.disclaimerStop, 0.005);
        EXPECT_EQ(canvas.document().font(date->font).size, 8);
        EXPECT_FALSE(canvas.document().font(date->font).bold);
        // The block ends with k lines left: pushed to the foot, the reserve kept free.
        EXPECT_EQ(canvas.linesLeft(), c.variant.disclaimerReserve);
        EXPECT_EQ(canvas.document().textLines(1).last(), "12/25/2026");
        if (!c.lines.isEmpty()) {
            const TextOp* first = find(canvas, c.lines.first());
            // The date follows the last disclaimer line, so with two lines it is 2 × 1.2 × 8 / 72
            // ≈ 0.333 inch below the first.
            EXPECT_NEAR(date->y - first->y, c.lines.size() * 1.2 * 8 / 72, 1e-6);
        }
    }
}

// A block of 100 lines can't be pushed to the foot, so it starts at the current y and stays on
// page 1.
TEST(Furniture, DisclaimerLongerThanThePagePrintsWhereItIs)
{
    ReportContext ctx = context();
    ctx.DisclaimerLines.clear();
    for (int i = 0; i < 100; ++i)
        ctx.DisclaimerLines << QStringLiteral("Line %1").arg(i);
    PageCanvas canvas;
    canvas.printLine("\tbody");
    const double start = canvas.yPos();
    printDisclaimer(canvas, ctx, furniture::VariableAnnuityUpdate());
    EXPECT_NEAR(find(canvas, "Line 0")->y, start, 1e-9);
    EXPECT_EQ(canvas.currentPage(), 1); // newLine never breaks a page
}

// Counts nextPageNumber calls; the other status operations do nothing.
struct PageCounter : ReportStatus {
    void setProgressMin(qint64) override { }
    void setProgressMax(qint64) override { }
    void setProgress(qint64) override { }
    void addProgress(qint64) override { }
    void showPageNumber(int) override { }
    void nextPageNumber() override { ++pages; }
    void setStatusInfo(const QString&) override { }
    void startAnimation() override { }
    void stopAnimation() override { }
    void hideProgress() override { }
    bool cancelRequested() const override { return false; }
    int pages = 0;
};

// Moves down until exactly `left` lines are left.
void fillTo(PageCanvas& canvas, int left)
{
    while (canvas.linesLeft() > left)
        canvas.newLine();
    ASSERT_EQ(canvas.linesLeft(), left);
}

TEST(Furniture, PageBreakRule)
{
    struct Case {
        const char* name;
        PageBreakRule rule;
        int extraLines;
        int keeps; // lines left that still fit
        bool disclaimerOnOldPage;
        int pageNumbers;
    };
    // keeps is the smallest number of lines left that does not break; one line fewer does.
    // Combined adds its extraLines (3) to the lines it needs.
    const Case cases[] = {
        {"portfolio", pagebreak::PortfolioPerformance(), 0, 9, true, 0},
        {"combined", pagebreak::CombinedAssetAllocation(), 3, 2 + 2 + 3, true, 0},
        {"blotter", pagebreak::blotter(true), 0, 7, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageCounter status;
        ReportContext ctx = context();
        ctx.status = &status;
        int reprints = 0;
        // The reprint callback puts column headings on the new page, and is counted to prove it
        // runs once per break.
        auto reprint = [&](ReportCanvas& page) {
            ++reprints;
            page.print("\tColumn headings");
        };
        PageCanvas canvas;
        fillTo(canvas, c.keeps);
        EXPECT_FALSE(
            checkForNewPage(canvas, ctx, furniture::YearToDate(), c.rule, c.extraLines, reprint));
        canvas.newLine();
        EXPECT_TRUE(
            checkForNewPage(canvas, ctx, furniture::YearToDate(), c.rule, c.extraLines, reprint));
        EXPECT_EQ(canvas.currentPage(), 2);
        EXPECT_EQ(reprints, 1);
        EXPECT_EQ(status.pages, c.pageNumbers);
        // Portfolio and combined print the disclaimer, with its date, on the old page and don't
        // advance the page number; blotter does the reverse.
        EXPECT_EQ(canvas.document().findText(1, "12/25/2026") != nullptr, c.disclaimerOnOldPage);
        EXPECT_TRUE(canvas.document().findText(2, "Column headings"));
    }
}

TEST(Furniture, ShortDisclaimerIsNotPushed)
{
    PageCanvas canvas;
    canvas.printLine("\tbody");
    const double start = canvas.yPos();
    // With the last argument false the block is not pushed, and its first line lands two 10 pt
    // lines below the body: 2 × 1.2 × 10 / 72 ≈ 0.333 inch.
    printDisclaimer(canvas, context(), furniture::CombinedAssetAllocation(), false);
    EXPECT_NEAR(find(canvas, "Values are not guaranteed.")->y - start, 2 * 1.2 * 10 / 72, 1e-6);
}

// The loaders read the rows from Paradox tables written by our own writer.
class FurnitureDatabase : public ::testing::Test {
protected:
    // ClientDatabase is given data, system (also used as the shared directory) and private folders
    // inside the temporary root.
    void SetUp() override
    {
        using paradox::FieldType;
        root.reset(new QTemporaryDir);
        QDir(root->path()).mkpath("data");
        QDir(root->path()).mkpath("system");
        QDir(root->path()).mkpath("private");
        auto a = [](const char* n, int size) {
            return paradox::FieldInfo {n, FieldType::Alpha, size};
        };
        // Client 7 has dependents 0 and 1; the dependent's MI is null, and the table has no
        // Address2 column.
        demo::writeTable(root->filePath("data/LClient.DB"),
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short}, a("FirstName", 20),
                a("MI", 1), a("LastName", 25), a("Address1", 40), a("City", 25), a("State", 2),
                a("ZipCode", 5), a("AgentName", 30)},
            {{7, 0, "John", "Q", "Smith", "12 Elm Street", "Springfield", "IL", "62701",
                 "Mary Jones"},
                {7, 1, "Amy", QVariant(), "Smith", "12 Elm Street", "Springfield", "IL", "62701",
                    "Mary Jones"}});
        // Brokers are stored out of name order, so the loader is shown to take the first row, not
        // the first name alphabetically.
        demo::writeTable(root->filePath("system/BROKERS.DB"),
            {a("Name", 40), a("Contact", 30), a("Address1", 40), a("City", 25), a("State", 2),
                a("ZipCode", 10), a("Phone1", 14)},
            {{"Zeta Securities", "Ann Lee", "1 Main St", "Columbus", "OH", "43004", "614-555-0100"},
                {"Alpha Brokers", "Bo", "2 Side St", "Dayton", "OH", "45402", "937-555-0100"}});
        // "Mary Jonesy" sits next to "Mary Jones" to show that the agent is matched by the whole
        // name.
        demo::writeTable(root->filePath("data/ComAgent.DB"),
            {a("Name", 30), a("Phone1", 12), a("AgentNo", 15)},
            {{"Mary Jones", "614-555-0199", "A17"}, {"Mary Jonesy", "1", "X"}});
        Directories dirs;
        dirs.DataDir = root->filePath("data");
        dirs.SystemDir = root->filePath("system");
        dirs.SharedDir = root->filePath("system");
        dirs.PrivateDir = root->filePath("private");
        db = std::make_unique<ClientDatabase>(dirs);
    }
    // root is declared before db, so the database is destroyed before the directory that holds its
    // files.
    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<ClientDatabase> db;
};

TEST_F(FurnitureDatabase, LoadsClientBrokerAndAgent)
{
    // The dependent's null MI gives a name with no initial.
    const ClientInfo client = loadClient(*db, 7, 1);
    EXPECT_EQ(clientDisplayName(client), "Amy Smith");
    EXPECT_EQ(client.Address2, QString()); // a column the table lacks
    const BrokerInfo broker = loadBroker(*db);
    EXPECT_EQ(broker.Name, "Zeta Securities"); // the first row, not the first by name
    EXPECT_EQ(broker.Contact, "Ann Lee");
    const AgentInfo agent = loadAgent(*db, client.AgentName);
    EXPECT_EQ(agent.Phone1, "614-555-0199");
    EXPECT_EQ(agent.AgentNo, "A17");
    // An unknown name and a name containing quotes both find no agent and give an empty AgentInfo.
    EXPECT_EQ(loadAgent(*db, "Nobody").Name, QString());
    EXPECT_EQ(loadAgent(*db, "x' OR '1'='1").Name, QString());
    // A client ID with no row throws DatabaseError rather than returning an empty client.
    EXPECT_THROW(loadClient(*db, 8, 0), DatabaseError);
}

// Draws a whole first page from loaded data: header lines first, broker and agent beside each
// other, and the date last.
TEST_F(FurnitureDatabase, FirstPageFurnitureFromTheDatabase)
{
    const ClientInfo client = loadClient(*db, 7, 0);
    ReportContext ctx = context();
    ctx.database = db.get();
    PageCanvas canvas;
    const FurnitureVariant v = furniture::VariableAnnuityUpdate();
    printReportHeader(canvas, ctx, v, client);
    printBrokerInfo(canvas, ctx, v, loadBroker(*db), loadAgent(*db, client.AgentName));
    printDisclaimer(canvas, ctx, v);
    const QStringList lines = canvas.document().textLines(1);
    EXPECT_EQ(lines.mid(0, 4),
        QStringList({"Variable Annuity Update", "John Q. Smith", "12 Elm Street",
            "Springfield, IL 62701"}));
    EXPECT_TRUE(lines.contains("Zeta Securities Mary Jones"));
    EXPECT_EQ(lines.last(), "12/25/2026");
}

} // namespace
