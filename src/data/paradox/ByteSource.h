#pragma once

// Random access to the bytes of a table or blob file, from disk or memory.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace paradox {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;
    // Reads exactly len bytes at offset; false when they are not all there.
    virtual bool readAt(qint64 offset, char* dest, qint64 len) = 0;

    bool contains(qint64 offset, qint64 len) const
    {
        return offset >= 0 && len >= 0 && offset <= size() && len <= size() - offset;
    }

    static std::unique_ptr<ByteSource> fromFile(const QString& path, QString* error);
    static std::unique_ptr<ByteSource> fromMemory(const QByteArray& data);
};

} // namespace paradox
