#pragma once

// Reads memo and blob data from a table's .MB file.

#include "ByteSource.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace paradox {

class MemoFileReader {
public:
    MemoFileReader(std::unique_ptr<ByteSource> source, const QString& path, quint32 encryption);

    // pointer and length as the record stores them; throws Error on a bad
    // pointer or a damaged blob block.
    QByteArray read(quint32 pointer, quint32 length);
    QString path() const { return path_; }

private:
    QByteArray readBlock(qint64 offset, qint64 len);
    QByteArray readSingle(qint64 blockOffset, quint32 length);
    QByteArray readSubAllocated(qint64 blockOffset, int index, quint32 length);
    [[noreturn]] void fail(const QString& problem) const;

    std::unique_ptr<ByteSource> source_;
    QString path_;
    quint32 encryption_;
};

} // namespace paradox
