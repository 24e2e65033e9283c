/*
 * Two ByteSource implementations sit behind the factory functions: a read-only file whose size is
 * recorded once at open, and a QByteArray held in memory. Both check the requested range with
 * contains() before touching data, so a read past the end fails instead of returning fewer bytes.
 */
#include "ByteSource.h"

#include <cstring>

namespace paradox {

namespace {

class FileSource : public ByteSource {
public:
    explicit FileSource(const QString& path)
        : file_(path)
    {
    }
    bool open(QString* error)
    {
        if (!file_.open(QIODevice::ReadOnly)) {
            *error = file_.errorString();
            return false;
        }
        size_ = file_.size();
        return true;
    }
    qint64 size() const override { return size_; }
    bool readAt(qint64 offset, char* dest, qint64 len) override
    {
        if (!contains(offset, len))
            return false;
        // pos_ tracks where the file position already is, so back-to-back sequential reads skip
        // the seek.
        if (pos_ != offset && !file_.seek(offset))
            return false;
        const qint64 got = file_.read(dest, len);
        // After a short read the position is unknown; -1 never equals a valid offset, so the next
        // read seeks again.
        pos_ = got == len ? offset + len : -1;
        return got == len;
    }

private:
    QFile file_;
    qint64 size_ = 0;
    qint64 pos_ = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(const QByteArray& data)
        : data_(data)
    {
    }
    qint64 size() const override { return data_.size(); }
    bool readAt(qint64 offset, char* dest, qint64 len) override
    {
        if (!contains(offset, len))
            return false;
        if (len > 0)
            std::memcpy(dest, data_.constData() + offset, size_t(len));
        return true;
    }

private:
    QByteArray data_;
};

} // namespace

std::unique_ptr<ByteSource> ByteSource::fromFile(const QString& path, QString* error)
{
    auto source = std::make_unique<FileSource>(path);
    if (!source->open(error))
        return nullptr;
    return source;
}

std::unique_ptr<ByteSource> ByteSource::fromMemory(const QByteArray& data)
{
    return std::make_unique<MemorySource>(data);
}

} // namespace paradox
