#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// One file a run wrote, with what it held then.
struct RunFile {
    QString path;
    QString sha256; // lower-case hex
    qint64 bytes = 0;

    // Reads the file as it is now; sha256 stays empty when it cannot be read.
    static RunFile of(const QString& path);
};

// One report run as the run log keeps it. Options are what the user chose;
// they never carry a password (see RunRecord::addOption).
struct RunRecord {
    QDateTime time; // UTC, when the run started
    QString user; // the logon name
    QString origin; // "window" or "command line"
    QString report; // the report's title
    QList<std::pair<QString, QString>> options; // in the order given
    QString destination; // "Preview", "Printer ...", "PDF file", "E-mail ..."
    QList<std::pair<QString, qint64>> rows; // rows printed per section
    int pages = 0;
    QList<RunFile> files;
    QString outcome; // "done", "cancelled" or "failed"
    QString message; // why it failed

    // A record of a run starting now, by the logon user.
    static RunRecord start(const QString& origin, const QString& report);

    // Adds an option; one whose name speaks of a password or secret is left
    // out, so that no caller can put one into the log by mistake.
    void addOption(const QString& name, const QString& value);
    // Adds n rows to a section (a section first counted gets its place).
    void countRows(const QString& section, qint64 n);
    void addFile(const QString& path) { files.append(RunFile::of(path)); }
    // "name: value" per option, one text: document metadata, the history window.
    QString optionsText(const QString& separator = QStringLiteral("; ")) const;

    QByteArray toJson() const; // one line, no line break
    static RunRecord fromJson(const QByteArray& line, bool* ok = nullptr);
};

// Whether a kept file is still what the run wrote.
enum class FileCheck { Same, Changed, Missing };
FileCheck verifyRunFile(const RunFile& file);

// The append-only log of report runs: one JSON line per run in the user's own
// store, beside the settings. Appends take an exclusive lock on the file and
// write the whole line with one write on a file opened for appending, so
// runs of several processes never mix or lose lines.
class RunLog {
public:
    // MERIVANE_RUN_LOG when set, else "report-history.jsonl" beside the
    // settings store.
    static QString defaultPath();

    explicit RunLog(const QString& path = defaultPath());
    QString path() const { return path_; }

    // Throws std::runtime_error naming the file when it cannot be written.
    // A record is written whole or not at all; the file is the user's alone
    // (mode 0600) whatever it was.
    void append(const RunRecord& record) const;
    // Throws as append() would, writing nothing: called before a run writes
    // its output, so that no output is left without its record.
    void checkWritable() const;
    // Every record, oldest first; lines that do not read are counted in bad.
    // A whole record at the end of a damaged line is read.
    QList<RunRecord> readAll(int* bad = nullptr) const;

private:
    QString path_;
};
