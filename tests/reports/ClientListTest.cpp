/*
 * Tests the client list query builder, the list-editing rules and the client list and insurance
 * reports, all rendered from the shipped definition files. buildClientQuery turns sort fields, a
 * direction flag and stored condition strings into SQL with named parameters, and throws
 * ClientListError for any condition it cannot parse. The fixtures write small client and policy
 * tables, print through printClientList or printInsuranceReport onto a PageCanvas, and read the
 * text back page by page. The last test builds a demo database and checks that every shipped
 * definition renders from it.
 */
#include "AssetReportsFixture.h"

#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "output/definitions/ReportDefinition.h"
#include "reports/client-list/ClientListReport.h"
#include "reports/insurance/InsuranceReport.h"
#include "support/TestPaths.h"

using clientlist::buildClientQuery;

namespace {

rdef::ReportProject shippedProject(const QString& file)
{
    // Loading from the source tree means the tests exercise the same definition files that the
    // demo set is checked to carry unchanged.
    return rdef::loadReportProject(sourceDir() + "/src/output/definitions/" + file);
}

} // namespace

TEST(ClientListQuery, BuildsTheLinesWithBoundValues)
{
    const struct {
        QStringList sort;
        bool desc;
        QStringList where;
        QString sql;
        QList<QPair<QString, QString>> params;
    } cases[] = {
        {{}, false, {}, "SELECT * FROM LCLIENT ", {}},
        {{"LastName", "FirstName"}, true, {},
            "SELECT * FROM LCLIENT \nORDER BY \nLastName\n, \nFirstName\n DESC", {}},
        {{"State"}, false, {"City = \"Boston\"", "City = \"Boston\""},
            "SELECT * FROM LCLIENT \nWHERE \nCity = :P1\n AND \nCity = :P2\nORDER BY \nState\n ASC",
            {{"P1", "Boston"}, {"P2", "Boston"}}},
        // An empty value compares with the empty text, which a blank field is.
        {{}, false, {"ZipCode = \"\""},
            "SELECT * FROM LCLIENT \nWHERE \n(ZipCode IS NULL OR ZipCode = :P1)", {{"P1", ""}}},
        {{}, false, {"LastName > \"O\"Connor\"", "AgentNo < \"\"\""},
            "SELECT * FROM LCLIENT \nWHERE \nLastName > :P1\n AND \nAgentNo < :P2",
            {{"P1", "O\"Connor"}, {"P2", "\""}}},
    };
    // Each parsed condition becomes :P1, :P2 and so on in order, and duplicates keep their own
    // parameter. The direction word follows only the last sort field. An empty value also matches
    // NULL. The outer quotes delimit the value, so an inner quote such as O"Connor survives into
    // the parameter.
    for (const auto& c : cases) {
        const clientlist::ClientQuery q = buildClientQuery(c.sort, c.desc, c.where);
        EXPECT_EQ(q.sql, c.sql);
        EXPECT_EQ(q.params, c.params) << c.sql.toStdString();
    }
}

TEST(ClientListQuery, AStoredConditionThatDoesNotParseIsReportedNotRun)
{
    const QStringList bad[] = {{"City = Boston"}, {"SSN = \"1\""}, {"City LIKE \"B%\""},
        {"City = \"Boston\" OR 1=1"}, {"City=\"Boston\""}, {"city = \"Boston\""}, {""}};
    // The rejected forms are an unquoted value, a disallowed field, an unknown operator, trailing
    // text, missing spaces, the wrong case of a field name and an empty string.
    for (const QStringList& where : bad) {
        try {
            buildClientQuery({}, false, where);
            ADD_FAILURE() << "ran " << where.join("").toStdString();
        } catch (const clientlist::ClientListError& e) {
            // The message must quote the rejected condition in double quotes, so a user can see
            // which stored line failed.
            EXPECT_TRUE(e.message().contains(u'"' + where.first() + u'"'))
                << e.message().toStdString();
        }
    }
    // The field refused as a condition is also refused as a sort field.
    EXPECT_THROW(buildClientQuery({"SSN"}, false, {}), clientlist::ClientListError);
}

TEST(ClientListChoicesTest, ListRules)
{
    ClientListChoices c;
    // addSort refuses a field that is already listed and returns false; addCondition keeps
    // duplicates and writes the value between quotes unchanged.
    EXPECT_TRUE(c.addSort("LastName"));
    EXPECT_FALSE(c.addSort("LastName"));
    EXPECT_TRUE(c.addSort("FirstName"));
    EXPECT_EQ(c.sortStrings, QStringList({"LastName", "FirstName"}));
    c.addCondition("City", "Equals", "Boston");
    c.addCondition("City", "Equals", "Boston");
    c.addCondition("ZipCode", "Greater Than", "");
    c.addCondition("LastName", "Less Than", "O\"Brien");
    EXPECT_EQ(c.whereStrings,
        QStringList({"City = \"Boston\"", "City = \"Boston\"", "ZipCode > \"\"",
            "LastName < \"O\"Brien\""}));
    // Out-of-range indexes 7 and -1 change nothing. Removing index 0 takes four conditions down to
    // three and leaves only FirstName to sort on.
    c.removeCondition(7);
    c.removeCondition(0);
    c.removeSort(-1);
    c.removeSort(0);
    EXPECT_EQ(c.whereStrings.size(), 3);
    EXPECT_EQ(c.sortStrings, QStringList({"FirstName"}));
}

// Client Lists over a small agency: sorting, conditions and the tag filter
// on the real query path.
class ClientListReport : public AssetReportsFixture {
protected:
    void SetUp() override
    {
        AssetReportsFixture::SetUp();
        // The tags "A,B", "", "b" and "A,C", Baker's empty city and the quote in O"Hara each feed
        // one of the cases below.
        write(DemoTable::LClient,
            {client(1, 0, "Adams, Ann", "Ann", "Adams", "Boston", "A,B"),
                client(2, 0, "Adams, Zed", "Zed", "Adams", "Salem", ""),
                client(3, 0, "Baker, Carl", "Carl", "Baker", "", "b"),
                client(4, 0, "O\"Hara, Dee", "Dee", "O\"Hara", "Boston", "A,C")});
        db();
    }
    static QVariantMap client(int id, int dep, const QString& search, const QString& first,
        const QString& last, const QString& city, const QString& tag)
    {
        return {{"ClientID", id}, {"DependentID", dep}, {"SearchName", search},
            {"FirstName", first}, {"LastName", last}, {"City", city}, {"Tag", tag}, {"State", "MA"},
            {"ZipCode", "02110"}, {"AgentNo", "AG7"}};
    }
    // The SearchNames the simple list prints, in order.
    QStringList listed(const ClientListOptions& o)
    {
        const rdef::ReportProject p = shippedProject("CReport.rav");
        PageCanvas page;
        page.beginReport();
        printClientList(page, ctx, p.report("ClientList"), o);
        page.endReport();
        QStringList names;
        // Only client rows contain both ", " and AG7, the agent every fixture client carries; the
        // first two space-separated words of such a line are the SearchName.
        for (int n = 1; n <= page.document().pageCount(); ++n)
            for (const QString& line : page.document().textLines(n))
                if (line.contains(", ") && line.contains("AG7"))
                    names << line.section(u' ', 0, 1);
        return names;
    }
};

TEST_F(ClientListReport, SortConditionsAndTags)
{
    const struct {
        QStringList sort;
        bool desc;
        QStringList where;
        QString include, exclude;
        QStringList names;
    } cases[] = {
        // The direction word governs the last field only.
        {{"LastName", "FirstName"}, true, {}, {}, {},
            {"Adams, Zed", "Adams, Ann", "Baker, Carl", "O Hara,"}},
        {{"ClientID"}, true, {}, {}, {}, {"O Hara,", "Baker, Carl", "Adams, Zed", "Adams, Ann"}},
        {{"ClientID"}, false, {"City = \"Boston\""}, {}, {}, {"Adams, Ann", "O Hara,"}},
        {{"ClientID"}, false, {"City = \"\""}, {}, {}, {"Baker, Carl"}},
        {{"ClientID"}, false, {"LastName = \"O\"Hara\""}, {}, {}, {"O Hara,"}},
        // An empty Tag is dropped by any include and kept by an exclude alone.
        {{"ClientID"}, false, {}, "a", {}, {"Adams, Ann", "O Hara,"}},
        {{"ClientID"}, false, {}, {}, "B", {"Adams, Zed", "O Hara,"}},
        {{"ClientID"}, false, {}, "A", "C", {"Adams, Ann"}},
    };
    // Tag matching ignores case. Include "a" keeps the A,B and A,C clients but not "b". Exclude
    // "B" drops both A,B and b and keeps the empty tag. Include A with exclude C leaves only A,B.
    for (const auto& c : cases) {
        ClientListOptions o;
        o.sortStrings = c.sort;
        o.descending = c.desc;
        o.whereStrings = c.where;
        o.include = c.include;
        o.exclude = c.exclude;
        QStringList got = listed(o);
        // Quotes in printed names become spaces, and the table's short "O Hara," entries expand to
        // the full name, so both lists compare in the same form.
        for (QString& n : got)
            n.replace(u'"', u' ');
        QStringList want = c.names;
        for (QString& n : want)
            if (n.startsWith("O Hara"))
                n = "O Hara, Dee";
        EXPECT_EQ(got, want) << c.where.join(" ").toStdString() << " " << c.include.toStdString();
    }
}

TEST_F(ClientListReport, ProgressCountsEveryRowStepped)
{
    struct Status : ReportStatus {
        // The -9 starting values show whether the report ever set the progress range.
        qint64 min = -9, max = -9, added = 0;
        QString info;
        void setProgressMin(qint64 v) override { min = v; }
        void setProgressMax(qint64 v) override { max = v; }
        void setProgress(qint64) override { }
        void addProgress(qint64 n) override { added += n; }
        void showPageNumber(int) override { }
        void nextPageNumber() override { }
        void setStatusInfo(const QString& t) override { info = t; }
        void startAnimation() override { }
        void stopAnimation() override { }
        void hideProgress() override { }
        bool cancelRequested() const override { return false; }
    } status;
    // ctx keeps a plain pointer to this local object, so it is cleared at the end of the test
    // before the object goes away.
    ctx.status = &status;
    ClientListOptions o;
    o.include = "A";
    EXPECT_EQ(listed(o).size(), 2);
    EXPECT_EQ(status.min, 0);
    // With four fixture rows the range runs from 0 to 3, although only two rows pass the tag
    // filter.
    EXPECT_EQ(status.max, 3);
    EXPECT_EQ(status.info, "Please Wait...");
    EXPECT_EQ(status.added, 4); // each of the 4 rows stepped once, filtered or not
    ctx.status = nullptr;
}

// Insurance Reports over a small agency: figures checked by hand.
class InsuranceReport : public AssetReportsFixture {
protected:
    QStringList lines(InsuranceForm form, std::optional<ClientKey> client)
    {
        const rdef::ReportProject p = shippedProject("insurrpt.rav");
        InsuranceOptions o;
        o.client = client;
        o.form = form;
        PageCanvas page;
        page.beginReport();
        db();
        printInsuranceReport(page, ctx, p.report(insurance::definitionName(form)), o);
        page.endReport();
        QStringList out;
        for (int n = 1; n <= page.document().pageCount(); ++n)
            out << page.document().textLines(n);
        return out;
    }
};

TEST_F(InsuranceReport, PolicyListAndValues)
{
    // Client 1-0 owns the first two policies; POL-OTHER is written with other arguments and must
    // not appear on that client's list.
    write(DemoTable::Policy,
        {holding(1, "POL-0000000001", 1500.25,
             {{"AnnualPremium", 1200.5}, {"PlanName", "Term 20"}, {"Owner", "Ann Adams"},
                 {"Beneficiary", "Bob"}}),
            holding(2, "POL-2", 0, {{"AnnualPremium", 99.5}}),
            holding(3, "POL-OTHER", 5, {{"AnnualPremium", 1.0}}, 0, 2)});
    ctx.today = QDate(2026, 3, 15);
    const QStringList list = lines(InsuranceForm::PolicyList, ClientKey {1, 0});
    EXPECT_TRUE(list.contains("Policy List")) << list.join("|").toStdString();
    EXPECT_TRUE(list.contains("Northgate Securities"));
    EXPECT_TRUE(list.contains("Ann Adams Client ID: 1-0"));
    EXPECT_TRUE(list.contains("Agent: Mary Jones   555-0199 Printed 03/15/2026"))
        << list.join("|").toStdString();
    EXPECT_TRUE(list.contains("POL-0000000001 Acme Funds Term 20 Ann Adams $1,200.50"));
    EXPECT_TRUE(list.contains("Beneficiary: Bob Growth Fund"));
    EXPECT_TRUE(list.contains("POL-2 Acme Funds $99.50"));
    // The premium total traces as 1,200.50 + 99.50 = 1,300.00 over the client's two policies.
    EXPECT_TRUE(list.contains("Policies: 2 Total annual premium: $1,300.00"));
    EXPECT_FALSE(list.join(" ").contains("POL-OTHER"));
    const QStringList values = lines(InsuranceForm::ProjectedValues, ClientKey {1, 0});
    EXPECT_TRUE(values.contains("POL-0000000001 Acme Funds $1,200.50 $1,500.25 03/01/2026"));
    // The value total is 1,500.25 + 0 from the two policies; the premium total is the same
    // 1,300.00 as on the list.
    EXPECT_TRUE(values.contains("Policies: 2 $1,300.00 $1,500.25"));
}

TEST_F(InsuranceReport, NoPoliciesNoAgentAndNoClient)
{
    ctx.today = QDate(2026, 3, 15);
    // With the agent table holding only a different name, no agent row joins to the client and the
    // Agent line is left out.
    write(DemoTable::ComAgent, {{{"Name", "Someone Else"}}});
    const QStringList list = lines(InsuranceForm::PolicyList, ClientKey {1, 0});
    EXPECT_TRUE(list.contains("Policies: 0 Total annual premium: $0.00"));
    EXPECT_FALSE(list.join(" ").contains("Agent:"));
    // Without a client the report still prints its fixed headings, a zero total and the page
    // number, and nothing else.
    const QStringList none = lines(InsuranceForm::PolicyList, std::nullopt);
    // No client: no name, no key, no agent, no policies.
    EXPECT_EQ(none,
        QStringList({"Policy List", "Northgate Securities", "Printed 03/15/2026",
            "Policy Number Company Plan Owner Annual Premium",
            "Policies: 0 Total annual premium: $0.00", "Page 1"}));
}

TEST_F(InsuranceReport, TwoAgentsOfTheSameNameGiveTwoRows)
{
    write(DemoTable::ComAgent,
        {{{"Name", "Mary Jones"}, {"Phone1", "1"}}, {{"Name", "Mary Jones"}, {"Phone1", "2"}}});
    db();
    const InsuranceConnections c(*database, ClientKey {1, 0});
    DataConnection* agents = c.connections().value("TULMWAConnection");
    ASSERT_NE(agents, nullptr);
    int rows = 0;
    // first() and next() return false once past the last row, so the loop counts each joined agent
    // row; two rows show duplicate names are not merged.
    for (bool on = agents->first(); on; on = agents->next())
        ++rows;
    EXPECT_EQ(rows, 2);
}

// Each shipped definition renders from the demo data.
TEST(ShippedDefinitionsOnDemoData, EveryDefinitionRenders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    demo::makeDemoDatabase(dir.path(), 12, 1, {}, QDate(2026, 3, 15));
    // The demo set carries the shipped files, unchanged.
    for (const char* file : {"insurrpt.rav", "CReport.rav"}) {
        QFile shipped(sourceDir() + "/src/output/definitions/" + file);
        QFile demo(dir.filePath(file));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly) && demo.open(QIODevice::ReadOnly));
        EXPECT_EQ(shipped.readAll(), demo.readAll()) << file;
    }
    const Directories dirs = makeAgencyDirs(dir);
    ClientDatabase database(dirs);
    ReportContext ctx;
    ctx.database = &database;
    ctx.today = QDate(2026, 3, 15);
    // The first policy holder by ClientID is used so the insurance forms have a client with at
    // least one policy.
    Query q(database, "SELECT ClientID, DependentID FROM Policy ORDER BY ClientID LIMIT 1");
    q.exec();
    ASSERT_TRUE(q.next());
    const ClientKey holder {int(q.integer(0)), int(q.integer(1))};
    const rdef::ReportProject ins = shippedProject("insurrpt.rav");
    for (const InsuranceForm form : {InsuranceForm::PolicyList, InsuranceForm::ProjectedValues}) {
        PageCanvas page;
        page.beginReport();
        printInsuranceReport(
            page, ctx, ins.report(insurance::definitionName(form)), {holder, form});
        page.endReport();
        EXPECT_GE(page.document().pageCount(), 1);
        EXPECT_NE(page.document().findTextContaining(1, "Policies: "), nullptr);
    }
    Query n(database, "SELECT COUNT(*) FROM LClient");
    n.exec();
    ASSERT_TRUE(n.next());
    const rdef::ReportProject cl = shippedProject("CReport.rav");
    for (const ClientListStyle style : {ClientListStyle::Simple, ClientListStyle::Quadrant}) {
        PageCanvas page;
        page.beginReport();
        ClientListOptions o;
        o.style = style;
        printClientList(page, ctx, cl.report(clientlist::definitionName(style)), o);
        page.endReport();
        const PageDocument& doc = page.document();
        const TextOp* total
            = doc.findText(doc.pageCount(), QStringLiteral("Clients listed: %1").arg(n.integer(0)));
        EXPECT_NE(total, nullptr) << clientlist::definitionName(style).toStdString();
        if (style == ClientListStyle::Quadrant) { // four to a page
            // (n + 3) / 4 rounds up: for example, 10 clients give 13 / 4 = 3 pages at four to a
            // page.
            EXPECT_EQ(doc.pageCount(), int((n.integer(0) + 3) / 4));
        }
    }
}
