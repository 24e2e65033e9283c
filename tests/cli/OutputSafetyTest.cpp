#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

// Where reports may be written and how: never over the agency's files, whole
// or not at all.
namespace {

QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "missing";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every file under dir with its digest.
QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info :
        QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        files.insert(info.fileName(), digest(info.absoluteFilePath()));
    return files;
}

class OutputSafety : public DemoAgencySuite {
protected:
    static QString demo() { return s_demo->path(); }
    static QStringList sample(const QStringList& more)
    {
        return QStringList {"sample", "--program-dir", demo(), "--today", "2023-03-15"} + more;
    }
    static QString program() { return toolsDir() + "/merivane-report"; }
    static ProgramRun report(const QStringList& args) { return runProgram(program(), args); }
    // The same run under a file-size limit of `kib` KiB (the shell counts
    // blocks of 512 bytes).
    static ProgramRun limited(int kib, const QStringList& args)
    {
        return runProgram("/bin/sh",
            QStringList {"-c", QString("ulimit -f %1; exec \"$0\" \"$@\"").arg(kib * 2), program()}
                + args);
    }

    QTemporaryDir out;
};

TEST_F(OutputSafety, OutputIntoTheAgencysFilesIsRefusedBeforeAnyWork)
{
    const QString root = demo();
    ASSERT_TRUE(QFile::link(root + "/data/LClient.DB", out.filePath("innocent.pdf")));
    ASSERT_TRUE(QFile::link(root + "/data", out.filePath("reports")));
    const struct {
        QStringList destination;
        QString target; // what must stay as it was
        const char* message;
    } cases[] = {
        {{"--pdf", root + "/data/LClient.DB"}, root + "/data/LClient.DB", "client data directory"},
        {{"--html", root + "/data/SDeposit.DB"}, root + "/data/SDeposit.DB", "client data"},
        {{"--pdf", root + "/data/new.pdf"}, root + "/data/new.pdf", "client data"},
        {{"--pdf", root + "/system/BROKERS.DB"}, root + "/system/BROKERS.DB", "client system"},
        {{"--pdf", root + "/shared/CUSIP.DB"}, root + "/shared/CUSIP.DB", "client shared"},
        {{"--png", root + "/data"}, root + "/data/page-001.png", "client data"},
        {{"--png", root + "/shared/pages"}, root + "/shared/pages", "client shared"},
        {{"--pdf", out.filePath("innocent.pdf")}, root + "/data/LClient.DB", "client data"},
        {{"--pdf", out.filePath("reports/Stock.DB")}, root + "/data/Stock.DB", "client data"},
        {{"--pdf", root + "/startup.ini"}, root + "/startup.ini", "configuration file"},
        {{"--pdf", root + "/STARTUP.INI"}, root + "/STARTUP.INI", "configuration file"},
        {{"--html", root + "/users/TULMW.INI"}, root + "/users/TULMW.INI", "configuration file"},
        {{"--pdf", root + "/Disclaim.txt"}, root + "/Disclaim.txt", "configuration file"},
        {{"--pdf", root + "/OHYEA.INI"}, root + "/OHYEA.INI", "configuration file"},
        {{"--html", root + "/email.ini"}, root + "/email.ini", "configuration file"},
    };
    const auto data = snapshot(root + "/data");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination.join(' ').toStdString());
        const QByteArray before = digest(c.target);
        const ProgramRun r = report(sample(c.destination));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("refusing to write")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Generating Sample")) << "refused before the report";
        EXPECT_EQ(digest(c.target), before);
    }
    EXPECT_EQ(snapshot(root + "/data"), data);
    // Beside them, in the program directory itself, a report may go.
    const ProgramRun ok = report(sample({"--pdf", root + "/report.pdf"}));
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    QFile::remove(root + "/report.pdf");
}

// A write that fails (here a file-size limit) is an error naming the file;
// the last good file stays, and no partial file is left beside it.
TEST_F(OutputSafety, AFailedWriteKeepsTheOldFileAndFails)
{
    const QString pdf = out.filePath("report.pdf");
    const QString html = out.filePath("report.html");
    const QString pages = out.filePath("pages");
    ASSERT_EQ(report(sample({"--rows", "40", "--pdf", pdf})).exitCode, 0);
    ASSERT_EQ(report(sample({"--rows", "40", "--html", html})).exitCode, 0);
    ASSERT_EQ(report(sample({"--rows", "40", "--png", pages})).exitCode, 0);
    const auto before = snapshot(out.path());
    const auto pagesBefore = snapshot(pages);
    const struct {
        QStringList destination;
        QString named;
    } cases[] = {
        {{"--pdf", pdf}, pdf},
        {{"--html", html}, html},
        {{"--png", pages}, pages + "/page-001.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination.join(' ').toStdString());
        // Big enough to pass the limit; the cache is warm, so only the report writes.
        const ProgramRun r = limited(64, sample(QStringList {"--rows", "4000"} + c.destination));
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("merivane-report: error: Cannot write file " + c.named))
            << r.err.toStdString();
        EXPECT_EQ(snapshot(out.path()), before);
        EXPECT_EQ(snapshot(pages), pagesBefore);
    }
    const QString info = runProgram("pdfinfo", {pdf}).out;
    EXPECT_TRUE(info.contains("Pages:")) << info.toStdString();
}

// Killed while it writes, a run leaves the last good PDF in place.
TEST_F(OutputSafety, TerminatedWhileWritingKeepsTheOldFile)
{
    const QString pdf = out.filePath("report.pdf");
    ASSERT_EQ(report(sample({"--rows", "40", "--pdf", pdf})).exitCode, 0);
    const auto before = snapshot(out.path());
    QProcess p;
    p.setReadChannel(QProcess::StandardError);
    p.start(program(), sample({"--rows", "100000", "--pdf", pdf}));
    ASSERT_TRUE(p.waitForStarted());
    // Pages are written as they are made: a fifth of the rows means pages on disk.
    QByteArray err;
    while (!err.contains(" 20%") && p.state() == QProcess::Running && p.waitForReadyRead(60000))
        err += p.readAllStandardError();
    ASSERT_TRUE(err.contains(" 20%")) << err.toStdString();
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << "ended before it was done";
    EXPECT_EQ(snapshot(out.path()), before);
}

// Pages of an earlier, longer run into the same directory go; nothing else does.
TEST_F(OutputSafety, PngRemovesOnlyItsOwnOldPages)
{
    const QString dir = out.filePath("pages");
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const char* name : {"page-001.png", "page-050.png", "page-1000.png", "page-1.png",
             "notes.txt", "page-002.png.txt"}) {
        QFile f(QDir(dir).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const ProgramRun r = report(sample({"--rows", "90", "--png", dir}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList written = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(written.size(), 2);
    ASSERT_LT(written.size(), 50);
    QStringList expected;
    for (int n = 1; n <= written.size(); ++n)
        expected << QString("page-%1.png").arg(n, 3, 10, QLatin1Char('0'));
    expected << "notes.txt"
             << "page-002.png.txt"
             << "page-1.png";
    expected.sort();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), expected);
    EXPECT_NE(digest(QDir(dir).filePath("page-001.png")), digest(QDir(dir).filePath("notes.txt")));
}

// A log file gets a line per 5 % at most, not one per page.
TEST_F(OutputSafety, ProgressToALogIsBrief)
{
    const QString pdf = out.filePath("long.pdf");
    const ProgramRun r = report(sample({"--rows", "6000", "--pdf", pdf}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
    const QString info = runProgram("pdfinfo", {pdf}).out;
    const auto pages = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
    EXPECT_GT(pages, 60);
    EXPECT_LE(lines.size(), 30) << r.err.toStdString();
    // The last line tells the pages reached.
    EXPECT_TRUE(lines.last().startsWith(QString("Generating Page: %1").arg(pages)))
        << r.err.toStdString();
}

TEST_F(OutputSafety, AnOptionWithOneValueIsGivenOnce)
{
    const QString a = out.filePath("a.pdf"), b = out.filePath("b.pdf");
    for (const QStringList& args :
        {QStringList {"--pdf", a, "--pdf", b}, QStringList {"--pdf", a, "--today", "2023-03-16"},
            QStringList {"--print", "p1", "--print", "p2"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ProgramRun r = report(sample(args));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("is given more than once")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(a) || QFile::exists(b));
    }
}

} // namespace
