#pragma once

#include <QSaveFile>
#include <QString>

// A report file written whole or not at all: the bytes go to a temporary
// file beside the target, and the target is replaced only when every write,
// the flush and the close succeeded. Destroyed without commit() (a failure,
// an exception, a cancelled report) the target stays as it was.
class OutputFile {
public:
    explicit OutputFile(const QString& path);

    // Throws RenderError naming the file when it cannot be created: called
    // before the report is built, it finds an unwritable destination early.
    void open();
    QIODevice* device() { return &file_; }
    // Writes out what is buffered; throws RenderError naming the file and the
    // reason when any write so far failed.
    void flush();
    // Throws RenderError naming the file when any write failed.
    void commit();
    // Throws RenderError naming the file and why (reported, or found again
    // where the library lost it: a full disk, a file size limit).
    [[noreturn]] void fail(const QString& reported) const;
    QString path() const { return path_; }

private:
    QString failureReason(const QString& reported) const;

    QString path_;
    QSaveFile file_;
};
