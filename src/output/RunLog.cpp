/*
 * Records each report run as one compact JSON line in an append-only history file and reads the
 * lines back. RunRecord::start fills in the time and user, and the job adds options, row counts
 * and written files, each hashed by RunFile::of. RunLog::append writes the line under an exclusive
 * lock and takes back a partial write. readAll parses line by line and recovers a whole record
 * appended after a damaged one, while verifyRunFile compares a recorded file with its current hash
 * and size.
 */
#include "output/RunLog.h"

#include "core/ProgramFiles.h"

#include "output/ReportContext.h"
#include "output/SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString logonUser()
{
    // The account name of the real user id comes first; USER is used only when the password
    // database has no entry.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

bool isSecret(const QString& name)
{
    // Matching is by substring and ignores case, so an option named DbPassword or apiToken is
    // never logged.
    static const char* const words[] = {"password", "passwd", "pwd", "secret", "token"};
    for (const char* w : words)
        if (name.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

std::runtime_error logError(const QString& path, const char* what)
{
    // errno is read here, so the error must be built before any later close or ftruncate can
    // change it.
    return std::runtime_error(QStringLiteral("Cannot write the report history \"%1\": %2 (%3)")
                                  .arg(QDir::toNativeSeparators(path), QString::fromLatin1(what),
                                      QString::fromLocal8Bit(std::strerror(errno)))
                                  .toStdString());
}

// Closes the descriptor (and so drops its lock) however the scope is left.
struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

RunFile RunFile::of(const QString& path)
{
    RunFile f;
    f.path = QFileInfo(path).absoluteFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return f;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // When the open or read fails, the record keeps its path but gets no hash or size, which
    // verifyRunFile reports as Missing.
    if (!hash.addData(&file))
        return f;
    f.sha256 = QString::fromLatin1(hash.result().toHex());
    f.bytes = file.size();
    return f;
}

FileCheck verifyRunFile(const RunFile& file)
{
    if (!QFileInfo(file.path).isFile())
        return FileCheck::Missing;
    const RunFile now = RunFile::of(file.path);
    if (now.sha256.isEmpty())
        return FileCheck::Missing;
    // Same requires both the hash and the byte count to match the recorded ones.
    return now.sha256 == file.sha256 && now.bytes == file.bytes ? FileCheck::Same
                                                                : FileCheck::Changed;
}

RunRecord RunRecord::start(const QString& origin, const QString& report)
{
    RunRecord r;
    r.time = QDateTime::currentDateTimeUtc();
    r.user = logonUser();
    r.origin = origin;
    r.report = report;
    return r;
}

void RunRecord::addOption(const QString& name, const QString& value)
{
    if (!isSecret(name))
        options.append({name, value});
}

void RunRecord::countRows(const QString& section, qint64 n)
{
    // A count for a section already present adds to that section's first entry, so rows keep the
    // order in which sections were first reported.
    for (auto& [name, count] : rows)
        if (name == section) {
            count += n;
            return;
        }
    rows.append({section, n});
}

QString RunRecord::optionsText(const QString& separator) const
{
    QStringList parts;
    for (const auto& [name, value] : options)
        parts << name + QStringLiteral(": ") + value;
    return parts.join(separator);
}

QByteArray RunRecord::toJson() const
{
    QJsonArray opts;
    for (const auto& [name, value] : options)
        opts.append(QJsonArray {name, value});
    QJsonArray counts;
    for (const auto& [name, n] : rows)
        counts.append(QJsonArray {name, n});
    QJsonArray written;
    for (const RunFile& f : files)
        written.append(QJsonObject {{"path", f.path}, {"sha256", f.sha256}, {"bytes", f.bytes}});
    const QJsonObject o {
        {"time", time.toUTC().toString(Qt::ISODateWithMs)},
        {"user", user},
        {"origin", origin},
        {"report", report},
        {"options", opts},
        {"destination", destination},
        {"rows", counts},
        {"pages", pages},
        {"files", written},
        {"outcome", outcome},
        {"message", message},
    };
    // Compact output puts the record on one line, and QJsonObject writes its keys sorted, so
    // "destination" comes first; readAll relies on this.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

RunRecord RunRecord::fromJson(const QByteArray& line, bool* ok)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    RunRecord r;
    // A failed parse still returns a record, with empty strings and zero numbers for the fields it
    // cannot read; only ok tells the caller.
    if (ok)
        *ok = error.error == QJsonParseError::NoError && doc.isObject();
    const QJsonObject o = doc.object();
    r.time = QDateTime::fromString(o.value("time").toString(), Qt::ISODateWithMs);
    r.user = o.value("user").toString();
    r.origin = o.value("origin").toString();
    r.report = o.value("report").toString();
    for (const QJsonValue& v : o.value("options").toArray())
        r.options.append({v.toArray().at(0).toString(), v.toArray().at(1).toString()});
    r.destination = o.value("destination").toString();
    for (const QJsonValue& v : o.value("rows").toArray())
        r.rows.append({v.toArray().at(0).toString(), v.toArray().at(1).toInteger()});
    r.pages = o.value("pages").toInt();
    for (const QJsonValue& v : o.value("files").toArray()) {
        const QJsonObject f = v.toObject();
        r.files.append({f.value("path").toString(), f.value("sha256").toString(),
            f.value("bytes").toInteger()});
    }
    r.outcome = o.value("outcome").toString();
    r.message = o.value("message").toString();
    return r;
}

QString RunLog::defaultPath()
{
    return runLogFilePath();
}

RunLog::RunLog(const QString& path)
    : path_(path)
{
}

namespace {

// The log opened for appending, and kept private (it names clients and the
// files that hold their figures) however it was made.
int openLog(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw logError(path, "cannot open it");
    // The creation mode applies only to a new file, so an existing log is narrowed to owner-only
    // here as well.
    if (::fchmod(fd, 0600) != 0) {
        const std::runtime_error error = logError(path, "cannot make it private");
        ::close(fd);
        throw error;
    }
    return fd;
}

bool endsLine(int fd, off_t size)
{
    char last = '\n';
    // An empty file counts as ending a line; a failed read counts as not ending one, so a newline
    // is added.
    return size == 0 || (::pread(fd, &last, 1, size - 1) == 1 && last == '\n');
}

// Each record starts with its first key (the keys are written sorted); in a
// text value the quotes are escaped, so this never stands inside one.
const QByteArray recordStart = QByteArrayLiteral("{\"destination\":");

} // namespace

// Opens the log as append does, creating it and its directory if needed, and closes it at once
// without writing.
void RunLog::checkWritable() const
{
    ::close(openLog(path_));
}

void RunLog::append(const RunRecord& record) const
{
    QByteArray line = record.toJson() + '\n';
    const Fd f {openLog(path_)};
    // The lock keeps a line whole even where one write could be split
    // (network file systems, lines longer than the pipe buffer).
    while (::flock(f.fd, LOCK_EX) != 0)
        if (errno != EINTR)
            throw logError(path_, "cannot lock it");
    // The size is taken after the lock, so no other writer can add to the file before this write;
    // takeBack truncates back to it.
    const off_t size = ::lseek(f.fd, 0, SEEK_END);
    if (size < 0)
        throw logError(path_, "cannot append to it");
    // A record a killed run left unfinished keeps a line of its own.
    if (!endsLine(f.fd, size))
        line.prepend('\n');
    // A record is there whole or not at all: one cut short (a full disk) is
    // taken back before the error is reported.
    const auto takeBack = [&f, size] { (void)!::ftruncate(f.fd, size); };
    qsizetype done = 0;
    while (done < line.size()) {
        // write may store only part of the line, so the loop goes on from where it stopped.
        const ssize_t n = ::write(f.fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return counts as failure, so the loop cannot spin on a device that accepts
        // nothing.
        if (n <= 0) {
            const std::runtime_error error = logError(path_, "cannot append to it");
            takeBack();
            throw error;
        }
        done += n;
    }
    // The record counts as written only once it reaches the disk; a failed sync removes it as
    // well.
    if (::fsync(f.fd) != 0) {
        const std::runtime_error error = logError(path_, "cannot save it");
        takeBack();
        throw error;
    }
}

QList<RunRecord> RunLog::readAll(int* bad) const
{
    QList<RunRecord> records;
    if (bad)
        *bad = 0;
    QFile file(path_);
    // A missing or unreadable log reads as empty, with bad left at 0.
    if (!file.open(QIODevice::ReadOnly))
        return records;
    while (!file.atEnd()) {
        // Trimming drops the newline and any surrounding whitespace, and blank lines are skipped.
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        bool ok = false;
        RunRecord r = RunRecord::fromJson(line, &ok);
        // A damaged line may still end in a whole record that was appended
        // to it: read on from the last record start that gives one.
        for (qsizetype at = line.lastIndexOf(recordStart); !ok && at > 0;
             at = line.lastIndexOf(recordStart, at - 1)) {
            // When a half-written record is followed on the same line by a whole one, the search
            // finds the second record start, parses from there and counts the line as bad once; at
            // > 0 skips index 0, which was already tried.
            r = RunRecord::fromJson(line.mid(at), &ok);
            if (ok && bad)
                ++*bad;
        }
        if (ok)
            records.append(std::move(r));
        else if (bad)
            ++*bad;
    }
    return records;
}

void ReportContext::countRows(const QString& section, qint64 n) const
{
    // Without a run record, the count is dropped.
    if (runRecord)
        runRecord->countRows(section, n);
}
