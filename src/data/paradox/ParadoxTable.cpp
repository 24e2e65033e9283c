/*
 * Reads a Paradox table record by record and decodes its fields. Table::open() and openMemory()
 * parse the header, attach a MemoFileReader when the header has a blob file and one is available,
 * and size a one-block buffer. next() follows the chain of data blocks from the header's first
 * block, loading one block at a time into Impl and pointing record at the current record inside
 * it. Field accessors read from that pointer, so every call needs a current record. When the chain
 * ends, the number of records seen is checked against the header, and a chain that loops back
 * throws Error.
 */
#include "ParadoxTable.h"

#include "BcdDecode.h"
#include "BlockDecryption.h"
#include "ByteSource.h"
#include "CodePageDecoder.h"
#include "MemoFileReader.h"
#include "TableHeader.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstring>

namespace paradox {

namespace {

constexpr int kBlockHeader = 6;
constexpr int kBlobPointer = 10;
// Added to a stored day number to get the Julian day QDate expects.
constexpr qint64 kJulianDayOfDayZero = 1721425; // day 1 is 0001-01-01
constexpr qint64 kMsPerDay = 86400000;

quint32 be16(const uchar* p)
{
    return quint32(p[0]) << 8 | p[1];
}

quint32 be32(const uchar* p)
{
    return be16(p) << 16 | be16(p + 2);
}

// Blob pointer and length words in a record are little-endian, unlike field values.
quint32 le32(const uchar* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Integers are big-endian with the sign bit flipped, so they sort as bytes.
qint64 decodeInt(const uchar* p, int size)
{
    // Example: stored bytes 80 05 give 0x8005 ^ 0x8000 = 5, and 7F FB give 0xFFFB, which is -5.
    if (size == 2)
        return qint16(quint16(be16(p) ^ 0x8000u));
    // Any size other than 2 is read as four bytes.
    return qint32(be32(p) ^ 0x80000000u);
}

// Doubles: positive values have the sign bit flipped, negative ones every bit.
double decodeDouble(const uchar* p)
{
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | p[i];
    // A set top bit marks a stored positive value, which only needs its sign bit cleared;
    // otherwise every bit was inverted and is inverted back.
    if (p[0] & 0x80)
        bits ^= quint64(1) << 63;
    else
        bits = ~bits;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool allZero(const uchar* p, int size)
{
    for (int i = 0; i < size; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

bool isBlobType(FieldType type)
{
    switch (type) {
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        return true;
    default:
        return false;
    }
}

bool isTextType(FieldType type)
{
    return type == FieldType::Alpha || type == FieldType::Memo || type == FieldType::FormattedMemo;
}

QDateTime timestampFromMs(double ms)
{
    // NaN, infinity or magnitudes beyond 1e17 ms yield an invalid QDateTime rather than
    // overflowing the day arithmetic.
    if (!std::isfinite(ms) || std::fabs(ms) > 1e17)
        return {};
    const qint64 total = qint64(std::llround(ms));
    qint64 days = total / kMsPerDay;
    qint64 rest = total % kMsPerDay;
    // Division truncates toward zero, so a negative total borrows a day: -1 ms becomes day -1 at
    // 23:59:59.999.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    const QDate date = QDate::fromJulianDay(days + kJulianDayOfDayZero);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(rest)), Qt::UTC);
}

QString findBlobFile(const QString& dbPath)
{
    const QFileInfo info(dbPath);
    // The .MB name is matched ignoring case, so LClient.DB finds lclient.MB; an empty string means
    // no match was found.
    const QString wanted = info.completeBaseName() + QStringLiteral(".mb");
    const QDir dir = info.absoluteDir();
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

} // namespace

QString fieldTypeName(FieldType type)
{
    // Display names; Blob is shown as Binary and FormattedMemo as FmtMemo.
    switch (type) {
    case FieldType::Alpha:
        return QStringLiteral("Alpha");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::Short:
        return QStringLiteral("Short");
    case FieldType::Long:
        return QStringLiteral("Long");
    case FieldType::Money:
        return QStringLiteral("Money");
    case FieldType::Number:
        return QStringLiteral("Number");
    case FieldType::Logical:
        return QStringLiteral("Logical");
    case FieldType::Memo:
        return QStringLiteral("Memo");
    case FieldType::Blob:
        return QStringLiteral("Binary");
    case FieldType::FormattedMemo:
        return QStringLiteral("FmtMemo");
    case FieldType::Ole:
        return QStringLiteral("OLE");
    case FieldType::Graphic:
        return QStringLiteral("Graphic");
    case FieldType::Time:
        return QStringLiteral("Time");
    case FieldType::Timestamp:
        return QStringLiteral("Timestamp");
    case FieldType::AutoInc:
        return QStringLiteral("AutoInc");
    case FieldType::Bcd:
        return QStringLiteral("BCD");
    case FieldType::Bytes:
        return QStringLiteral("Bytes");
    }
    // Reached only for a value outside the listed enumerators.
    return QStringLiteral("Unknown");
}

// what() carries the same "file: problem" text that message() rebuilds.
Error::Error(const QString& file, const QString& problem)
    : std::runtime_error((file + QStringLiteral(": ") + problem).toStdString())
    , file_(file)
    , problem_(problem)
{
}

QString Error::message() const
{
    return file_ + QStringLiteral(": ") + problem_;
}

// Holds the sources, parsed header, blob reader, decoder and scan cursor behind Table.
struct Table::Impl {
    QString path;
    TableHeader header;
    std::unique_ptr<ByteSource> db;
    std::unique_ptr<MemoFileReader> blobs;
    // Shares the decoder object the header holds.
    std::shared_ptr<CodePageDecoder> codec;

    // Scan state: the current block and the record inside it.
    std::vector<char> block;
    // Indexed by block number; slot 0 is unused, so it holds availableBlocks + 1 entries.
    std::vector<bool> visited;
    int nextBlock = -1; // -1: scan not started
    int blockNo = 0;
    int recordsInBlock = 0;
    int recordInBlock = 0;
    // Records passed so far, including the current one; recordNumber() is this minus one.
    qint64 scanned = 0;
    // Points into block, so it changes whenever another block is loaded; null means no current
    // record and accessors fail.
    const uchar* record = nullptr;
    bool oneBlock = false; // seekBlock(): next() ends with the block
    // Cached per loaded block; mutable so the const blockFingerprint() can fill it.
    mutable bool fingerprintKnown = false;
    mutable quint64 fingerprint = 0;

    [[noreturn]] void fail(const QString& problem) const { throw Error(path, problem); }
    void resetScan();
    bool loadBlock(int number);
    void finishScan() const;
    const uchar* field(int index, const FieldInfo** info) const;
    QByteArray blobData(const FieldInfo& info, const uchar* p) const;
};

void Table::Impl::resetScan()
{
    // Clearing visited lets a new scan walk the same chain, and nextBlock -1 makes next() start
    // from header.firstBlock.
    visited.assign(size_t(header.availableBlocks) + 1, false);
    nextBlock = -1;
    blockNo = 0;
    recordsInBlock = 0;
    recordInBlock = 0;
    scanned = 0;
    record = nullptr;
    oneBlock = false;
    fingerprintKnown = false;
}

// Reads one data block; returns false when it holds no records.
bool Table::Impl::loadBlock(int number)
{
    // Block numbers count from 1 and may not exceed the header's availableBlocks.
    if (number < 1 || number > header.availableBlocks)
        fail(QStringLiteral("block %1 lies outside the file").arg(number));
    // A block met twice means the next-block links form a cycle; without this check next() would
    // never end.
    if (visited[size_t(number)])
        fail(QStringLiteral("the block list loops back to block %1").arg(number));
    visited[size_t(number)] = true;
    const int size = header.info.blockSize;
    // Example: headerSize 2048 and blockSize 4096 put block 3 at 2048 + 2*4096 = 10240.
    const qint64 offset = header.headerSize + qint64(number - 1) * size;
    // Paradox may cut the last block short after its last record.
    const int present = int(qMin<qint64>(size, db->size() - offset));
    // Fewer than 6 bytes cannot hold the block header.
    if (present < kBlockHeader || !db->readAt(offset, block.data(), present))
        fail(QStringLiteral("cannot read block %1").arg(number));
    // Clears the bytes the file did not supply, so the buffer keeps nothing from the previous
    // block.
    std::memset(block.data() + present, 0, size_t(size - present));
    if (header.encryption)
        decryptDbBlock(block.data(), size, header.encryption, number);
    const auto* p = reinterpret_cast<const uchar*>(block.data());
    blockNo = number;
    fingerprintKnown = false;
    // Header bytes 0-1 hold the next block number, little-endian; 0 ends the chain.
    nextBlock = int(p[0] | p[1] << 8);
    // Bytes 4-5 hold the offset of the last record from the first, signed; a negative value means
    // the block is empty.
    const int lastOffset = qint16(quint16(p[4] | p[5] << 8));
    const int recordSize = header.info.recordSize;
    if (lastOffset < 0)
        return (recordsInBlock = 0) != 0;
    // The offset must land on a record boundary, and the last record must end inside the bytes
    // actually read.
    if (lastOffset % recordSize != 0 || kBlockHeader + lastOffset + recordSize > present)
        fail(QStringLiteral("block %1 states an impossible record count").arg(number));
    // Example: recordSize 50 and lastOffset 100 give 100/50 + 1 = 3 records.
    recordsInBlock = lastOffset / recordSize + 1;
    return true;
}

void Table::Impl::finishScan() const
{
    // Called from next() only after walking the whole chain; a scan started by seekBlock() returns
    // before reaching it.
    if (scanned != header.info.recordCount)
        fail(QStringLiteral("the header states %1 records but the blocks hold %2")
                 .arg(header.info.recordCount)
                 .arg(scanned));
}

const uchar* Table::Impl::field(int index, const FieldInfo** info) const
{
    if (!record)
        fail(QStringLiteral("no current record"));
    if (index < 0 || size_t(index) >= header.fields.size())
        fail(QStringLiteral("no field number %1").arg(index));
    *info = &header.fields[size_t(index)];
    // Field offsets come from the header and are relative to the record start.
    return record + (*info)->offset;
}

QByteArray Table::Impl::blobData(const FieldInfo& info, const uchar* p) const
{
    // A blob field ends with a 10-byte tail: a 4-byte pointer, a 4-byte length, then two bytes not
    // read here. The bytes before the tail hold short values inline; a 20-byte memo field keeps up
    // to 10 bytes.
    const int inlineSize = info.size - kBlobPointer;
    const quint32 pointer = le32(p + inlineSize);
    const quint32 length = le32(p + inlineSize + 4);
    if (length == 0)
        return {};
    // Pointer 0 with a length that fits means the value sits wholly in the record's leading bytes.
    if (pointer == 0 && length <= quint32(inlineSize))
        return QByteArray(reinterpret_cast<const char*>(p), qsizetype(length));
    // Only values that overflow the record need the .MB, so the error waits until one is read.
    if (!blobs)
        fail(QStringLiteral("its blob file (.MB) is missing; field %1 needs it").arg(info.name));
    return blobs->read(pointer, length);
}

Table::Table()
    : d(std::make_unique<Impl>())
{
}
Table::~Table() = default;

std::unique_ptr<Table> Table::open(const QString& dbPath, const OpenOptions& options)
{
    // Checks for the file first so a missing file gets a plain "file not found".
    if (!QFileInfo::exists(dbPath))
        throw Error(dbPath, QStringLiteral("file not found"));
    QString error;
    auto source = ByteSource::fromFile(dbPath, &error);
    if (!source)
        throw Error(dbPath, QStringLiteral("cannot open: %1").arg(error));
    std::unique_ptr<Table> table(new Table);
    table->d->path = dbPath;
    table->d->db = std::move(source);
    table->d->header = TableHeader::parse(*table->d->db, dbPath, options);
    // Short memos sit in the record, so a table may do without its .MB
    // until a value needs it.
    const QString mbPath = table->d->header.info.hasBlobFile ? findBlobFile(dbPath) : QString();
    if (!mbPath.isEmpty()) {
        auto mb = ByteSource::fromFile(mbPath, &error);
        // A .MB file that exists but cannot be opened is an error, unlike one that is absent.
        if (!mb)
            throw Error(mbPath, QStringLiteral("cannot open: %1").arg(error));
        table->d->blobs
            = std::make_unique<MemoFileReader>(std::move(mb), mbPath, table->d->header.encryption);
    }
    table->d->codec = table->d->header.codec;
    // One block's worth of buffer, reused by every loadBlock().
    table->d->block.resize(size_t(table->d->header.info.blockSize));
    table->d->resetScan();
    return table;
}

std::unique_ptr<Table> Table::openMemory(
    const QByteArray& db, const QByteArray& mb, const QString& name, const OpenOptions& options)
{
    std::unique_ptr<Table> table(new Table);
    table->d->path = name;
    table->d->db = ByteSource::fromMemory(db);
    table->d->header = TableHeader::parse(*table->d->db, name, options);
    // A null mb means no blob data was given; an empty but non-null array still attaches a reader,
    // whose reads then fail the range check.
    if (table->d->header.info.hasBlobFile && !mb.isNull()) {
        table->d->blobs = std::make_unique<MemoFileReader>(ByteSource::fromMemory(mb),
            name + QStringLiteral(" (.MB)"), table->d->header.encryption);
    }
    table->d->codec = table->d->header.codec;
    table->d->block.resize(size_t(table->d->header.info.blockSize));
    table->d->resetScan();
    return table;
}

QString Table::path() const
{
    return d->path;
}

const TableInfo& Table::info() const
{
    return d->header.info;
}

const std::vector<FieldInfo>& Table::fields() const
{
    return d->header.fields;
}

int Table::fieldIndex(QStringView name) const
{
    const auto& fields = d->header.fields;
    // Case-insensitive linear search; the first match wins, and -1 means none.
    for (size_t i = 0; i < fields.size(); ++i)
        if (QStringView(fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool Table::next()
{
    // Within the loaded block, moving on is just pointer arithmetic.
    if (d->record && d->recordInBlock + 1 < d->recordsInBlock) {
        ++d->recordInBlock;
        d->record += d->header.info.recordSize;
        ++d->scanned;
        return true;
    }
    d->record = nullptr;
    // After seekBlock(), the scan stops at the end of that block instead of following its
    // next-block link.
    if (d->oneBlock)
        return false;
    // nextBlock -1 means the scan has not started, so it begins at the header's first block; 0
    // means the chain has ended.
    int number = d->nextBlock < 0 ? d->header.firstBlock : d->nextBlock;
    while (number != 0) {
        // Empty blocks are skipped by following their link.
        if (d->loadBlock(number)) {
            d->recordInBlock = 0;
            d->record = reinterpret_cast<const uchar*>(d->block.data()) + kBlockHeader;
            ++d->scanned;
            return true;
        }
        number = d->nextBlock;
    }
    // Marks the chain as ended, so later calls skip the loop, check the count again and return
    // false.
    d->nextBlock = 0;
    d->finishScan();
    return false;
}

void Table::rewind()
{
    d->resetScan();
}

int Table::blockNumber() const
{
    // Block numbers start at 1, so 0 signals no current record, just as -1 does for the in-block
    // index.
    return d->record ? d->blockNo : 0;
}

int Table::recordInBlock() const
{
    return d->record ? d->recordInBlock : -1;
}

namespace {

quint64 mix(quint64 h)
{
    // Spreads each input bit over the whole word.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

quint64 rotl(quint64 x, int r)
{
    // Callers pass r from 1 to 63; r of 0 would shift by 64.
    return x << r | x >> (64 - r);
}

quint64 load64(const uchar* p)
{
    quint64 w;
    // memcpy reads the word without alignment requirements, in host byte order.
    std::memcpy(&w, p, 8);
    return w;
}

// A fast 64-bit hash: not for secrets, only to tell changed blocks apart.
// Four independent lanes of 8 bytes each keep the multiplier busy: a refresh
// hashes every block of the table.
quint64 hashBytes(const uchar* p, size_t n, quint64 seed)
{
    constexpr quint64 k1 = 0x9e3779b185ebca87ULL, k2 = 0xc2b2ae3d27d4eb4fULL;
    quint64 lane[4] = {seed + k1 + k2, seed + k2, seed, seed - k1};
    size_t i = 0;
    // Whole 32-byte stripes feed the four lanes; remaining 8-byte words and the tail are folded in
    // afterwards.
    for (; i + 32 <= n; i += 32) {
        for (int l = 0; l < 4; ++l)
            lane[l] = rotl(lane[l] + load64(p + i + 8 * l) * k2, 31) * k1;
    }
    quint64 h = rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18);
    // Mixing in the length separates inputs that differ only by trailing zero bytes, which the
    // zero-padded tail would otherwise hide.
    h ^= n * k1;
    for (; i + 8 <= n; i += 8)
        h = rotl(h ^ mix(load64(p + i)), 27) * k1;
    quint64 tail = 0;
    // Fewer than 8 bytes remain and the rest of tail stays zero; n - i may be 0.
    std::memcpy(&tail, p + i, n - i);
    return mix(h ^ mix(tail ^ 0x27d4eb2f165667c5ULL));
}

} // namespace

quint64 Table::blockFingerprint() const
{
    // Returns 0 when there is no current record.
    if (!d->record)
        return 0;
    if (!d->fingerprintKnown) {
        const auto* records = reinterpret_cast<const uchar*>(d->block.data()) + kBlockHeader;
        // Only the used records are hashed, seeded with their count, so the block header and
        // unused space never change the result.
        d->fingerprint
            = hashBytes(records, size_t(d->recordsInBlock) * size_t(d->header.info.recordSize),
                quint64(d->recordsInBlock));
        d->fingerprintKnown = true;
    }
    return d->fingerprint;
}

int Table::recordsInBlock() const
{
    return d->record ? d->recordsInBlock : 0;
}

bool Table::nextBlock()
{
    if (d->record) {
        // Counts the skipped records as scanned so finishScan()'s total still matches, then next()
        // loads the following block. Example: 10 records at index 3 add 6, and next() adds 1 for
        // the new block's first record.
        d->scanned += d->recordsInBlock - d->recordInBlock - 1;
        d->recordInBlock = d->recordsInBlock - 1;
    }
    return next();
}

bool Table::seekBlock(int number)
{
    // Clearing the visited mark lets the same block be sought again; numbers out of range are
    // rejected by loadBlock().
    if (number >= 1 && number < int(d->visited.size()))
        d->visited[size_t(number)] = false;
    d->record = nullptr;
    // Stays set until rewind(), so later next() calls stop at this block's end.
    d->oneBlock = true;
    // An empty block leaves no current record.
    if (!d->loadBlock(number))
        return false;
    d->recordInBlock = 0;
    d->record = reinterpret_cast<const uchar*>(d->block.data()) + kBlockHeader;
    return true;
}

qint64 Table::recordNumber() const
{
    // Zero-based, since scanned already counts the current record.
    return d->record ? d->scanned - 1 : -1;
}

bool Table::isNull(int field) const
{
    const FieldInfo* info;
    const uchar* p = d->field(field, &info);
    switch (info->type) {
    case FieldType::Alpha:
    case FieldType::Logical:
        // Alpha and Logical fields are empty when their first byte is 0.
        return p[0] == 0;
    case FieldType::Bcd:
        return bcdIsNull(p);
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        // Blob-like fields count as null when the stored length is 0.
        return le32(p + info->size - kBlobPointer + 4) == 0;
    default:
        // Other types are null only when every byte is zero; a stored 0 is not, because its
        // flipped sign bit makes 0x8000.
        return allZero(p, info->size);
    }
}

QString Table::text(int field) const
{
    const FieldInfo* info;
    const uchar* p = d->field(field, &info);
    if (info->type == FieldType::Alpha)
        return d->codec->decodeZ(reinterpret_cast<const char*>(p), info->size);
    if (isNull(field))
        return {};
    if (isTextType(info->type)) {
        const QByteArray raw = d->blobData(*info, p);
        // Memo text also stops at its first NUL.
        return d->codec->decodeZ(raw.constData(), raw.size());
    }
    if (info->type == FieldType::Bcd)
        return decimal(field);
    // Other types format their value() as a string.
    return value(field).toString();
}

QByteArrayView Table::utf8Text(int field, std::string& buffer) const
{
    const FieldInfo* info;
    const uchar* p = d->field(field, &info);
    const CodePageDecoder& codec = *d->codec;
    // An Alpha field in a single-byte code page becomes UTF-8 without building a QString.
    if (info->type == FieldType::Alpha && codec.singleByte()) {
        const auto* s = reinterpret_cast<const char*>(p);
        const void* nul = std::memchr(s, 0, size_t(info->size));
        const qsizetype len = nul ? static_cast<const char*>(nul) - s : info->size;
        bool ascii = codec.asciiAsIs();
        for (qsizetype i = 0; ascii && i < len; ++i)
            ascii = uchar(s[i]) < 0x80;
        // When every byte is ASCII and ASCII maps to itself, the view points into the block buffer
        // and holds only until another block is loaded.
        if (ascii)
            return QByteArrayView(s, len);
        buffer.clear();
        codec.appendUtf8(s, len, buffer);
        return QByteArrayView(buffer.data(), qsizetype(buffer.size()));
    }
    // Other cases convert through text() into buffer; the view holds while buffer is unchanged.
    const QByteArray utf8 = text(field).toUtf8();
    buffer.assign(utf8.constData(), size_t(utf8.size()));
    return QByteArrayView(buffer.data(), qsizetype(buffer.size()));
}

qint64 Table::integer(int field) const
{
    const FieldInfo* info;
    const uchar* p = d->field(field, &info);
    if (isNull(field))
        return 0;
    switch (info->type) {
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return decodeInt(p, info->size);
    case FieldType::Logical:
        // Logical stores 0x81 for true; any other byte counts as false.
        return p[0] == 0x81 ? 1 : 0;
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Bcd: {
        const double v = number(field);
        // NaN, infinity and values outside the qint64 range give 0 instead of an undefined
        // conversion.
        return std::isfinite(v) && std::fabs(v) < 9.2e18 ? std::llround(v) : 0;
    }
    default:
        return 0;
    }
}

double Table::number(int field) const
{
    const FieldInfo* info;
    const uchar* p = d->field(field, &info);
    if (isNull(field))
        return 0;
    switch (info->type) {
    case FieldType::Number:
    case FieldType::Money:
        return decodeDouble(p);
    case FieldType::Bcd:
        // For BCD fields the header's size holds the number of decimals.
        return bcdToDouble(p, info->size);
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
    case FieldType::Logical:
        return double(integer(field));
    default:
        return 0;
    }
}

QString Table::decimal(int field) const
{
    const FieldInfo* info;
    const uchar* p = d->field(field, &info);
    if (isNull(field))
        return {};
    switch (info->type) {
    case FieldType::Bcd:
        return bcdToString(p, info->size);
    case FieldType::Number:
    case FieldType::Money:
        // 17 significant digits let the double be read back exactly.
        return QString::number(decodeDouble(p), 'g', 17);
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return QString::number(decodeInt(p, info->size));
    default:
        return {};
    }
}

bool Table::logical(int field) const
{
    const FieldInfo* info;
    const uchar* p = d->field(field, &info);
    // A Logical field reads its byte even when empty; other types are true when their integer is
    // non-zero.
    if (info->type == FieldType::Logical)
        return p[0] == 0x81;
    return integer(field) != 0;
}

QDate Table::date(int field) const
{
    const FieldInfo* info;
    const uchar* p = d->field(field, &info);
    if (isNull(field))
        return {};
    if (info->type == FieldType::Date)
        return QDate::fromJulianDay(decodeInt(p, 4) + kJulianDayOfDayZero);
    if (info->type == FieldType::Timestamp)
        return timestampFromMs(decodeDouble(p)).date();
    return {};
}

QTime Table::time(int field) const
{
    const FieldInfo* info;
    const uchar* p = d->field(field, &info);
    if (isNull(field))
        return {};
    if (info->type == FieldType::Time) {
        const qint64 ms = decodeInt(p, 4);
        // Times are milliseconds since midnight; values outside one day give an invalid QTime.
        return ms >= 0 && ms < kMsPerDay ? QTime::fromMSecsSinceStartOfDay(int(ms)) : QTime();
    }
    if (info->type == FieldType::Timestamp)
        return timestampFromMs(decodeDouble(p)).time();
    return {};
}

QDateTime Table::timestamp(int field) const
{
    const FieldInfo* info;
    const uchar* p = d->field(field, &info);
    if (isNull(field))
        return {};
    if (info->type == FieldType::Timestamp)
        return timestampFromMs(decodeDouble(p));
    if (info->type == FieldType::Date)
        return QDateTime(date(field), QTime(0, 0), Qt::UTC);
    return {};
}

QByteArray Table::bytes(int field) const
{
    const FieldInfo* info;
    const uchar* p = d->field(field, &info);
    if (isBlobType(info->type))
        return isNull(field) ? QByteArray() : d->blobData(*info, p);
    // Other fields return their raw stored bytes; BCD uses a fixed 17-byte width because its size
    // holds the decimals.
    const int width = info->type == FieldType::Bcd ? kBcdBytes : info->size;
    return QByteArray(reinterpret_cast<const char*>(p), width);
}

qint64 Table::blobSize(int field) const
{
    const FieldInfo* info;
    const uchar* p = d->field(field, &info);
    if (isBlobType(info->type))
        return le32(p + info->size - kBlobPointer + 4);
    if (info->type == FieldType::Bytes)
        return info->size;
    return 0;
}

QVariant Table::value(int field) const
{
    const FieldInfo* info;
    d->field(field, &info);
    // A null value of any type becomes an invalid QVariant.
    if (isNull(field))
        return {};
    switch (info->type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        return text(field);
    case FieldType::Date:
        return date(field);
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        // fromValue keeps the integer as qint64 in the variant.
        return QVariant::fromValue(integer(field));
    case FieldType::Money:
    case FieldType::Number:
    case FieldType::Bcd:
        return number(field);
    case FieldType::Logical:
        return logical(field);
    case FieldType::Time:
        return time(field);
    case FieldType::Timestamp:
        return timestamp(field);
    default:
        // Remaining types, such as blobs and Bytes, return their raw bytes.
        return bytes(field);
    }
}

} // namespace paradox
