/*
 * Resolves a record's blob pointer into the blob bytes stored in the .MB file. read() splits the
 * pointer into a 256-aligned block offset and an index byte. An index of 0xFF means a single blob
 * block with a 9-byte header, and any other index names an entry in a sub-allocated block's table.
 * Every read goes through readBlock(), which checks the range and, for encrypted tables, reads and
 * decrypts whole 4096-byte chunks. All damage is reported by throwing Error with the file path.
 */
#include "MemoFileReader.h"

#include "BlockDecryption.h"
#include "ParadoxTable.h"

namespace paradox {

namespace {

constexpr qint64 kChunk = 4096;
constexpr int kSingleBlob = 2;
constexpr int kSubAllocated = 3;
constexpr int kSingleHeader = 9;
constexpr int kIndexStart = 12;
constexpr int kIndexEntry = 5;

quint32 le16(const char* p)
{
    return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8;
}

quint32 le32(const char* p)
{
    return le16(p) | le16(p + 2) << 16;
}

} // namespace

MemoFileReader::MemoFileReader(
    std::unique_ptr<ByteSource> source, const QString& path, quint32 encryption)
    : source_(std::move(source))
    , path_(path)
    , encryption_(encryption)
{
}

void MemoFileReader::fail(const QString& problem) const
{
    throw Error(path_, problem);
}

QByteArray MemoFileReader::readBlock(qint64 offset, qint64 len)
{
    // Encrypted files decrypt in whole chunks from the block start.
    const qint64 want = encryption_ ? ((len + kChunk - 1) / kChunk) * kChunk : len;
    // With encryption, a 9-byte request becomes 4096 bytes, and that whole chunk must lie inside
    // the file.
    if (!source_->contains(offset, want))
        fail(QStringLiteral("blob block at offset %1 lies outside the file").arg(offset));
    QByteArray data(want, Qt::Uninitialized);
    if (!source_->readAt(offset, data.data(), want))
        fail(QStringLiteral("cannot read the blob block at offset %1").arg(offset));
    if (encryption_)
        decryptMbBlock(data.data(), int(want), encryption_);
    return data;
}

QByteArray MemoFileReader::read(quint32 pointer, quint32 length)
{
    // Example: pointer 0x00012305 gives block offset 0x12300 and index 5.
    const qint64 blockOffset = pointer & 0xFFFFFF00u;
    const int index = int(pointer & 0xFF);
    if (blockOffset == 0)
        fail(QStringLiteral("bad blob pointer 0x%1").arg(pointer, 0, 16));
    if (index == 0xFF)
        return readSingle(blockOffset, length);
    return readSubAllocated(blockOffset, index, length);
}

QByteArray MemoFileReader::readSingle(qint64 blockOffset, quint32 length)
{
    const qint64 total = kSingleHeader + qint64(length);
    // When encrypted, the whole blob is fetched now because it is decrypted from the block start
    // anyway; otherwise only the header is read first.
    const QByteArray head = readBlock(blockOffset, encryption_ ? total : kSingleHeader);
    if (uchar(head[0]) != kSingleBlob)
        fail(QStringLiteral("blob at offset %1 is not a blob block").arg(blockOffset));
    // Bytes 1-2 give the block's size in 4096-byte chunks and bytes 3-6 the blob length, which
    // must equal the record's length and fit after the header.
    const qint64 chunks = le16(head.constData() + 1);
    if (le32(head.constData() + 3) != length || total > chunks * kChunk)
        fail(QStringLiteral("blob at offset %1 does not match its record (length %2)")
                 .arg(blockOffset)
                 .arg(length));
    if (encryption_)
        return head.mid(kSingleHeader, qsizetype(length));
    return readBlock(blockOffset + kSingleHeader, length).left(qsizetype(length));
}

QByteArray MemoFileReader::readSubAllocated(qint64 blockOffset, int index, quint32 length)
{
    const QByteArray block = readBlock(blockOffset, kChunk);
    // Example: index 2 puts its entry at 12 + 2*5 = 22.
    const qint64 entry = kIndexStart + qint64(index) * kIndexEntry;
    if (uchar(block[0]) != kSubAllocated || entry + kIndexEntry > kChunk)
        fail(QStringLiteral("bad blob pointer 0x%1")
                 .arg(quint32(blockOffset) | quint32(index), 0, 16));
    // Index entry: start and size in 16-byte paragraphs, then the
    // modification number and the bytes used in the last paragraph.
    const qint64 start = qint64(uchar(block[entry])) * 16;
    const qint64 paragraphs = uchar(block[entry + 1]);
    // Example: 3 paragraphs with 7 bytes used in the last give (3-1)*16 + 7 = 39 bytes.
    const qint64 stored = (paragraphs - 1) * 16 + uchar(block[entry + 4]);
    if (start == 0 || paragraphs == 0 || stored != length || start + length > kChunk)
        fail(QStringLiteral("blob %1 in the block at offset %2 does not match its record")
                 .arg(index)
                 .arg(blockOffset));
    return block.mid(qsizetype(start), qsizetype(length));
}

} // namespace paradox
