/*
 * Reads and checks the header of a Paradox .DB file and turns it into a TableHeader.
 * TableHeader::parse reads the whole header into memory, then parseGeometry, parseFields,
 * parseNames and checkPassword run over it in that order, each filling or checking part of the
 * result through a HeaderBytes view that throws Error on any read past its end. Field widths are
 * summed and must equal the stored record size. Names are decoded with the header's code page or,
 * when it holds none, the one from the open options.
 */
#include "TableHeader.h"

#include "BcdDecode.h"
#include "BlockDecryption.h"

#include <QByteArray>

namespace paradox {

namespace {

// Field descriptors start here below level 40; kExtendedHeader is where they start from level 40
// on.
constexpr int kCommonHeader = 0x58;
constexpr int kExtendedHeader = 0x78;

// Bounds-checked little-endian reads from the header bytes.
class HeaderBytes {
public:
    // Holds references, so the QByteArray and path must outlive it; parse keeps both on its stack
    // for the whole parse.
    HeaderBytes(const QByteArray& data, const QString& path)
        : data_(data)
        , path_(path)
    {
    }
    int size() const { return int(data_.size()); }
    quint32 u8(int at) const { return uchar(at8(at, 1)[0]); }
    quint32 u16(int at) const
    {
        const char* p = at8(at, 2);
        return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8;
    }
    // Little-endian: bytes 01 02 03 04 read as 0x04030201.
    quint32 u32(int at) const { return u16(at) | u16(at + 2) << 16; }
    const char* at8(int at, int len) const
    {
        // Compares against size() - len instead of at + len, so a large offset cannot overflow the
        // check.
        if (at < 0 || len < 0 || at > size() - len)
            throw Error(path_, QStringLiteral("the header is too short"));
        return data_.constData() + at;
    }

private:
    const QByteArray& data_;
    const QString& path_;
};

// Returns 0 for a byte outside these cases, which parseGeometry refuses. Levels from 40 up select
// the extended header layout, and level 70 selects the longer table name slot in parseNames.
int formatLevel(quint32 versionByte)
{
    if (versionByte == 3)
        return 30;
    if (versionByte == 4)
        return 35;
    if (versionByte >= 5 && versionByte <= 9)
        return 40;
    if (versionByte == 10 || versionByte == 11)
        return 50;
    if (versionByte == 12)
        return 70;
    return 0;
}

// Bytes a field takes in the record; 0 for a size its type cannot have.
int recordWidth(FieldType type, int size)
{
    // For BCD the size byte is a digit count, so every count up to kBcdDigits gives the same
    // kBcdBytes width.
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Bytes:
        return size >= 1 ? size : 0;
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::Time:
    case FieldType::AutoInc:
        return size == 4 ? 4 : 0;
    case FieldType::Short:
        return size == 2 ? 2 : 0;
    case FieldType::Money:
    case FieldType::Number:
    case FieldType::Timestamp:
        return size == 8 ? 8 : 0;
    case FieldType::Logical:
        return size == 1 ? 1 : 0;
    case FieldType::Bcd:
        return size <= kBcdDigits ? kBcdBytes : 0;
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        return size >= 10 ? size : 0;
    }
    return 0;
}

bool isKnownType(quint32 code)
{
    return (code >= 0x01 && code <= 0x06) || code == 0x09 || (code >= 0x0C && code <= 0x10)
        || (code >= 0x14 && code <= 0x18);
}

// Reads the 16-bit header size at offset 2 first, then the whole header in one read. A size below
// the common header or beyond the file is refused before the buffer is allocated.
QByteArray readHeaderBytes(ByteSource& source, const QString& path)
{
    if (source.size() < kCommonHeader)
        throw Error(path,
            QStringLiteral("file is too short to be a Paradox table (%1 bytes)")
                .arg(source.size()));
    char head[4];
    source.readAt(0, head, 4);
    const int headerSize = int(uchar(head[2]) | uchar(head[3]) << 8);
    if (headerSize < kCommonHeader || headerSize > source.size())
        throw Error(path, QStringLiteral("bad header size %1").arg(headerSize));
    QByteArray bytes(headerSize, Qt::Uninitialized);
    if (!source.readAt(0, bytes.data(), headerSize))
        throw Error(path, QStringLiteral("cannot read the header"));
    return bytes;
}

// File type, format level and block size are checked before anything depends on them, and the
// record must fit in a block with 6 bytes to spare.
void parseGeometry(const HeaderBytes& h, TableHeader& r, qint64 fileSize, const QString& path)
{
    const quint32 fileType = h.u8(4);
    if (fileType != 0 && fileType != 2)
        throw Error(path, QStringLiteral("not a Paradox table (file type %1)").arg(fileType));
    r.info.fileVersion = formatLevel(h.u8(0x39));
    if (r.info.fileVersion == 0)
        throw Error(path, QStringLiteral("unknown file format version %1").arg(h.u8(0x39)));
    r.info.recordSize = int(h.u16(0));
    r.headerSize = h.size();
    const quint32 blockKb = h.u8(5);
    if (blockKb < 1 || blockKb > 32)
        throw Error(path, QStringLiteral("bad block size code %1").arg(blockKb));
    r.info.blockSize = int(blockKb) * 1024;
    if (r.info.recordSize < 1 || r.info.recordSize > r.info.blockSize - 6)
        throw Error(path, QStringLiteral("bad record size %1").arg(r.info.recordSize));
    r.info.recordCount = h.u32(6);
    r.firstBlock = int(h.u16(0x0E));
    // The last block may be cut short after its last record.
    r.availableBlocks = int((fileSize - r.headerSize + r.info.blockSize - 1) / r.info.blockSize);
    const int fileBlocks = int(h.u16(0x0C));
    // Only a header that counts more blocks than the file holds is an error; extra bytes at the
    // end are accepted.
    if (fileBlocks > r.availableBlocks)
        throw Error(path,
            QStringLiteral("file is truncated: the header counts %1 blocks, "
                           "the file holds %2")
                .arg(fileBlocks)
                .arg(r.availableBlocks));
    r.info.keyFieldCount = int(h.u16(0x23));
    // From level 40 the encryption word and code page sit in the extended header. Older files
    // carry the word at 0x25 and no code page, so codePage stays 0.
    const bool extended = r.info.fileVersion >= 40;
    r.encryption = extended ? h.u32(0x5C) : h.u32(0x25);
    r.info.encrypted = r.encryption != 0;
    r.info.codePage = extended ? int(h.u16(0x6A)) : 0;
}

// Walks the type/size byte pairs, giving each field the running offset, and returns where the name
// list begins.
int parseFields(const HeaderBytes& h, TableHeader& r, const QString& path)
{
    const int count = int(h.u16(0x21));
    if (count < 1)
        throw Error(path, QStringLiteral("the table has no fields"));
    const int start = r.info.fileVersion >= 40 ? kExtendedHeader : kCommonHeader;
    if (start + 2 * count > h.size())
        throw Error(path, QStringLiteral("the list of %1 fields runs past the header").arg(count));
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        const quint32 code = h.u8(start + 2 * i);
        const int size = int(h.u8(start + 2 * i + 1));
        if (!isKnownType(code))
            throw Error(path,
                QStringLiteral("field %1 has a type this reader does not know "
                               "(0x%2)")
                    .arg(i + 1)
                    .arg(code, 2, 16, QLatin1Char('0')));
        FieldInfo field;
        field.type = FieldType(code);
        field.size = size;
        field.offset = offset;
        const int width = recordWidth(field.type, size);
        if (width == 0)
            throw Error(path,
                QStringLiteral("field %1 (%2) has an impossible size %3")
                    .arg(i + 1)
                    .arg(fieldTypeName(field.type))
                    .arg(size));
        offset += width;
        r.info.hasBlobFile = r.info.hasBlobFile || (code >= 0x0C && code <= 0x10);
        r.fields.push_back(field);
    }
    // The summed widths must equal the stored record size exactly, so every field offset lies
    // inside a record.
    if (offset != r.info.recordSize)
        throw Error(path,
            QStringLiteral("record size %1 does not match its fields (%2 bytes)")
                .arg(r.info.recordSize)
                .arg(offset));
    if (r.info.keyFieldCount > count)
        throw Error(path, QStringLiteral("bad key field count %1").arg(r.info.keyFieldCount));
    // Field types, then the table name pointer and one name pointer per field.
    return start + 2 * count + 4 + 4 * count;
}

// Skips the table name slot (261 bytes at level 70, 79 below), then reads one NUL-terminated name
// per field. Example: a level 70 table with 3 fields gets 120 + 6 + 4 + 12 = 142 from parseFields,
// so the first name is read at 403.
void parseNames(const HeaderBytes& h, TableHeader& r, int at, const QString& path)
{
    at += r.info.fileVersion >= 70 ? 261 : 79; // the table name
    for (FieldInfo& field : r.fields) {
        if (at >= h.size())
            throw Error(path, QStringLiteral("the field names run past the header"));
        const char* p = h.at8(at, 1);
        const int room = h.size() - at;
        // A name with no NUL before the header ends is refused, so decode never reads past the
        // buffer.
        const void* nul = std::memchr(p, 0, size_t(room));
        if (!nul)
            throw Error(path, QStringLiteral("the field names run past the header"));
        const int len = int(static_cast<const char*>(nul) - p);
        field.name = r.codec->decode(p, len);
        at += len + 1;
    }
}

// Runs last, so a password is only checked once the layout has passed. An unencrypted table
// ignores any password given.
void checkPassword(const TableHeader& r, const OpenOptions& options, const QString& path)
{
    if (!r.encryption)
        return;
    if (options.password.isEmpty())
        throw Error(path, QStringLiteral("the table is password protected"));
    if (passwordChecksum(options.password) != r.encryption)
        throw Error(path, QStringLiteral("wrong password"));
}

} // namespace

TableHeader TableHeader::parse(ByteSource& source, const QString& path, const OpenOptions& options)
{
    const QByteArray bytes = readHeaderBytes(source, path);
    const HeaderBytes h(bytes, path);
    TableHeader r;
    parseGeometry(h, r, source.size(), path);
    const int namesAt = parseFields(h, r, path);
    // Only a 0 in the header, which is always the case below level 40, falls back to
    // options.defaultCodePage.
    const int codePage = r.info.codePage ? r.info.codePage : options.defaultCodePage;
    // A code page the decoder cannot handle arrives as runtime_error and is rethrown as Error
    // naming the file.
    try {
        r.codec = std::make_shared<CodePageDecoder>(codePage);
    } catch (const std::runtime_error&) {
        throw Error(path, QStringLiteral("unsupported code page %1").arg(codePage));
    }
    parseNames(h, r, namesAt, path);
    checkPassword(r, options, path);
    return r;
}

} // namespace paradox
