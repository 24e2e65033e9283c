#include "output/RunLog.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

#include <sys/stat.h>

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

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

// An environment variable set for the runs a test starts, restored after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : name_(name)
        , old_(qgetenv(name))
        , was_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnv()
    {
        if (was_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool was_;
};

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
        // The system's reason, also where the library writing the file lost it.
        EXPECT_TRUE(r.err.contains("File too large")) << r.err.toStdString();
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

// The files the program keeps for itself are no report's target: the
// compliance record, the settings, the report definitions, the cache and
// the scratch stores stay as they were, and later runs still work.
TEST_F(OutputSafety, TheProgramsOwnFilesAreRefused)
{
    const QString root = demo();
    const ScopedEnv config("MERIVANE_CONFIG_DIR", out.filePath("config"));
    const ScopedEnv log("MERIVANE_RUN_LOG", out.filePath("config/report-history.jsonl"));
    ASSERT_EQ(report(sample({"--pdf", out.filePath("first.pdf")})).exitCode, 0);
    QFile settings(out.filePath("config/merivane.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Sample]\nx=1\n");
    settings.close();
    const QString cache = root + "/private/merivane-cache/DbMain.sqlite";
    ASSERT_TRUE(QFile::exists(cache));
    const struct {
        QStringList destination;
        QString target;
    } cases[] = {
        {{"--pdf", out.filePath("config/report-history.jsonl")},
            out.filePath("config/report-history.jsonl")},
        {{"--html", out.filePath("config/MERIVANE.INI")}, out.filePath("config/merivane.ini")},
        {{"--pdf", root + "/CReport.rav"}, root + "/CReport.rav"},
        {{"--pdf", root + "/new.rav"}, root + "/new.rav"},
        {{"--pdf", cache}, cache},
        {{"--png", root + "/private/merivane-cache"},
            root + "/private/merivane-cache/page-001.png"},
        {{"--pdf", root + "/private/merivane-scratch/mine.sqlite"},
            root + "/private/merivane-scratch/mine.sqlite"},
        {{"--pdf", root + "/private/merivane-scratch.sqlite"},
            root + "/private/merivane-scratch.sqlite"},
    };
    const QString logPath = out.filePath("config/report-history.jsonl");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination.join(' ').toStdString());
        const QByteArray before = digest(c.target);
        const QByteArray logBefore = readAll(logPath);
        const ProgramRun r = report(sample(c.destination));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("refusing to write")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Generating Sample")) << "refused before the report";
        // The log only gains the refused run's record.
        if (c.target == logPath)
            EXPECT_TRUE(readAll(logPath).startsWith(logBefore));
        else
            EXPECT_EQ(digest(c.target), before);
    }
    const ProgramRun after = report(sample({"--pdf", out.filePath("after.pdf")}));
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    int bad = 0;
    EXPECT_GE(RunLog(out.filePath("config/report-history.jsonl")).readAll(&bad).size(), 2);
    EXPECT_EQ(bad, 0);
}

// A device, a pipe or a link to one is not replaced by a file, nor fed.
TEST_F(OutputSafety, ATargetThatIsNotARegularFileIsRefused)
{
    const QString fifo = out.filePath("pipe.pdf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = out.filePath("null.pdf");
    ASSERT_TRUE(QFile::link("/dev/null", link));
    for (const QString& target : {fifo, link, QString("/dev/null")}) {
        for (const char* kind : {"--pdf", "--html"}) {
            SCOPED_TRACE((kind + (" " + target)).toStdString());
            const ProgramRun r = report(sample({kind, target}));
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(r.err.contains("it is not a regular file")) << r.err.toStdString();
        }
    }
    struct stat st { };
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(QFile::encodeName(link).constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// The run log: checked before anything is written, a record written whole or
// not at all (the file stays readable to its last record), each option once.
TEST_F(OutputSafety, TheRunLogKeepsWholeRecordsOrStopsTheRun)
{
    // Where the log cannot be made, no report is written either.
    {
        QFile blocker(out.filePath("file"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        const ScopedEnv log("MERIVANE_RUN_LOG", out.filePath("file/report-history.jsonl"));
        const ProgramRun r = report(sample({"--pdf", out.filePath("unlogged.pdf")}));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("report history")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out.filePath("unlogged.pdf")));
    }
    // A full disk while the record is written takes the whole record back.
    const QString path = out.filePath("report-history.jsonl");
    const ScopedEnv log("MERIVANE_RUN_LOG", path);
    ASSERT_EQ(report(sample({"--rows", "5", "--pdf", out.filePath("first.pdf")})).exitCode, 0);
    const int limit = 256; // KiB
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray record = f.readAll();
        f.close();
        ASSERT_TRUE(f.open(QIODevice::Append));
        while (f.size() + record.size() < limit * 1024 - 50)
            f.write(record);
        // Blank lines up to just below the limit: the next record passes it.
        f.write(QByteArray(limit * 1024 - 50 - f.size(), '\n'));
    }
    const QByteArray before = digest(path);
    const ProgramRun full
        = limited(limit, sample({"--rows", "5", "--pdf", out.filePath("second.pdf")}));
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.err.contains("report history")) << full.err.toStdString();
    EXPECT_EQ(digest(path), before);
    ASSERT_EQ(report(sample({"--rows", "5", "--pdf", out.filePath("third.pdf")})).exitCode, 0);
    int bad = 0;
    const QList<RunRecord> all = RunLog(path).readAll(&bad);
    EXPECT_EQ(bad, 0);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.last().outcome, "done");
    EXPECT_TRUE(all.last().files.value(0).path.endsWith("third.pdf"));
    // An option given many times is recorded once, with its values.
    QStringList where;
    for (int i = 0; i < 400; ++i)
        where << "--where"
              << "City = Boston";
    const ProgramRun many = report(
        QStringList {"client-list", "--program-dir", demo(), "--pdf", out.filePath("list.pdf")}
        + where);
    ASSERT_EQ(many.exitCode, 0) << many.err.toStdString();
    const RunRecord last = RunLog(path).readAll().last();
    int named = 0;
    for (const auto& [name, value] : last.options)
        if (name == "where") {
            ++named;
            EXPECT_EQ(value.count("City = Boston"), 400);
        }
    EXPECT_EQ(named, 1);
    EXPECT_LT(last.toJson().size(), 40000);
}

// An export the disk cut short is no success: the run fails saying why, the
// old file stays, and the run log says so.
TEST_F(OutputSafety, AnExportCutShortFailsAndKeepsTheOldFile)
{
    const ScopedEnv log("MERIVANE_RUN_LOG", out.filePath("report-history.jsonl"));
    const QString xlsx = out.filePath("rows.xlsx");
    const QString csv = out.filePath("rows");
    ASSERT_TRUE(QDir().mkpath(csv));
    const struct {
        QStringList destination;
        QString file; // what must stay as it was
        const char* reason;
    } cases[] = {
        // The workbook's rows pass 40 KiB long before they are packed.
        {{"--xlsx", xlsx}, xlsx, "disk full"},
        {{"--csv", csv}, csv + "/Transaction Blotter - Stocks - Funds.csv", "File too large"},
    };
    int runs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination.join(' ').toStdString());
        const QStringList args = QStringList {"transaction-blotter", "--program-dir", demo(),
                                     "--from", "01/01/1990", "--to", "12/31/2030"}
            + c.destination;
        const ProgramRun good = report(args);
        ASSERT_EQ(good.exitCode, 0) << good.err.toStdString();
        ASSERT_GT(QFileInfo(c.file).size(), 20 * 1024) << "the file must pass the limit";
        const QByteArray before = digest(c.file);
        // The cache's own files (32 KiB of shared memory index) stay within it.
        const ProgramRun cut = limited(40, args);
        EXPECT_EQ(cut.exitCode, 1) << cut.err.toStdString();
        EXPECT_TRUE(cut.err.contains(c.reason)) << cut.err.toStdString();
        EXPECT_EQ(digest(c.file), before);
        runs += 2;
        const QList<RunRecord> all = RunLog(out.filePath("report-history.jsonl")).readAll();
        ASSERT_EQ(all.size(), runs);
        EXPECT_EQ(all.last().outcome, "failed");
        EXPECT_TRUE(all.last().files.isEmpty());
    }
}

} // namespace
