/*
 * Runs the sample report over a demo database built once for the suite and inspects the recorded
 * page operations. It checks placement of the title and client, the footer date, disclaimer and
 * page number on every page, and headings repeated after page breaks. It also checks row order and
 * alignment, negative amounts, shading, boxes, pictures, fonts, landscape centring and the error
 * for an unknown client. record() gives each test a fresh canvas with the footer hook set; the
 * database and disclaimer lines are shared through static pointers.
 */
#include "reports/sample/SampleReport.h"
#include "core/AppLists.h"
#include "data/ClientDatabase.h"
#include "data/DatabaseError.h"
#include "data/demo/DemoData.h"
#include "output/PageCanvas.h"

#include <gtest/gtest.h>

#include <QPicture>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

// A five-client demo agency, made once for the suite.
class SampleReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Built once for all tests; every directory the database uses lies under this temporary
        // folder.
        s_dir = new QTemporaryDir;
        demo::makeDemoDatabase(s_dir->path(), 5, 7, {}, QDate(2024, 6, 28));
        Directories dirs;
        dirs.ProgramDir = s_dir->path();
        dirs.DataDir = s_dir->filePath("data");
        dirs.SystemDir = s_dir->filePath("system");
        dirs.SharedDir = s_dir->filePath("shared");
        dirs.PrivateDir = s_dir->filePath("private");
        s_db = new ClientDatabase(dirs);
        AppLists lists;
        // Disclaimer lines are read once here and copied into each report context.
        lists.loadDisclaimer(s_dir->path());
        s_disclaimer = new QStringList(lists.DisclaimerLines);
    }
    static void TearDownTestSuite()
    {
        // The database is deleted before the temporary folder that holds its files.
        delete s_db;
        delete s_disclaimer;
        delete s_dir;
    }

    ReportContext context() const
    {
        ReportContext ctx;
        ctx.database = s_db;
        ctx.DisclaimerLines = *s_disclaimer;
        // A fixed date makes the footer read 03/15/2023 in every run.
        ctx.today = QDate(2023, 3, 15);
        return ctx;
    }

    PageDocument record(const SampleOptions& options, Orientation o = Orientation::Portrait)
    {
        ReportContext ctx = context();
        PageCanvas canvas(PaperSize::Letter, o);
        // The footer hook is set before beginReport, so every page, the first included, gets it.
        canvas.setPageFooterEvent(printSamplePageFooter);
        canvas.beginReport();
        printSample(canvas, ctx, options);
        canvas.endReport();
        return canvas.takeDocument();
    }

    static QTemporaryDir* s_dir;
    static ClientDatabase* s_db;
    static QStringList* s_disclaimer;
};

QTemporaryDir* SampleReportTest::s_dir = nullptr;
ClientDatabase* SampleReportTest::s_db = nullptr;
QStringList* SampleReportTest::s_disclaimer = nullptr;

// Options with only the row count changed, other fields as default-built.
SampleOptions withRows(int rows)
{
    SampleOptions o;
    o.rows = rows;
    return o;
}

// Horizontal middle of a text, compared with 4.0 in on portrait pages and 5.5 in on landscape.
double centre(const TextOp& t)
{
    return t.x + t.width / 2;
}

TEST_F(SampleReportTest, FurnitureIsForTheFirstClient)
{
    const ClientInfo first = firstClient(*s_db);
    // Empty options report on the first client in the database.
    const PageDocument doc = record({});
    const QString name = clientDisplayName(first);
    ASSERT_FALSE(first.LastName.isEmpty());
    const TextOp* title = doc.findText(1, QStringLiteral("Merivane Sample Report"));
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(centre(*title), 4.0, 0.01);
    const TextOp* client = doc.findText(1, name);
    ASSERT_NE(client, nullptr) << name.toStdString();
    EXPECT_NEAR(centre(*client), 4.0, 0.01);
    // A larger y is lower on the page, so the client's name sits below the title.
    EXPECT_GT(client->y, title->y);
    EXPECT_NE(doc.findText(1, QStringLiteral("Agent / Representative")), nullptr);
}

TEST_F(SampleReportTest, EveryPageClosesWithTheDisclaimerAndNumber)
{
    const PageDocument doc = record({});
    // At least two pages are needed to show the footer is not drawn on the first page only.
    ASSERT_GE(doc.pageCount(), 2);
    ASSERT_FALSE(s_disclaimer->isEmpty());
    for (int p = 1; p <= doc.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const TextOp* date = doc.findText(p, QStringLiteral("03/15/2023"));
        ASSERT_NE(date, nullptr);
        EXPECT_NEAR(centre(*date), 4.0, 0.01);
        EXPECT_GT(date->y, 9.0); // pushed to the foot
        EXPECT_NE(doc.findText(p, s_disclaimer->first()), nullptr);
        EXPECT_NE(doc.findText(p, QStringLiteral("Page %1").arg(p)), nullptr);
    }
}

TEST_F(SampleReportTest, TableHeadingsRepeatAfterEachBreakAndRowsStayInOrder)
{
    const PageDocument doc = record(withRows(120));
    int lastRow = 0;
    int tablePages = 0;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        // Pages without the table heading are passed over.
        const TextOp* head = doc.findText(p, sample::TableHeading);
        if (!head)
            continue;
        ++tablePages;
        EXPECT_NE(doc.findText(p, QStringLiteral("Description")), nullptr) << p;
        // Numbers in the first column, right-justified in 0.5..1.1 with a 0.05 margin.
        for (const QString& t : doc.texts(p)) {
            bool isNumber = false;
            // Any text that parses as an integer is taken as a row number. Across pages, each must
            // be the previous one plus 1.
            const int n = t.toInt(&isNumber);
            if (!isNumber)
                continue;
            EXPECT_EQ(n, lastRow + 1);
            EXPECT_NEAR(doc.findText(p, t)->right(), 1.05, 0.001);
            lastRow = n;
        }
    }
    // Rows 1 to 120 all printed, in order, spread over at least three table pages.
    EXPECT_EQ(lastRow, 120);
    EXPECT_GE(tablePages, 3);
}

TEST_F(SampleReportTest, NegativeAmountsInParenthesesEndAtTheStopMargin)
{
    const PageDocument doc = record(withRows(6));
    const int last = doc.pageCount();
    // Row 3 is negative; amounts end at 8.0 - 1.4 - 0.05 = 6.55 in.
    const TextOp* negative = doc.findTextContaining(last, QStringLiteral("($"));
    ASSERT_NE(negative, nullptr);
    EXPECT_TRUE(negative->text.endsWith(u')'));
    EXPECT_NEAR(negative->right(), 6.55, 0.001);
    EXPECT_NE(doc.findText(last, QStringLiteral("Totals:")), nullptr);
}

TEST_F(SampleReportTest, DrawsCellsShadesLinesFontsAndPictures)
{
    const PageDocument doc = record({});
    int shaded = 0, boxed = 0, pictures = 0, lines = 0;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        for (const CellOp& c : doc.cells(p)) {
            shaded += c.shade.isValid();
            boxed += c.boxLines == BoxAll;
        }
        for (const PictureOp& pic : doc.pictures(p)) {
            ++pictures;
            EXPECT_FALSE(pic.picture.isNull());
            EXPECT_NEAR(pic.rect.height(), 2.4, 1e-9);
        }
        lines += int(doc.lines(p).size());
    }
    EXPECT_GE(shaded, 8);
    EXPECT_GE(boxed, 14);
    // Exactly two pictures, each 2.4 in tall, with no null picture.
    EXPECT_EQ(pictures, 2);
    EXPECT_GE(lines, 5);
    const auto hasFont
        = [&doc](auto pred) { return std::any_of(doc.fonts().begin(), doc.fonts().end(), pred); };
    EXPECT_TRUE(hasFont([](const FontSpec& f) { return f.size == 14 && f.bold && f.italic; }));
    EXPECT_TRUE(
        hasFont([](const FontSpec& f) { return f.name == "Times New Roman" && f.size == 24; }));
    EXPECT_TRUE(hasFont([](const FontSpec& f) { return f.underline && f.bold && f.italic; }));
}

TEST_F(SampleReportTest, LandscapeCentresOnTheWiderPage)
{
    const PageDocument doc = record(withRows(10), Orientation::Landscape);
    EXPECT_EQ(doc.page(1).orientation, Orientation::Landscape);
    const TextOp* title = doc.findText(1, QStringLiteral("Merivane Sample Report"));
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(centre(*title), 5.5, 0.01);
    // The footer date on the last page is centred on the wider page too.
    const TextOp* date = doc.findText(doc.pageCount(), QStringLiteral("03/15/2023"));
    ASSERT_NE(date, nullptr);
    EXPECT_NEAR(centre(*date), 5.5, 0.01);
}

TEST_F(SampleReportTest, AClientThatIsNotThereIsAnErrorNamingIt)
{
    try {
        SampleOptions o;
        o.clientId = 999999;
        record(o);
        // record must throw; reaching FAIL means the unknown client raised no error.
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        // The error text must name the missing id, 999999.
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("999999"), -1) << e.what();
    }
}

} // namespace
