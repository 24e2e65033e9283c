/*
 * Runs the built merivane-dbtool as a child process and checks its output, exit codes and error
 * text. Before each test, SetUp writes a three-row SAMPLE.DB covering every field type into a
 * fresh temporary directory. The tests then dump that table as CSV and as an aligned table,
 * generate and list a demo agency, and check that a non-empty directory is refused. They also
 * cover one error line per failure and reading a password-protected sample. runTool is the only
 * way the tests reach the tool, and it reports a timeout or crash as exit code -1.
 */
#include "data/demo/FixtureWriter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using paradox::FieldType;

namespace {

// exitCode stays -1 when the run times out or crashes, so it never matches the 0, 1 or 2 that the
// tests expect.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// MERIVANE_TOOLS_DIR overrides the build directory, so the tests can run against a tool installed
// elsewhere.
QString toolPath()
{
    const QString dir = qEnvironmentVariable("MERIVANE_TOOLS_DIR", binaryDir());
    return dir + "/tools/merivane-dbtool";
}

Result runTool(const QStringList& args)
{
    QProcess p;
    p.start(toolPath(), args);
    // Gives up after 120 s and returns the default Result, so a hung tool fails the expectations
    // instead of blocking the suite.
    if (!p.waitForFinished(120000))
        return {};
    // A crash counts as -1 even though QProcess still reports some exit code.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class DbToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the tool is not built, every test stops here and prints the path it looked for.
        ASSERT_TRUE(QFile::exists(toolPath())) << toolPath().toStdString();
        // 20 bytes in all; the CSV dump shows the Pic column as 20, its byte count, not its
        // contents.
        const QByteArray graphic = QByteArray(8, '\0') + QByteArray(12, 'g');
        // Row 1 needs CSV quoting (comma, quotes, newline), row 2 is null except Id, and row 3 has
        // non-ASCII text, negative money and BCD values, and a midnight timestamp.
        demo::writeTable(dir.filePath("SAMPLE.DB"),
            {{"Id", FieldType::Long}, {"Name", FieldType::Alpha, 20}, {"Amount", FieldType::Money},
                {"Day", FieldType::Date}, {"At", FieldType::Time}, {"Stamp", FieldType::Timestamp},
                {"Ok", FieldType::Logical}, {"Note", FieldType::Memo, 40},
                {"Exact", FieldType::Bcd, 2}, {"Pic", FieldType::Graphic, 10}},
            {{1, "Smith, Ann", 0.1, QDate(2024, 2, 29), QTime(9, 5),
                 QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15)), true, "said \"hi\"\nbye",
                 "12.30", graphic},
                {2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant(), QVariant(), QVariant()},
                {3, "Zoë", -1234.5, QDate(1999, 12, 31), QTime(23, 59, 59),
                    QDateTime(QDate(1999, 12, 31), QTime(0, 0)), false, "plain", "-0.05",
                    QVariant()}});
    }
    // A new directory for each test, removed afterwards, so the fixture never leaks between tests.
    QTemporaryDir dir;
};

TEST_F(DbToolTest, CsvDumpIsExact)
{
    // The lowercase name without an extension still finds SAMPLE.DB.
    const Result r = runTool({"dump", dir.path(), "sample", "--csv"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Cells holding commas, quotes or newlines are quoted with doubled quotes, BCD keeps its
    // trailing zero ("12.30"), and nulls become empty cells.
    EXPECT_EQ(r.out.toStdString(),
        "Id,Name,Amount,Day,At,Stamp,Ok,Note,Exact,Pic\n"
        "1,\"Smith, Ann\",0.1,2024-02-29,09:05:00,2024-02-29 13:14:15,true,\"said "
        "\"\"hi\"\"\nbye\",12.30,20\n"
        "2,,,,,,,,,\n"
        "3,Zoë,-1234.5,1999-12-31,23:59:59,1999-12-31 00:00:00,false,plain,-0.05,\n");
    EXPECT_TRUE(r.err.isEmpty());
}

TEST_F(DbToolTest, ReadableDumpAlignsColumnsAndCountsRows)
{
    const Result r = runTool({"dump", dir.path(), "SAMPLE.DB"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // Six lines: header, dashes, three rows and the row count.
    ASSERT_EQ(lines.size(), 6);
    // The Id header is right-aligned to a 12-character column, as the matching dashes show.
    EXPECT_TRUE(lines[0].startsWith("          Id Name"));
    EXPECT_TRUE(lines[1].startsWith("------------ ----"));
    EXPECT_TRUE(lines[2].contains("Smith, Ann"));
    EXPECT_TRUE(lines[2].contains("said \"hi\" bye"))
        << "line breaks of memos do not break the table";
    EXPECT_EQ(lines[5], "(3 rows)");
}

TEST_F(DbToolTest, MakeDemoThenListAndDumpIt)
{
    QTemporaryDir demoDir;
    // A fixed seed and two clients keep the demo small and repeatable.
    const Result made = runTool({"make-demo", demoDir.path(), "--clients", "2", "--seed", "7"});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(QFile::exists(demoDir.filePath("users/TULMW.INI")));

    const Result list = runTool({"list", demoDir.path()});
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    // List lines show the path relative to DIR and a row count in parentheses, and fields are
    // indented by four with the name padded before the type.
    for (const char* expected :
        {"data/LClient.DB  (", "system/BROKERS.DB  (1 rows)", "shared/RECCODE.DB",
            "    SearchName                Alpha(40)", "    DOB                       Date"})
        EXPECT_TRUE(list.out.contains(expected)) << expected;

    const Result dump = runTool({"dump", demoDir.path(), "brokers", "--csv"});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_TRUE(dump.out.startsWith("Name,Contact,Address1,Address2,City,State,ZipCode,Phone1\n"));
    // Two newlines mean the header plus the single broker row that the list reported.
    EXPECT_EQ(dump.out.count('\n'), 2);
}

// An existing file of the agency's makes make-demo stop with exit 1, write nothing and leave the
// file unchanged; --force overrides this.
TEST_F(DbToolTest, MakeDemoRefusesADirectoryInUseUnlessForced)
{
    QTemporaryDir agency;
    QFile table(agency.filePath("LClient.DB"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("an agency's own table");
    table.close();

    const Result refused = runTool({"make-demo", agency.path(), "--clients", "2"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("not empty")) << refused.err.toStdString();
    // No startup.ini shows that nothing at all was generated.
    EXPECT_FALSE(QFile::exists(agency.filePath("startup.ini")));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    EXPECT_EQ(table.readAll(), "an agency's own table");
    table.close();

    const Result forced = runTool({"make-demo", agency.path(), "--clients", "2", "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_TRUE(QFile::exists(agency.filePath("startup.ini")));
}

TEST_F(DbToolTest, ErrorsAreOneLineNamingTheFileWithNonZeroExit)
{
    QFile corrupt(dir.filePath("BROKEN.DB"));
    // Cutting a valid table to 300 bytes gives a file the tool must reject as corrupt.
    QFile::copy(dir.filePath("SAMPLE.DB"), corrupt.fileName());
    ASSERT_TRUE(corrupt.resize(300));
    const QString missing = dir.filePath("nowhere");
    struct Case {
        QStringList args;
        int exitCode;
        QString inMessage;
    };
    // Exit 1 is for failures while working (missing directory, unknown or corrupt table), and exit
    // 2 is for bad command lines.
    const std::vector<Case> cases = {
        {{"list", missing}, 1, missing},
        {{"dump", missing, "sample"}, 1, missing},
        {{"dump", dir.path(), "nosuch"}, 1, "no table named nosuch"},
        {{"dump", dir.path(), "broken"}, 1, corrupt.fileName()},
        {{"frob"}, 2, "unknown command frob"},
        {{"dump", dir.path()}, 2, "wrong arguments for dump"},
        {{"make-demo", dir.path(), "--clients", "many"}, 2, "--clients"},
        {{"list", dir.path(), "--bogus"}, 2, "unknown option --bogus"},
        {{}, 2, "no command"},
    };
    for (const Case& c : cases) {
        const Result r = runTool(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.startsWith("merivane-dbtool: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.inMessage)) << r.err.toStdString();
        if (c.exitCode == 1) {
            // Only the exit-1 cases must fit on exactly one line.
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        }
    }
}

TEST_F(DbToolTest, ProtectedTableNeedsItsPassword)
{
    // A shared sample table protected by the password 123.
    const QString encrypted = samplesDir() + "/paradoxdriver/encrypt";
    const Result without = runTool({"dump", encrypted, "encrypted", "--csv"});
    EXPECT_EQ(without.exitCode, 1);
    // Without the password, the error names the table's file.
    EXPECT_TRUE(without.err.contains("encrypted.db")) << without.err.toStdString();
    const Result with = runTool({"dump", encrypted, "encrypted", "--csv", "--password", "123"});
    EXPECT_EQ(with.exitCode, 0) << with.err.toStdString();
    // More than one line means a header plus at least one decrypted row.
    EXPECT_GT(with.out.count('\n'), 1);
}

TEST_F(DbToolTest, HelpDescribesEveryCommand)
{
    const Result r = runTool({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* command :
        {"make-demo DIR", "list DIR", "dump DIR TABLE", "--csv", "--password"})
        EXPECT_TRUE(r.out.contains(command)) << command;
}

} // namespace
