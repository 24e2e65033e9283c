/*
 * Tests the run history: each report run becomes a RunRecord holding its origin, user, time,
 * options, row counts per group, page count and the hash and size of each kept file. RunLog
 * appends each record as one JSON line to a history file and reads the lines back, counting
 * unreadable lines instead of failing. It keeps the file readable by its owner alone. A helper
 * program started twice checks that appends from two processes at once arrive whole.
 */
#include "output/RunLog.h"

#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Builds a run with two options, three row counts (two of them for the same group), three pages
// and, when a path is given, one kept file.
RunRecord sampleRun(const QString& file)
{
    RunRecord r = RunRecord::start(QStringLiteral("window"), QStringLiteral("Trade Blotter"));
    r.addOption(QStringLiteral("agent"), QStringLiteral("Mary Jones / A17"));
    r.addOption(QStringLiteral("from"), QStringLiteral("01/01/2026"));
    r.destination = QStringLiteral("PDF file");
    r.countRows(QStringLiteral("Stocks / Mutual Funds"), 4);
    r.countRows(QStringLiteral("Variable Life"), 2);
    // Counting a group again adds to its entry, so the groups read back as 5 and 2, in first-seen
    // order.
    r.countRows(QStringLiteral("Stocks / Mutual Funds"), 1);
    r.pages = 3;
    // Tests that need no file pass an empty path, so no file entry is added.
    if (!file.isEmpty())
        r.addFile(file);
    r.outcome = QStringLiteral("done");
    return r;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper returns only from the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(RunLog, RecordReadsBackAsWritten)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath("blotter.pdf");
    writeFile(kept, "abc");
    // The log's directory does not exist yet, so append must create it.
    const RunLog log(dir.filePath("log/report-history.jsonl"));
    log.append(sampleRun(kept));
    log.append(sampleRun(kept));

    const QList<RunRecord> all = log.readAll();
    ASSERT_EQ(all.size(), 2);
    const RunRecord& r = all.first();
    EXPECT_EQ(r.report, "Trade Blotter");
    EXPECT_EQ(r.origin, "window");
    // RunRecord::start fills in the user and the time, so here they are only checked for being
    // set.
    EXPECT_FALSE(r.user.isEmpty());
    EXPECT_TRUE(r.time.isValid());
    // Options are joined as "name: value" with "; " between them, in the order they were added.
    EXPECT_EQ(r.optionsText(), "agent: Mary Jones / A17; from: 01/01/2026");
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0], std::make_pair(QString("Stocks / Mutual Funds"), qint64(5)));
    EXPECT_EQ(r.rows[1], std::make_pair(QString("Variable Life"), qint64(2)));
    EXPECT_EQ(r.pages, 3);
    ASSERT_EQ(r.files.size(), 1);
    // SHA-256 of "abc".
    EXPECT_EQ(
        r.files[0].sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(r.files[0].bytes, 3);
    EXPECT_EQ(r.outcome, "done");
}

TEST(RunLog, KeptFileVerifiesUntilChanged)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath("blotter.pdf");
    writeFile(kept, "%PDF-1.4 the blotter as written");
    // RunFile::of records the file's hash and size as they are now; verifyRunFile compares the
    // file on disk against them later.
    const RunFile file = RunFile::of(kept);
    EXPECT_EQ(verifyRunFile(file), FileCheck::Same);

    // One byte changed, same length.
    writeFile(kept, "%PDF-1.4 the blotter as writteN");
    // The length is unchanged, so only the hash can catch this change.
    EXPECT_EQ(verifyRunFile(file), FileCheck::Changed);
    // Cut short.
    writeFile(kept, "%PDF-1.4");
    EXPECT_EQ(verifyRunFile(file), FileCheck::Changed);
    QFile::remove(kept);
    EXPECT_EQ(verifyRunFile(file), FileCheck::Missing);
}

TEST(RunLog, NoOptionNamedAsASecretIsKept)
{
    RunRecord r = RunRecord::start(QStringLiteral("command line"), QStringLiteral("Trade Blotter"));
    for (const char* name :
        {"password", "TablePassword", "smtp-passwd", "Secret", "api-token", "pwd"})
        r.addOption(QString::fromLatin1(name), QStringLiteral("hunter2"));
    r.addOption(QStringLiteral("agent"), QStringLiteral("Mary Jones"));
    // Each of these names, whatever its case and whatever stands around the secret word, is
    // dropped from both the text and the JSON; the ordinary option stays.
    EXPECT_EQ(r.optionsText(), "agent: Mary Jones");
    EXPECT_FALSE(r.toJson().contains("hunter2"));
}

TEST(RunLog, UnreadableLinesAreCountedNotFatal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report-history.jsonl");
    const RunLog log(path);
    log.append(sampleRun(QString()));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // A line cut off in the middle of a value, but ending with its own line end, between two
        // good records.
        f.write("{\"time\": torn\n");
    }
    log.append(sampleRun(QString()));
    int bad = 0;
    EXPECT_EQ(log.readAll(&bad).size(), 2);
    // The bad line is counted through the optional out-parameter, and the records on either side
    // still read.
    EXPECT_EQ(bad, 1);
}

// A record cut short (a full disk, a killed run) never swallows the next:
// a later record starts on a line of its own, and one appended to a torn
// line by an older writer still reads.
TEST(RunLog, ATornRecordLosesNoOtherRecord)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report-history.jsonl");
    const RunLog log(path);
    log.append(sampleRun(QString()));
    const QByteArray whole = sampleRun(QString()).toJson();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(whole.left(whole.size() / 2)); // torn, no line end
    }
    // This append must begin on a fresh line, so the half record stays alone on its line as a
    // single bad line.
    log.append(sampleRun(QString()));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(whole.left(100) + whole + '\n'); // torn, then whole on one line
    }
    log.append(sampleRun(QString()));
    int bad = 0;
    const QList<RunRecord> all = log.readAll(&bad);
    EXPECT_EQ(all.size(), 4);
    // There are two bad pieces, the half record on its own line and the 100-byte prefix ahead of
    // the whole record; the four good records are the three appends and that whole record.
    EXPECT_EQ(bad, 2);
    for (const RunRecord& r : all)
        EXPECT_EQ(r.rows, sampleRun(QString()).rows);
}

// The log names clients and their files: it is the user's alone, also when
// it was made with a looser mode.
TEST(RunLog, TheLogIsPrivateWhateverItsModeWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report-history.jsonl");
    writeFile(path, "");
    // Mode 0644 lets the group and others read the file before the log touches it.
    ASSERT_TRUE(QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // Reads the permission bits straight from the file system; the 0777 mask drops the file-type
    // bits.
    const auto mode = [&path] {
        struct stat st { };
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return st.st_mode & 0777;
    };
    ASSERT_EQ(mode(), 0644u);
    // checkWritable alone, without writing, already narrows the mode to owner read and write.
    RunLog(path).checkWritable();
    EXPECT_EQ(mode(), 0600u);
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // Appending fixes a 0604 mode as well, and the file still reads afterwards.
    RunLog(path).append(sampleRun(QString()));
    EXPECT_EQ(mode(), 0600u);
    EXPECT_EQ(RunLog(path).readAll().size(), 1);
}

TEST(RunLog, AppendToAnUnwritablePlaceThrows)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("file"), "x");
    // A directory where a file stands cannot be made.
    const RunLog log(dir.filePath("file/report-history.jsonl"));
    EXPECT_THROW(log.append(sampleRun(QString())), std::runtime_error);
}

// Two processes appending at the same time: every record arrives whole.
TEST(RunLog, TwoProcessesAppendingLoseNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report-history.jsonl");
    // The keys checked below expect the helper to write records named A or B whose first option
    // value runs from 0 to kEach - 1.
    const QString helper = toolsDir() + "/tests/runlog-append";
    constexpr int kEach = 300;
    QProcess a, b;
    a.start(helper, {path, "A", QString::number(kEach)});
    b.start(helper, {path, "B", QString::number(kEach)});
    // The long timeout leaves room for 300 appends from each process on a slow machine.
    ASSERT_TRUE(a.waitForFinished(180000));
    ASSERT_TRUE(b.waitForFinished(180000));
    ASSERT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();

    int bad = 0;
    const QList<RunRecord> all = RunLog(path).readAll(&bad);
    EXPECT_EQ(bad, 0);
    ASSERT_EQ(all.size(), 2 * kEach);
    QSet<QString> seen;
    for (const RunRecord& r : all)
        seen.insert(r.report + u':' + r.options.value(0).second);
    // 600 distinct keys with no bad lines means no record was lost, doubled or torn.
    EXPECT_EQ(seen.size(), 2 * kEach);
    for (int i = 0; i < kEach; ++i) {
        EXPECT_TRUE(seen.contains(QStringLiteral("A:%1").arg(i)));
        EXPECT_TRUE(seen.contains(QStringLiteral("B:%1").arg(i)));
    }
}
