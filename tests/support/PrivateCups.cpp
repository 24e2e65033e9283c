/*
 * Runs a private CUPS print server for tests. start() checks for root and the needed system files,
 * builds a temporary tree shared with the lp group, and writes cupsd's two configuration files
 * pointing every path into that tree. It also writes cups-pdf's per-queue file under /etc/cups,
 * exports CUPS_SERVER, launches cupsd in the foreground and polls for its socket, then adds the
 * queue with lpadmin. Any failing step goes through fail(), which records the reason and calls
 * stop(). stop() ends cupsd and removes the /etc file, and the destructor calls it. waitForJob()
 * follows the scheduler's log to hand out each finished PDF in job order, and pdfPageInfo() reads
 * page sizes from pdfinfo.
 */
#include "support/PrivateCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixed system locations; start() fails with the missing path if any of these three is absent.
const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

// True only when the file opened, truncating any old content, and the write reported no error.
bool writeText(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// cupsd drops to the lp group for its filters: the tree must be theirs too.
void shareWithLp(const QString& path, bool directory)
{
    // Without an lp group only the mode is set. If chown fails, the mode is left unchanged as
    // well.
    if (const group* lp = getgrnam("lp")) {
        if (chown(qPrintable(path), 0, lp->gr_gid) != 0)
            return; // cupsd says what it cannot reach in its log
    }
    chmod(qPrintable(path), directory ? 0775 : 0664);
}

} // namespace

PrivateCups::~PrivateCups()
{
    stop();
}

QString PrivateCups::socket() const
{
    // Empty until start() has made the temporary tree.
    return dir_ ? dir_->filePath(QStringLiteral("run/cups.sock")) : QString();
}

QString PrivateCups::outputDir() const
{
    return dir_ ? dir_->filePath(QStringLiteral("out")) : QString();
}

QString PrivateCups::errorLog() const
{
    // Before start() the file name is empty, the open fails and the result is empty.
    QFile f(dir_ ? dir_->filePath(QStringLiteral("log/error_log")) : QString());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.startsWith("D ")) // the debug lines drown the rest
            lines << QString::fromUtf8(line);
    // Keeps at most the last 40 remaining lines: 100 lines give mid(60).
    return lines.mid(std::max<qsizetype>(0, lines.size() - 40)).join(u'\n');
}

// Stopping here cleans up a half-started server and the /etc file, so every early `return
// fail(...)` in start() leaves nothing running.
bool PrivateCups::fail(const QString& why)
{
    problem_ = why;
    stop();
    return false;
}

// Counts a timeout after 60 s, a crash or a nonzero exit code as failure, and puts the merged
// output in problem_. It does not stop the server; start() passes problem_ to fail() for that.
bool PrivateCups::run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        problem_ = QStringLiteral("%1 %2 failed: %3")
                       .arg(program, args.join(u' '), QString::fromUtf8(p.readAll()));
        return false;
    }
    return true;
}

bool PrivateCups::start()
{
    if (geteuid() != 0)
        return fail(QStringLiteral("cupsd runs the cups-pdf backend as root: run as root"));
    for (const QString& file : {kCupsd, kPdfBackend, kPdfPpd})
        if (!QFileInfo::exists(file))
            return fail(file + QStringLiteral(" is missing (scripts/install-deps.sh installs it)"));

    // Each start() gets a new tree. Assigning replaces an earlier one, which QTemporaryDir removes
    // on destruction by default.
    dir_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("cups-XXXXXX")));
    if (!dir_->isValid())
        return fail(QStringLiteral("no temporary directory"));
    const QString root = dir_->path();
    shareWithLp(root, true);
    for (const char* sub : {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "state", "run",
             "log", "out", "pdf-spool"}) {
        const QString path = dir_->filePath(QString::fromLatin1(sub));
        QDir().mkpath(path);
        shareWithLp(path, true);
    }
    // The process id keeps the /etc/cups file name apart from other test processes: pid 4321 gives
    // MerivaneTest4321 and /etc/cups/cups-pdf-MerivaneTest4321.conf.
    queue_ = QStringLiteral("MerivaneTest%1").arg(getpid());
    const QString conf = dir_->filePath(QStringLiteral("conf"));
    // Listens only on the socket path and lets anyone in. PreserveJobFiles keeps each spooled
    // document for jobDocument(). The written result is not checked here.
    writeText(conf + QStringLiteral("/cupsd.conf"),
        QStringLiteral("Listen %1\n"
                       "LogLevel debug\n"
                       "WebInterface No\n"
                       "Browsing No\n"
                       "DefaultAuthType None\n"
                       "PreserveJobFiles Yes\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                       "</Policy>\n")
            .arg(socket()));
    writeText(conf + QStringLiteral("/cups-files.conf"),
        QStringLiteral("ServerRoot %1/conf\n"
                       "RequestRoot %1/spool\n"
                       "TempDir %1/spool/tmp\n"
                       "CacheDir %1/cache\n"
                       "StateDir %1/state\n"
                       "ErrorLog %1/log/error_log\n"
                       "AccessLog %1/log/access_log\n"
                       "PageLog %1/log/page_log\n"
                       "User lp\nGroup lp\nSystemGroup root\n"
                       "FileDevice No\n")
            .arg(root));
    for (const char* name : {"cupsd.conf", "cups-files.conf"})
        shareWithLp(conf + u'/' + QString::fromLatin1(name), false);

    // cups-pdf's settings for this queue only: output, spool and log under ours.
    pdfConf_ = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue_);
    // Unlike the files inside the temporary tree, this write is checked: cups-pdf's output, spool
    // and log are directed into the tree only through it.
    if (!writeText(pdfConf_,
            QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/pdf-spool\nLog %1/log\n"
                           "LogType 3\nGrp root\n")
                .arg(root)))
        return fail(QStringLiteral("cannot write ") + pdfConf_);

    // Set before cupsd and lpadmin start, so lpadmin and any program the test runs later reach
    // this server rather than the system one.
    qputenv("CUPS_SERVER", socket().toUtf8());
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground as this QProcess's child, so state(), terminate() and
    // kill() act on the scheduler itself.
    cupsd_.start(kCupsd,
        {QStringLiteral("-f"), QStringLiteral("-c"), conf + QStringLiteral("/cupsd.conf"),
            QStringLiteral("-s"), conf + QStringLiteral("/cups-files.conf")});
    if (!cupsd_.waitForStarted(10000))
        return fail(QStringLiteral("cupsd did not start: ") + cupsd_.errorString());
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms for up to 30 s. If cupsd exits first, its output and the log tail become
    // the reason.
    while (!QFileInfo::exists(socket())) {
        if (cupsd_.state() == QProcess::NotRunning)
            return fail(
                QStringLiteral("cupsd ended: ") + QString::fromUtf8(cupsd_.readAll()) + errorLog());
        if (waited.elapsed() > 30000)
            return fail(QStringLiteral("cupsd opened no socket: ") + errorLog());
        QThread::msleep(50);
    }
    // -E enables the new queue and lets it accept jobs as soon as lpadmin returns.
    if (!run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), queue_, QStringLiteral("-v"),
                QStringLiteral("cups-pdf:/") + queue_, QStringLiteral("-P"), kPdfPpd,
                // Poppler's own PostScript loses the text on the way back to
                // PDF; cairo's keeps it readable for pdftotext.
                QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo"),
                QStringLiteral("-E")}))
        return fail(problem_);
    return true;
}

// Can be called more than once. cupsd gets SIGTERM and up to 10 s before kill(). Clearing pdfConf_
// makes the removal happen once. dir_ is kept, so logs, outputs and spooled documents stay
// readable after stopping.
void PrivateCups::stop()
{
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }
    if (!pdfConf_.isEmpty()) {
        QFile::remove(pdfConf_);
        pdfConf_.clear();
    }
}

QString PrivateCups::jobDocument(int job) const
{
    // Job numbers are zero-padded to five digits: job 7 gives spool/d00007-001.
    return dir_ ? dir_->filePath(QStringLiteral("spool/d%1-001").arg(job, 5, 10, QLatin1Char('0')))
                : QString();
}

// Rereads the whole log every 200 ms and waits for job seen_ + 1. Sorting by time, reversed, puts
// the oldest PDF first, so the PDF for job n is entry n − 1, counting one PDF per job. seen_
// advances only on success, so after an empty result the same job is waited for again.
QString PrivateCups::waitForJob()
{
    // The scheduler logs the end of each job once its backend (cups-pdf,
    // after ghostscript) has finished: then the file is whole.
    const int job = seen_ + 1;
    const QString done = QStringLiteral("[Job %1] Job completed.").arg(job);
    const QString failed = QStringLiteral("[Job %1] Job stopped").arg(job);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 120000) {
        QFile log(dir_ ? dir_->filePath(QStringLiteral("log/error_log")) : QString());
        const QString text
            = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        if (text.contains(failed))
            return {};
        if (text.contains(done)) {
            const QFileInfoList files = QDir(outputDir())
                                            .entryInfoList({QStringLiteral("*.pdf")}, QDir::Files,
                                                QDir::Time | QDir::Reversed);
            if (files.size() < job)
                return {};
            seen_ = job;
            return files.at(job - 1).filePath();
        }
        QThread::msleep(200);
    }
    return {};
}

// Asks pdfinfo for pages 1 to 100000 so it prints one size line and one rot line per page. "Page
// 1 size: 612 x 792" adds {612, 792, 0}, and "Page 1 rot: 90" then sets that entry's rotation.
// Rotation lines naming a page with no size line are ignored. If pdfinfo prints nothing, the list
// is empty.
QList<PdfPageInfo> pdfPageInfo(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100000"),
            pdf});
    p.waitForFinished(60000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression size(
        QStringLiteral("^Page\\s+(\\d+) size:\\s+([\\d.]+) x ([\\d.]+)"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression rot(
        QStringLiteral("^Page\\s+(\\d+) rot:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    QList<PdfPageInfo> pages;
    for (auto m = size.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        pages.append({match.captured(2).toDouble(), match.captured(3).toDouble(), 0});
    }
    for (auto m = rot.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        const int n = match.captured(1).toInt();
        if (n >= 1 && n <= pages.size())
            pages[n - 1].rotation = match.captured(2).toInt();
    }
    return pages;
}
