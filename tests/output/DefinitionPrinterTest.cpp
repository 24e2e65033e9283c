/*
 * Tests the report-definition interpreter. parseReportProject turns JSON text into a
 * ReportProject, and executeDefinition lays out one report's bands on a PageCanvas, reading rows
 * from named DataConnections. The tests then inspect the resulting PageDocument page by page for
 * text, positions, fonts and lines. The fixture supplies two in-memory connections, "Pol" with
 * three policy rows and "Cli" with one client row, plus a ReportContext; a test may replace or add
 * connections before calling run(). Definition and binding errors are thrown as DefinitionError,
 * with a message that starts with the file, line, and report, band and item path. Loading refuses
 * anything but a regular file of at most 4 MiB.
 */
#include "output/definitions/DefinitionPrinter.h"
#include "output/PageCanvas.h"
#include "output/ReportContext.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace rdef;

namespace {

// Rows held in memory: the interpreter tested without a database.
class RowsConnection : public DataConnection {
public:
    // The cursor starts at -1, before the first row, so every read gives an empty value until
    // first() or next() is called. A field is addressed by its position in the field list.
    RowsConnection(QStringList fields, QList<QVariantList> rows)
        : fields_(std::move(fields))
        , rows_(std::move(rows))
    {
    }
    QStringList fieldNames() const override { return fields_; }
    bool first() override
    {
        at_ = 0;
        return onRow();
    }
    bool next() override
    {
        // From the initial -1, next() lands on row 0, so a caller may start with next() as well as
        // with first().
        ++at_;
        return onRow();
    }
    bool onRow() const override { return at_ >= 0 && at_ < rows_.size(); }
    // Both a missing row and a value whose string form is empty count as empty, which covers a
    // null QVariant and an invalid QDate.
    bool isEmpty(int f) const override { return !onRow() || rows_[at_][f].toString().isEmpty(); }
    QString text(int f) const override { return onRow() ? rows_[at_][f].toString() : QString(); }
    double number(int f) const override { return onRow() ? rows_[at_][f].toDouble() : 0; }
    QDate date(int f) const override { return onRow() ? rows_[at_][f].toDate() : QDate(); }

private:
    QStringList fields_;
    QList<QVariantList> rows_;
    qsizetype at_ = -1;
};

// A project holding one definition with these bands.
QByteArray project(const QString& bands, const QString& extra = {})
{
    // %1 receives extra report keys, which must start with a comma; %2 receives the band list.
    // Every margin is 1 in.
    return QStringLiteral(R"({"format": "merivane report definitions 1", "reports": [
        {"name": "R", "margins": [1, 1, 1, 1]%1, "bands": [%2]}]})")
        .arg(extra, bands)
        .toUtf8();
}

class DefinitionPrinterTest : public ::testing::Test {
protected:
    // The project and canvas are kept in members so the returned document reference stays valid
    // until the next run(), which replaces the canvas.
    const PageDocument& run(const QByteArray& json)
    {
        p = parseReportProject(json, QStringLiteral("test.rav"));
        canvas = std::make_unique<PageCanvas>();
        canvas->beginReport();
        executeDefinition(*canvas, p.report(QStringLiteral("R")), connections, ctx);
        canvas->endReport();
        return canvas->document();
    }
    // The message of the DefinitionError a run or parse throws.
    QString error(const QByteArray& json)
    {
        try {
            run(json);
        } catch (const DefinitionError& e) {
            return e.message();
        }
        // An empty string means nothing was thrown; exceptions of other types pass through.
        return {};
    }

    // Row P-2 has a tab in Company, a negative premium and an invalid date; row P-3 has a null
    // premium. The tests use these for control-character handling, negative formats and empty
    // fields.
    RowsConnection policies {{"Number", "Company", "Premium", "AsOf", "State"},
        {{"P-1", "Acme", 1234.5, QDate(2026, 2, 3), "MA"},
            {"P-2", "Bolt\tCo", -20.0, QDate(), "MA"},
            {"P-3", "Crest", QVariant(), QDate(2025, 12, 31), "RI"}}};
    RowsConnection client {{"FirstName", "LastName"}, {{"Ann", "Adams"}}};
    // Connections map a name to a pointer that is not owned, so each RowsConnection must outlive
    // the run that reads it.
    Connections connections {{"Pol", &policies}, {"Cli", &client}};
    ReportContext ctx;
    ReportProject p;
    std::unique_ptr<PageCanvas> canvas;
};

} // namespace

TEST_F(DefinitionPrinterTest, BandsPrintInOrderWithFormattedFieldsAndPageNumbers)
{
    ctx.today = QDate(2026, 3, 15);
    const PageDocument& doc = run(project(R"J(
        {"band": "pageHeader", "height": 0.5, "items": [
            {"text": "{Cli.FirstName} {Cli.LastName}, {today:m/d/yyyy}", "x": 1, "y": 0.2},
            {"text": "Page {page}", "x": 6.5, "width": 1, "align": "right", "y": 0.2}]},
        {"band": "columnHeader", "height": 0.25, "items": [{"text": "Number", "x": 1, "y": 0.2},
            {"line": [1, 0.24, 7.5, 0.24]}]},
        {"band": "detail", "connection": "Pol", "height": 0.25, "items": [
            {"field": "Number", "x": 1, "y": 0.2},
            {"field": "Company", "x": 2, "y": 0.2},
            {"field": "Premium", "format": "\"$\"#,##0.00;(\"$\"#,##0.00)", "x": 4, "width": 1.5, "align": "right", "y": 0.2},
            {"field": "AsOf", "format": "mm/dd/yyyy", "x": 6, "y": 0.2}]},
        {"band": "summary", "height": 0.3, "items": [
            {"text": "{count} policies, {sum(Pol.Premium):#,##0.00}", "x": 1, "y": 0.2},
            {"box": [1, 0, 2, 0.3]}]})J"));
    ASSERT_EQ(doc.pageCount(), 1);
    // textLines joins items on one baseline with spaces. The tab in "Bolt\tCo" prints as a space,
    // the null premium and the invalid date print nothing, and -20 takes the second format section
    // in parentheses. The summary total is 1234.5 - 20 = 1,214.50.
    EXPECT_EQ(doc.textLines(1),
        QStringList({"Ann Adams, 3/15/2026 Page 1", "Number", "P-1 Acme $1,234.50 02/03/2026",
            "P-2 Bolt Co ($20.00)", "P-3 Crest 12/31/2025", "3 policies, 1,214.50"}));
    // Bands stack from the top margin; y is the baseline within the band.
    const TextOp* header = doc.findText(1, "Number");
    ASSERT_NE(header, nullptr);
    EXPECT_DOUBLE_EQ(header->x, 1.0);
    // Top margin 1 plus page header 0.5 puts the column header at 1.5, and its 0.2 baseline gives
    // 1.7.
    EXPECT_DOUBLE_EQ(header->y, 1.0 + 0.5 + 0.2);
    const TextOp* third = doc.findText(1, "P-3");
    ASSERT_NE(third, nullptr);
    // Detail rows start at 1.75 (1 + 0.5 + 0.25). P-3 is the third row, 2 × 0.25 further down, at
    // baseline 0.2.
    EXPECT_DOUBLE_EQ(third->y, 1.75 + 2 * 0.25 + 0.2);
    const TextOp* amount = doc.findText(1, "$1,234.50");
    ASSERT_NE(amount, nullptr);
    // The item spans 1.5 in from x = 4 and is right-aligned, so its text ends at 5.5.
    EXPECT_NEAR(amount->right(), 5.5, 1e-9);
    // The column header's line and the box's four sides.
    EXPECT_EQ(doc.lines(1).size(), 5u);
}

TEST_F(DefinitionPrinterTest, PageBreaksKeepTheFooterAndRepeatTheColumnHeader)
{
    // 11 in paper, 1 in margins, 0.5 header, 0.5 footer: 8 in of body holds
    // one repeated column header (0.5) and 5 detail rows of 1.5 in.
    QList<QVariantList> rows;
    // Only Number is filled; the other fields are empty, zero or an invalid date.
    for (int i = 1; i <= 12; ++i)
        rows << QVariantList {QStringLiteral("R%1").arg(i), {}, 0, QDate(), {}};
    RowsConnection many({"Number", "Company", "Premium", "AsOf", "State"}, rows);
    // insert() replaces the fixture's Pol connection with this twelve-row one.
    connections.insert("Pol", &many);
    const PageDocument& doc = run(project(R"(
        {"band": "pageHeader", "height": 0.5, "items": [{"text": "Head", "x": 1, "y": 0.2}]},
        {"band": "columnHeader", "height": 0.5, "repeat": true, "items": [{"text": "Cols", "x": 1, "y": 0.2}]},
        {"band": "detail", "connection": "Pol", "height": 1.5, "items": [{"field": "Number", "x": 1, "y": 0.2}]},
        {"band": "pageFooter", "height": 0.5, "items": [{"text": "Page {page}", "x": 1, "y": 0.2}]})"));
    // Five rows fit on a page, so 12 rows take pages of 5, 5 and 2. The column header repeats on
    // each page because repeat is true.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(
        doc.textLines(1), QStringList({"Head", "Cols", "R1", "R2", "R3", "R4", "R5", "Page 1"}));
    EXPECT_EQ(
        doc.textLines(2), QStringList({"Head", "Cols", "R6", "R7", "R8", "R9", "R10", "Page 2"}));
    EXPECT_EQ(doc.textLines(3), QStringList({"Head", "Cols", "R11", "R12", "Page 3"}));
    const TextOp* footer = doc.findText(3, "Page 3");
    ASSERT_NE(footer, nullptr);
    // The footer sits at the bottom: 11 paper − 1 margin − 0.5 footer height + 0.2 baseline = 9.7.
    EXPECT_DOUBLE_EQ(footer->y, 11.0 - 1.0 - 0.5 + 0.2);
}

TEST_F(DefinitionPrinterTest, GroupsPrintHeadersAndFootersWithTheirOwnTotals)
{
    const PageDocument& doc = run(project(R"(
        {"band": "groupHeader", "groupBy": "State", "height": 0.25, "connection": "Pol", "items": [{"text": "State {State}", "x": 1, "y": 0.2}]},
        {"band": "detail", "connection": "Pol", "height": 0.25, "items": [{"field": "Number", "x": 1.2, "y": 0.2}]},
        {"band": "groupFooter", "groupBy": "State", "height": 0.25, "connection": "Pol", "items": [
            {"text": "{State}: {count} rows, {sum(Premium):0.00}", "x": 1, "y": 0.2}]},
        {"band": "summary", "height": 0.25, "items": [{"text": "All: {count}", "x": 1, "y": 0.2}]})"));
    // Groups break where State changes in row order: two MA rows, then RI. Each footer counts and
    // sums only its own group, so P-3's null premium sums to 0.00, while the summary counts all
    // three rows.
    EXPECT_EQ(doc.textLines(1),
        QStringList({"State MA", "P-1", "P-2", "MA: 2 rows, 1214.50", "State RI", "P-3",
            "RI: 1 rows, 0.00", "All: 3"}));
}

TEST_F(DefinitionPrinterTest, ColumnsLayRowsAcrossThePage)
{
    const PageDocument& doc = run(project(R"(
        {"band": "detail", "connection": "Pol", "height": 4, "columns": 2, "items": [
            {"field": "Number", "x": 1.1, "y": 0.2}, {"box": [1, 0, 3, 3.9]}]})"));
    ASSERT_EQ(doc.pageCount(), 1);
    const TextOp* a = doc.findText(1, "P-1");
    const TextOp* b = doc.findText(1, "P-2");
    const TextOp* c = doc.findText(1, "P-3");
    ASSERT_TRUE(a && b && c);
    // Two columns share the 8.5 − 2 = 6.5 in between the margins, 3.25 each. The third row wraps
    // back to the first column one band height (4 in) lower.
    EXPECT_DOUBLE_EQ(b->x - a->x, 3.25); // (8.5 - 2) / 2
    EXPECT_DOUBLE_EQ(b->y, a->y);
    EXPECT_DOUBLE_EQ(c->x, a->x);
    EXPECT_DOUBLE_EQ(c->y, a->y + 4);
}

TEST_F(DefinitionPrinterTest, LongTextIsCutButUncutTextShrinks)
{
    RowsConnection one(
        {"Name", "Account"}, {{"A very long client name that cannot fit", "ACCT-000123456789"}});
    connections.insert("One", &one);
    const PageDocument& doc = run(project(R"(
        {"band": "detail", "connection": "One", "height": 0.3, "items": [
            {"field": "Name", "x": 1, "y": 0.2, "width": 1},
            {"field": "Account", "x": 3, "y": 0.2, "width": 0.8, "uncut": true}]})"));
    const QStringList texts = doc.texts(1);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(QString("A very long client name that cannot fit").startsWith(texts[0]));
    // The Name item, 1 in wide, is cut to a short prefix. The uncut Account keeps its full text by
    // taking a font below 10 pt, small enough to fit in 0.8 in.
    EXPECT_LT(texts[0].size(), 20);
    EXPECT_EQ(texts[1], "ACCT-000123456789");
    const TextOp* account = doc.findText(1, "ACCT-000123456789");
    EXPECT_LT(doc.font(account->font).size, 10.0);
    EXPECT_LE(account->width, 0.8 + 1e-6);
}

TEST_F(DefinitionPrinterTest, HideEmptyDropsAnItemWhoseFieldsAreEmpty)
{
    const PageDocument& doc = run(project(R"(
        {"band": "detail", "connection": "Pol", "height": 0.25, "items": [
            {"text": "Premium {Premium:0}", "x": 1, "y": 0.2, "hideEmpty": true}]})"));
    // P-3's only field is empty, so its whole item is dropped. Format "0" rounds 1234.5 to 1235.
    EXPECT_EQ(doc.textLines(1), QStringList({"Premium 1235", "Premium -20"}));
}

TEST_F(DefinitionPrinterTest, AMissingFieldOrConnectionIsReportedBeforePrinting)
{
    // The field name is misspelled; the error names the connection and the field it lacks. The
    // next case uses an unknown connection name.
    EXPECT_EQ(error(project(R"({"band": "detail", "connection": "Pol", "height": 0.2,
        "items": [{"field": "Premum", "x": 1, "y": 0.1}]})")),
        "test.rav: report \"R\": connection Pol has no field \"Premum\"");
    EXPECT_TRUE(error(project(R"({"band": "detail", "connection": "Nope", "height": 0.2,
        "items": []})"))
                    .startsWith("test.rav: report \"R\": there is no data connection \"Nope\""));
}

TEST_F(DefinitionPrinterTest, MalformedFilesNameTheFileAndTheLine)
{
    const struct {
        QByteArray json;
        QString message;
    } cases[] = {
        {"{\n\"format\": \"merivane report definitions 1\",\n\"reports\": [\n{\"name\": \"R\",,}]}",
            "test.rav, line 4: "},
        {"{\"format\": \"something else\"}", "test.rav: not a report definition file"},
        {project(R"({"band": "detial", "height": 1})"),
            "test.rav, line 2: report \"R\", band 1: unknown band \"detial\""},
        {project(R"({"band": "detail", "height": 1})"),
            "test.rav, line 2: report \"R\", band 1 (detail): a detail band needs a "
            "\"connection\""},
        {project(R"({"band": "summary", "height": 1, "items": [{"text": "{Number}"}]})"),
            "test.rav, line 2: report \"R\", band 1 (summary), item 1: field \"Number\" names no "
            "connection"},
        {project(R"({"band": "summary", "height": 1, "items": [{"text": "{Pol.Premium:0.0.0}"}]})"),
            "test.rav, line 2: report \"R\", band 1 (summary), item 1: "},
        {project(R"({"band": "columnHeader", "height": 1}, {"band": "summary", "height": 1})"),
            "test.rav, line 2: report \"R\": a column or group header must be followed by its "
            "detail band"},
    };
    // Only the start is compared, so any wording after the location prefix is free.
    for (const auto& c : cases) {
        const QString message = error(c.json);
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
    }
}

// Values no page can be made of are refused with the place and line of
// their object; the landscape page is 11 in wide and 8.5 in high.
TEST_F(DefinitionPrinterTest, ValuesThatCannotMakeAPageAreRefused)
{
    const auto report = [](const QString& keys, const QString& detail = {}) {
        return QStringLiteral("{\"format\": \"merivane report definitions 1\", \"reports\": [\n"
                              "{\"name\": \"R\", %1 \"bands\": [\n"
                              "{\"band\": \"detail\", \"connection\": \"Pol\", %2}]}]}")
            .arg(keys, detail.isEmpty() ? QStringLiteral("\"height\": 0.25") : detail)
            .toUtf8();
    };
    const QString r = "test.rav, line 2: report \"R\": ";
    const QString band = "test.rav, line 3: report \"R\", band 1 (detail): ";
    const QString columns = band + "\"columns\" must be a whole number from 1 to 20";
    const struct {
        QByteArray json;
        QString message; // empty: accepted
    } cases[] = {
        {report("\"margins\": [1, 1, -100, 1],"), r + "\"margins\" cannot be negative"},
        {report("\"margins\": [-0.1, 1, 1, 1],"), r + "\"margins\" cannot be negative"},
        {report("\"margins\": [1, 1, 4, 3.6],"),
            r
                + "the margins leave less than 1 in to print on across or down the 8.5 x 11 in "
                  "page"},
        {report("\"margins\": [1, 1, 4, 3.5],"), {}},
        {report("\"margins\": [5, 5, 1, 1],"), {}},
        {report("\"orientation\": \"landscape\", \"margins\": [5, 5, 1, 1],"),
            r
                + "the margins leave less than 1 in to print on across or down the 11 x 8.5 in "
                  "page"},
        {report("\"orientation\": \"landscape\", \"margins\": [1, 1, 4, 5],"), {}},
        {report({}, "\"height\": 0"), band + "a detail band needs a \"height\" above 0 (inches)"},
        {report({}, "\"height\": 0.25, \"columns\": 3e9"), columns},
        {report({}, "\"height\": 0.25, \"columns\": 1e6"), columns},
        {report({}, "\"height\": 0.25, \"columns\": -3e9"), columns},
        {report({}, "\"height\": 0.25, \"columns\": 0"), columns},
        {report({}, "\"height\": 0.25, \"columns\": 2.5"), columns},
        {report({}, "\"height\": 0.25, \"columns\": 21"), columns},
        {report({}, "\"height\": 0.25, \"columns\": 20"), {}},
        {report({}, "\"height\": 0.25, \"columnWidth\": -1"),
            band + "\"columnWidth\" cannot be negative"},
        {report({}, "\"height\": 0.25, \"columns\": 3, \"columnWidth\": 2.6"),
            band + "3 columns of 2.6 in do not fit in the 7.5 in between the margins"},
        {report({}, "\"height\": 0.25, \"columns\": 3, \"columnWidth\": 2.5"), {}},
        {report("\"orientation\": \"landscape\",",
             "\"height\": 0.25, \"columns\": 4, \"columnWidth\": 2.5"),
            {}},
        {report("\"font\": {\"size\": 0},"), r + "the font size must be from 1 to 144 (points)"},
        {report({}, "\"height\": 0.25, \"font\": {\"size\": 1e6}"),
            band + "the font size must be from 1 to 144 (points)"},
        {report({}, "\"height\": 0.25, \"items\": [{\"line\": [1, 0, 2, 0], \"lineWidth\": -1}]"),
            "test.rav, line 3: report \"R\", band 1 (detail), item 1: \"lineWidth\" must be "
            "from 0 to 72 (points)"},
        {report({}, "\"height\": 0.25, \"items\": [{\"box\": [1, 0, 2, 0.2], \"lineWidth\": 0}]"),
            {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        // The whole message is compared, and accepted cases must give an empty string.
        EXPECT_EQ(error(c.json).toStdString(), c.message.toStdString());
    }
    // A column band elsewhere than on a detail is still refused as before.
    EXPECT_EQ(error(project(R"({"band": "summary", "height": 1, "columns": 2})")).toStdString(),
        "test.rav, line 2: report \"R\", band 1 (summary): \"columns\" is 1 or more, on a detail "
        "band only");
}

// Each message names the line where the object it is about starts; a key
// written twice in one object is refused on the line of the second.
TEST_F(DefinitionPrinterTest, MessagesNameTheLineOfTheirObject)
{
    const QString file = QStringLiteral(R"({"format": "merivane report definitions 1", "reports": [
  {"name": "Other", "bands": []},
  {"name": "R", %1
   "bands": [
    %5{"band": "pageHeader", "height": 0.5},
    {"band": "detail", "connection": "Pol",
     %2"height": 0.25, "items": [
       {"text": "first", "x": 1, "y": 0.2},
       {"text": "second", %3"x": 2,
        "font": {%4"bold": true}}]}]}]})");
    const struct {
        int slot; // which %N the text goes in
        QString text;
        QString message; // empty: accepted
    } cases[] = {
        {1, {}, {}},
        {1, "\"margins\": [1, 1, -1, 1],",
            "test.rav, line 3: report \"R\": \"margins\" cannot be negative"},
        {1, "\"orientation\": \"sideways\",",
            "test.rav, line 3: report \"R\": \"orientation\" is portrait or landscape"},
        {2, "\"columns\": 0, ",
            "test.rav, line 6: report \"R\", band 2 (detail): \"columns\" must be a whole number "
            "from 1 to 20"},
        {3, "\"align\": \"middle\", ",
            "test.rav, line 9: report \"R\", band 2 (detail), item 2: \"align\" is left, center "
            "or right, not \"middle\""},
        {4, "\"size\": 0, ",
            "test.rav, line 10: report \"R\", band 2 (detail), item 2: the font size must be "
            "from 1 to 144 (points)"},
        {4, "\"colour\": \"red\", ",
            "test.rav, line 10: report \"R\", band 2 (detail), item 2, font: unknown key "
            "\"colour\""},
        {5, "{\"band\": \"groupFooter\", \"groupBy\": \"State\", \"height\": 0.2},\n",
            "test.rav, line 5: report \"R\": group footer \"State\" must follow the detail band "
            "of a group header on that field"},
        {5, "{\"band\": \"groupHeader\", \"groupBy\": \"State\", \"height\": 0.2},\n",
            "test.rav, line 5: report \"R\": a column or group header must be followed by its "
            "detail band"},
        // Keys written twice, also when an escape spells the same key.
        {1, "\"name\": \"S\",",
            "test.rav, line 3: the key \"name\" is written twice in one object"},
        {2, "\"height\": 1,\n",
            "test.rav, line 8: the key \"height\" is written twice in one object"},
        {3, "\"\\u0078\": 5, ", "test.rav, line 9: the key \"x\" is written twice in one object"},
        {4, "\"bold\": false, ",
            "test.rav, line 10: the key \"bold\" is written twice in one object"},
        // A key that differs only in case is another key (here an unknown one); the
        // same key in two objects is no repeat (the first case).
        {3, "\"X\": 5, ",
            "test.rav, line 9: report \"R\", band 2 (detail), item 2: unknown key \"X\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString json = file;
        for (int slot = 1; slot <= 5; ++slot)
            json.replace(u'%' + QString::number(slot), slot == c.slot ? c.text : QString());
        EXPECT_EQ(error(json.toUtf8()).toStdString(), c.message.toStdString());
    }
}

TEST_F(DefinitionPrinterTest, AMissingFileIsNamed)
{
    QTemporaryDir dir;
    try {
        // A path with no file behind it must throw DefinitionError.
        loadReportProject(dir.filePath("insurrpt.rav"));
        FAIL() << "no error";
    } catch (const DefinitionError& e) {
        EXPECT_TRUE(e.message().startsWith("insurrpt.rav: the report definition file is missing"))
            << e.message().toStdString();
    }
}

// Only a regular file of a sane size is read: a FIFO would wait for a writer
// and a device never ends. Checked before the file is opened.
TEST(DefinitionFiles, OnlyARegularFileOfASaneSizeIsRead)
{
    QTemporaryDir dir;
    // A symbolic link to the shipped definition must read like the file itself.
    const QString shipped = sourceDir() + "/src/output/definitions/CReport.rav";
    // The fixture files are a FIFO, a link to /dev/zero, a directory, a link to that directory,
    // and a file one byte over 4 MiB made with resize(). Links are judged by what they point to.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.rav")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.rav")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.rav"));
    ASSERT_TRUE(QFile::link(dir.filePath("folder.rav"), dir.filePath("to-folder.rav")));
    QFile big(dir.filePath("big.rav"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(4 * 1024 * 1024 + 1));
    big.close();
    ASSERT_TRUE(QFile::link(shipped, dir.filePath("link.rav")));
    const struct {
        const char* file;
        QString message; // empty: read
    } cases[] = {
        {"fifo.rav", "fifo.rav: the report definition file is not a regular file"},
        {"zero.rav", "zero.rav: the report definition file is not a regular file"},
        {"folder.rav", "folder.rav: the report definition file is not a regular file"},
        {"to-folder.rav", "to-folder.rav: the report definition file is not a regular file"},
        {"big.rav", "big.rav: the report definition file is larger than 4 MiB"},
        {"link.rav", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(c.file);
        QString message;
        try {
            EXPECT_EQ(
                loadReportProject(path).reports.keys(), QStringList({"ClientList", "QuadReport"}));
        } catch (const DefinitionError& e) {
            message = e.message();
        }
        // Each refusal message ends with the file's path, in native separators, in parentheses.
        const QString expected = c.message.isEmpty()
            ? QString()
            : c.message + " (" + QDir::toNativeSeparators(path) + ")";
        EXPECT_EQ(message.toStdString(), expected.toStdString());
    }
}

TEST(ShippedDefinitions, EveryShippedDefinitionReads)
{
    const QString dir = sourceDir() + "/src/output/definitions/";
    // Both shipped definition files must parse and hold exactly these reports.
    const ReportProject ins = loadReportProject(dir + "insurrpt.rav");
    EXPECT_EQ(ins.reports.keys(), QStringList({"InsList", "ValList"}));
    const ReportProject cl = loadReportProject(dir + "CReport.rav");
    EXPECT_EQ(cl.reports.keys(), QStringList({"ClientList", "QuadReport"}));
}
