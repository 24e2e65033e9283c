/*
 * Writes a Paradox table as a .DB file, plus a .MB blob file when any field has a memo or blob
 * type. The constructor checks the fields and options, fills in default sizes and record offsets,
 * and creates the files. append() encodes one row into a record buffer through encodeField, which
 * hands each value to FieldEncoder or writeBlob, then copies the record into the current block
 * buffer. Full blocks go to disk behind a header region whose size headerSize() knows in advance,
 * so finish() writes the header last, once row, block and autoincrement counts are final. Values
 * too long for their record slot go into the .MB file through storeBlob.
 */
#include "data/paradox/ParadoxWriter.h"

#include <QFileInfo>

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace paradox {

namespace {

constexpr int kHeaderFixedSize = 0x78;
constexpr int kTableNameSize = 261;
constexpr int kBlockHeaderSize = 6;
constexpr int kMbChunk = 4096;
constexpr int kBlobTail = 10; // offset, length and modification number
// QDate(1, 1, 1) has Julian Day 1721426, so dayNumber gives it 1 and 0001-01-02 gives 2.
constexpr qint64 kJulianDayOfYearOne = 1721425; // Paradox day 1 is 0001-01-01
constexpr double kMsPerDay = 86400000.0;

bool isBlobType(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::Blob || type == FieldType::FormattedMemo
        || type == FieldType::Ole || type == FieldType::Graphic;
}

// Only the low 16 bits of v are written; higher bits are dropped.
void putLe16(char* p, quint32 v)
{
    p[0] = char(v & 0xff);
    p[1] = char((v >> 8) & 0xff);
}

void putLe32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xff);
}

// Writes the low `bytes` bytes of v most significant first, so putBe(p, 0x1234, 2) stores 0x12
// then 0x34.
void putBe(char* p, quint64 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        p[i] = char(v & 0xff);
        v >>= 8;
    }
}

// Numbers sort as unsigned bytes: positive values get the sign bit set,
// negative values are inverted.
void putDouble(char* p, double v)
{
    // -0.0 compares equal to 0.0, and this assignment makes both encode identically.
    if (v == 0.0)
        v = 0.0; // no negative zero
    quint64 bits = std::bit_cast<quint64>(v);
    // Example: 1.0 (0x3FF0…) becomes 0xBFF0…, while -1.0 (0xBFF0…) is inverted to 0x400F…, so -1
    // sorts below 1. Zero becomes 0x8000…, which differs from the all-zero bytes of an empty
    // field.
    bits = (bits >> 63) ? ~bits : (bits | (quint64(1) << 63));
    putBe(p, bits, 8);
}

// Stores v in two's complement, truncated to `bytes` bytes, with the top bit flipped: a short 1
// becomes 0x8001, -1 becomes 0x7FFF and 0 becomes 0x8000, which keeps it apart from an empty
// field.
void putSigned(char* p, qint64 v, int bytes)
{
    const quint64 flip = quint64(1) << (8 * bytes - 1);
    putBe(p, (quint64(v) ^ flip), bytes);
}

// Text to the table's code page; characters it lacks become '?'.
class Encoder {
public:
    // If iconv cannot open this code page, cd_ stays -1 and valid() reports false; the TableWriter
    // constructor fails in that case.
    explicit Encoder(int codePage)
    {
        const QByteArray name = "CP" + QByteArray::number(codePage) + "//TRANSLIT";
        cd_ = iconv_open(name.constData(), "UTF-8");
    }
    ~Encoder()
    {
        if (cd_ != iconv_t(-1))
            iconv_close(cd_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    bool valid() const { return cd_ != iconv_t(-1); }

    // ASCII-only text is taken as Latin-1 bytes without calling iconv.
    QByteArray encode(const QString& text)
    {
        bool ascii = true;
        for (QChar c : text)
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
        return ascii ? text.toLatin1() : convert(text.toUtf8());
    }

private:
    QByteArray convert(QByteArray in)
    {
        // Resets the conversion state before each string.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        QByteArray out(in.size() * 2 + 8, '\0');
        char* src = in.data();
        size_t srcLeft = size_t(in.size());
        char* dst = out.data();
        size_t dstLeft = size_t(out.size());
        while (srcLeft > 0) {
            if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
                break;
            if (errno == E2BIG)
                break;
            *dst++ = '?'; // skip one unconvertible UTF-8 sequence
            --dstLeft;
            do {
                ++src;
                --srcLeft;
            } while (srcLeft > 0 && (uchar(*src) & 0xc0) == 0x80);
        }
        // Keeps only the bytes that were actually produced.
        out.truncate(int(dst - out.data()));
        return out;
    }

    iconv_t cd_ = iconv_t(-1);
};

// Gives the size used when FieldInfo.size is 0. For fixed-size types it is also the only size the
// constructor accepts. For BCD it is the number of decimals. Alpha and Bytes get 0, which then
// fails validation, so they need an explicit size.
int defaultSize(FieldType type)
{
    switch (type) {
    case FieldType::Logical:
        return 1;
    case FieldType::Short:
        return 2;
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::AutoInc:
    case FieldType::Time:
        return 4;
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Timestamp:
        return 8;
    case FieldType::Bcd:
        return 2;
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        return 60;
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic:
        return 10;
    case FieldType::Alpha:
    case FieldType::Bytes:
        return 0;
    }
    return 0;
}

// Digits of a decimal value, split into integer and fraction parts.
struct DecimalText {
    bool negative = false;
    QByteArray integer;
    QByteArray fraction;
};

// Accepts an optional sign, then digits with an optional dot. It rejects exponents, separators and
// input with no digits on either side, such as "." or "+". Example: "-007.25" gives negative,
// integer "7" and fraction "25". negative is only set when a sign is present, so callers pass a
// fresh DecimalText.
bool parseDecimal(QString text, DecimalText& out)
{
    text = text.trimmed();
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        out.negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    const qsizetype dot = text.indexOf(u'.');
    out.integer = (dot < 0 ? text : text.left(dot)).toLatin1();
    out.fraction = dot < 0 ? QByteArray() : text.mid(dot + 1).toLatin1();
    if (out.integer.isEmpty() && out.fraction.isEmpty())
        return false;
    for (const QByteArray* part : {&out.integer, &out.fraction})
        for (char c : *part)
            if (c < '0' || c > '9')
                return false;
    while (out.integer.startsWith('0'))
        out.integer.remove(0, 1);
    return true;
}

} // namespace

// A BCD field always takes 17 bytes: a sign-and-decimals byte and 16 bytes holding 32 digits,
// whatever its size says.
int recordBytes(FieldType type, int size)
{
    return type == FieldType::Bcd ? 17 : size;
}

struct TableWriter::Impl {
    QString path;
    WriterOptions options;
    QFile db;
    QFile mb;
    Encoder encoder;
    // block buffers one data block, 6-byte header included, until flushBlock writes it; record is
    // scratch space for the row being encoded.
    QByteArray block;
    QByteArray record;
    int recordsInBlock = 0;
    int recordsPerBlock = 0;
    quint32 blocksWritten = 0;
    // The highest autoincrement value written so far; buildHeader stores it.
    qint64 autoInc = 0;
    bool finished = false;

    Impl(const QString& p, const WriterOptions& o)
        : path(p)
        , options(o)
        , encoder(o.codePage)
    {
    }

    [[noreturn]] void fail(const QString& problem, const QString& file = {}) const
    {
        throw Error(file.isEmpty() ? path : file, problem);
    }

    // The .MB file sits next to the .DB file, and its suffix case follows the .DB suffix: "T.DB"
    // gives "T.MB" and "t.db" gives "t.mb".
    QString mbPath() const
    {
        QFileInfo info(path);
        const QString suffix = info.suffix() == info.suffix().toUpper() ? "MB" : "mb";
        return info.path() + '/' + info.completeBaseName() + '.' + suffix;
    }
};

TableWriter::TableWriter(
    const QString& dbPath, std::vector<FieldInfo> fields, const WriterOptions& options)
    : d(std::make_unique<Impl>(dbPath, options))
    , fields_(std::move(fields))
{
    if (fields_.empty() || fields_.size() > 255)
        d->fail(QStringLiteral("a table needs 1 to 255 fields"));
    if (options.blockSize < 1024 || options.blockSize > 32768 || options.blockSize % 1024)
        d->fail(QStringLiteral("block size %1 is not 1 to 32 KiB").arg(options.blockSize));
    if (options.keyFieldCount < 0 || options.keyFieldCount > int(fields_.size()))
        d->fail(QStringLiteral("bad number of key fields"));
    if (!d->encoder.valid())
        d->fail(QStringLiteral("code page %1 is not supported").arg(options.codePage));
    for (FieldInfo& f : fields_) {
        if (f.size == 0)
            f.size = defaultSize(f.type);
        const bool blob = isBlobType(f.type);
        const bool sized = f.type == FieldType::Alpha || f.type == FieldType::Bytes;
        // BCD allows up to 32 decimals. Blob types allow 10 to 250 bytes including the 10-byte
        // tail. Alpha and Bytes allow 1 to 255. Every other type must have exactly its default
        // size.
        const bool ok = f.type == FieldType::Bcd ? f.size <= 32
            : blob                               ? (f.size >= 10 && f.size <= 250)
            : sized                              ? (f.size >= 1 && f.size <= 255)
                                                 : f.size == defaultSize(f.type);
        if (!ok || f.name.isEmpty() || f.name.size() > 25)
            d->fail(QStringLiteral("field %1 has an invalid name, type or size").arg(f.name));
        // Offsets follow field order. For example, Alpha 20, Long and Bcd get offsets 0, 20 and
        // 24, and the record is 41 bytes long.
        f.offset = recordSize_;
        recordSize_ += recordBytes(f.type, f.size);
    }
    if (recordSize_ > options.blockSize - kBlockHeaderSize || recordSize_ > 4000)
        d->fail(QStringLiteral("records of %1 bytes do not fit a block").arg(recordSize_));
    // With 2048-byte blocks and 41-byte records, (2048 - 6) / 41 gives 49 records per block.
    d->recordsPerBlock = (options.blockSize - kBlockHeaderSize) / recordSize_;
    d->block = QByteArray(options.blockSize, '\0');
    d->record = QByteArray(recordSize_, '\0');
    d->db.setFileName(dbPath);
    if (!d->db.open(QIODevice::ReadWrite | QIODevice::Truncate))
        d->fail(QStringLiteral("cannot create the table: %1").arg(d->db.errorString()));
    // Tables with memo or blob fields always come with their blob file.
    if (std::any_of(
            fields_.begin(), fields_.end(), [](const FieldInfo& f) { return isBlobType(f.type); }))
        openBlobFile();
    else
        QFile::remove(d->mbPath());
}

TableWriter::~TableWriter()
{
    if (!d->finished) {
        try {
            finish();
        } catch (const Error&) {
            // a destructor must not throw; finish() reports errors to callers that ask
        }
    }
}

namespace {

// bad() throws std::invalid_argument; append catches it and rethrows it as Error with the row
// number.
struct FieldEncoder {
    const FieldInfo& field;
    char* out;
    [[noreturn]] void bad(const QString& why) const
    {
        throw std::invalid_argument(
            QStringLiteral("field %1: %2").arg(field.name, why).toStdString());
    }

    qint64 integer(const QVariant& v, qint64 limit) const
    {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        // The range is symmetric, so for a short (limit 0x7fff) the value -32768 is refused along
        // with anything past ±32767.
        if (!ok || n > limit || n < -limit)
            bad(QStringLiteral("%1 is not an integer in range").arg(v.toString()));
        return n;
    }

    double number(const QVariant& v) const
    {
        bool ok = false;
        const double x = v.toDouble(&ok);
        if (!ok || !std::isfinite(x))
            bad(QStringLiteral("%1 is not a number").arg(v.toString()));
        return x;
    }

    qint64 dayNumber(const QDate& date) const
    {
        if (!date.isValid())
            bad(QStringLiteral("not a valid date"));
        return date.toJulianDay() - kJulianDayOfYearOne;
    }

    qint64 timeMs(const QVariant& v) const
    {
        const QTime t = v.toTime();
        if (!t.isValid())
            bad(QStringLiteral("not a valid time"));
        return t.msecsSinceStartOfDay();
    }

    double timestampMs(const QVariant& v) const
    {
        const QDateTime ts = v.toDateTime();
        if (!ts.isValid())
            bad(QStringLiteral("not a valid timestamp"));
        // Days times 86,400,000 plus milliseconds of the day, taken as the QDateTime holds them
        // with no zone conversion. Example: 0001-01-02 00:00:01 gives 2 × 86400000 + 1000 =
        // 172801000.
        return double(dayNumber(ts.date())) * kMsPerDay + ts.time().msecsSinceStartOfDay();
    }

    // An over-long value is refused, not truncated. A shorter one leaves the rest of the field
    // zero, because append cleared the record.
    void bytes(const QByteArray& data) const
    {
        if (data.size() > field.size)
            bad(QStringLiteral("%1 bytes do not fit in %2").arg(data.size()).arg(field.size));
        std::memcpy(out, data.constData(), size_t(data.size()));
    }

    void bcd(const QVariant& v) const
    {
        DecimalText dec;
        const int decimals = field.size;
        // A value that is not a string is first formatted with exactly `decimals` places.
        const QString text = v.typeId() == QMetaType::QString
            ? v.toString()
            : QString::number(number(v), 'f', decimals);
        if (!parseDecimal(text, dec))
            bad(QStringLiteral("%1 is not a decimal number").arg(text));
        // Extra fraction digits are cut off, not rounded: "1.239" with 2 decimals keeps "23".
        dec.fraction = dec.fraction.leftJustified(decimals, '0', true);
        if (dec.integer.size() > 32 - decimals)
            bad(QStringLiteral("%1 has too many digits").arg(text));
        const QByteArray digits = dec.integer.rightJustified(32 - decimals, '0') + dec.fraction;
        const bool zero = digits.count('0') == digits.size();
        const bool negative = dec.negative && !zero;
        // Example with 2 decimals and "-12.5": the digits are 30 integer digits ending in "12",
        // then "50". The first byte is 0x42 (it would be 0xC2 if positive), and each packed pair
        // is stored as 0xff minus its value. A minus sign on zero is ignored.
        out[0] = char((negative ? 0x00 : 0x80) | 0x40 | decimals);
        for (int i = 0; i < 16; ++i) {
            const int b = ((digits[2 * i] - '0') << 4) | (digits[2 * i + 1] - '0');
            out[1 + i] = char(negative ? 0xff - b : b);
        }
    }
};

} // namespace

// A row that fails encoding leaves rowCount_ and the block unchanged, and the thrown Error names
// the 1-based row.
void TableWriter::append(const QVariantList& values)
{
    if (d->finished)
        d->fail(QStringLiteral("append after finish"));
    if (values.size() != qsizetype(fields_.size()))
        d->fail(QStringLiteral("row %1 has %2 values for %3 fields")
                    .arg(rowCount_ + 1)
                    .arg(values.size())
                    .arg(fields_.size()));
    // Fields that are null or left untouched stay as all-zero bytes, which marks them empty.
    d->record.fill('\0');
    try {
        for (size_t i = 0; i < fields_.size(); ++i)
            encodeField(i, values[qsizetype(i)]);
    } catch (const std::invalid_argument& e) {
        d->fail(
            QStringLiteral("row %1, %2").arg(rowCount_ + 1).arg(QString::fromStdString(e.what())));
    }
    std::memcpy(d->block.data() + kBlockHeaderSize + d->recordsInBlock * recordSize_,
        d->record.constData(), size_t(recordSize_));
    ++rowCount_;
    if (++d->recordsInBlock == d->recordsPerBlock)
        flushBlock();
}

void TableWriter::encodeField(size_t index, const QVariant& v)
{
    const FieldInfo& f = fields_[index];
    char* out = d->record.data() + f.offset;
    FieldEncoder enc {f, out};
    // AutoInc is handled before the null check. A null value gets one more than the highest value
    // so far, and a given value is kept and can raise that mark. Example: null, 10, null gives 1,
    // 10, 11.
    if (f.type == FieldType::AutoInc) {
        const qint64 n = v.isNull() ? d->autoInc + 1 : enc.integer(v, 0x7fffffff);
        d->autoInc = std::max(d->autoInc, n);
        putSigned(out, n, 4);
        return;
    }
    if (v.isNull())
        return; // all zero bytes: an empty field
    switch (f.type) {
    case FieldType::Alpha:
        enc.bytes(d->encoder.encode(v.toString()));
        break;
    case FieldType::Bytes:
        enc.bytes(v.toByteArray());
        break;
    case FieldType::Short:
        putSigned(out, enc.integer(v, 0x7fff), 2);
        break;
    case FieldType::Long:
        putSigned(out, enc.integer(v, 0x7fffffff), 4);
        break;
    case FieldType::Number:
    case FieldType::Money:
        putDouble(out, enc.number(v));
        break;
    case FieldType::Logical:
        // 0x81 is true and 0x80 is false; a zero byte would mean empty.
        out[0] = char(v.toBool() ? 0x81 : 0x80);
        break;
    case FieldType::Date:
        putSigned(out, enc.dayNumber(v.toDate()), 4);
        break;
    case FieldType::Time:
        putSigned(out, enc.timeMs(v), 4);
        break;
    case FieldType::Timestamp:
        putDouble(out, enc.timestampMs(v));
        break;
    case FieldType::Bcd:
        enc.bcd(v);
        break;
    // The memo and blob types reach this branch.
    default:
        writeBlob(f, out, v);
        break;
    }
}

// The record slot holds the first size - 10 bytes of the value, followed by a tail made of a
// 4-byte .MB offset word, a 4-byte length and a 2-byte modification number. Example for a Memo of
// size 60: a 30-byte value fits whole, with offset 0 and length 30. A 200-byte value keeps its
// first 50 bytes in the record and is stored whole in the .MB file.
void TableWriter::writeBlob(const FieldInfo& f, char* out, const QVariant& v)
{
    const bool text = f.type == FieldType::Memo || f.type == FieldType::FormattedMemo;
    const QByteArray data = text && v.typeId() != QMetaType::QByteArray
        ? d->encoder.encode(v.toString())
        : v.toByteArray();
    // An empty value leaves the field all zero, the same as null.
    if (data.isEmpty())
        return;
    const int leading = f.size - kBlobTail;
    std::memcpy(out, data.constData(), size_t(std::min<qsizetype>(leading, data.size())));
    char* tail = out + leading;
    putLe32(tail + 4, quint32(data.size()));
    if (data.size() <= leading)
        return; // the whole value sits in the record
    // storeBlob returns a multiple of 4096, so OR-ing in 0xff only fills the low byte of the
    // offset word.
    putLe32(tail, quint32(storeBlob(data) | 0xff));
    putLe16(tail + 8, 1);
}

void TableWriter::openBlobFile()
{
    QFile& mb = d->mb;
    mb.setFileName(d->mbPath());
    if (!mb.open(QIODevice::WriteOnly | QIODevice::Truncate))
        d->fail(QStringLiteral("cannot create: %1").arg(mb.errorString()), mb.fileName());
    QByteArray header(kMbChunk, '\0');
    // Because the header takes one 4096-byte chunk, the first stored blob starts at offset 4096.
    putLe16(header.data() + 1, 1); // the header block is one chunk long
    if (mb.write(header) != header.size())
        d->fail(QStringLiteral("cannot write: %1").arg(mb.errorString()), mb.fileName());
}

qint64 TableWriter::storeBlob(const QByteArray& data)
{
    QFile& mb = d->mb;
    const qint64 offset = mb.pos();
    // The 9-byte block header and the data are rounded up to whole chunks: a 5000-byte value needs
    // (9 + 5000 + 4095) / 4096 = 2 chunks, 8192 bytes.
    const qint64 chunks = (9 + data.size() + kMbChunk - 1) / kMbChunk;
    // The offset plus this block must stay within 0xffffff00, so the offset word still fits in 32
    // bits after the low byte is set, and the chunk count must fit 16 bits.
    if (offset + chunks * kMbChunk > 0xffffff00LL || chunks > 0xffff)
        d->fail(QStringLiteral("blob file too large"), mb.fileName());
    QByteArray block(int(chunks * kMbChunk), '\0');
    block[0] = 2; // a block holding one blob
    putLe16(block.data() + 1, quint32(chunks));
    putLe32(block.data() + 3, quint32(data.size()));
    putLe16(block.data() + 7, 1);
    std::memcpy(block.data() + 9, data.constData(), size_t(data.size()));
    if (mb.write(block) != block.size())
        d->fail(QStringLiteral("cannot write: %1").arg(mb.errorString()), mb.fileName());
    return offset;
}

void TableWriter::flushBlock()
{
    // Block numbers and links are 16-bit words, so at most 65535 blocks are written.
    if (d->blocksWritten == 0xffff)
        d->fail(QStringLiteral("too many rows for %1-byte blocks").arg(d->options.blockSize));
    const quint32 number = ++d->blocksWritten;
    char* h = d->block.data();
    putLe16(h, number + 1); // patched to 0 for the last block by finish()
    putLe16(h + 2, number - 1);
    // The third header word is the byte offset of the last record: three 41-byte records give 82.
    putLe16(h + 4, quint32((d->recordsInBlock - 1) * recordSize_));
    // Block n is placed at headerSize() + (n - 1) × blockSize. The header region stays zero until
    // finish() fills it.
    d->db.seek(headerSize() + qint64(number - 1) * d->options.blockSize);
    if (d->db.write(d->block) != d->block.size())
        d->fail(QStringLiteral("cannot write: %1").arg(d->db.errorString()));
    d->block.fill('\0');
    d->recordsInBlock = 0;
}

// Sums the fixed part, 2 bytes per field descriptor, 4 + 4n reserved bytes, the table name, 2n
// field numbers, 16 bytes for the sort order name, and each encoded name plus its terminator, then
// rounds up to 2048. Example: three fields named A, BB, CCC give 425 + 9 = 434, rounded to 2048.
// It depends only on fields and code page, so flushBlock and finish get the same value.
int TableWriter::headerSize() const
{
    int size = kHeaderFixedSize + 2 * int(fields_.size()) + 4 + 4 * int(fields_.size())
        + kTableNameSize + 2 * int(fields_.size()) + 16;
    for (const FieldInfo& f : fields_)
        size += int(d->encoder.encode(f.name).size()) + 1;
    return (size + 2047) / 2048 * 2048;
}

QByteArray TableWriter::buildHeader() const
{
    const int n = int(fields_.size());
    QByteArray h(headerSize(), '\0');
    char* p = h.data();
    const quint32 blocks = d->blocksWritten;
    putLe16(p + 0x00, quint32(recordSize_));
    putLe16(p + 0x02, quint32(h.size()));
    p[0x04] = char(d->options.keyFieldCount > 0 ? 0 : 2); // keyed or unkeyed table
    p[0x05] = char(d->options.blockSize / 1024);
    putLe32(p + 0x06, quint32(rowCount_));
    putLe16(p + 0x0A, blocks);
    putLe16(p + 0x0C, blocks);
    putLe16(p + 0x0E, blocks ? 1 : 0);
    putLe16(p + 0x10, blocks);
    putLe16(p + 0x12, 5);
    putLe16(p + 0x21, quint32(n));
    putLe16(p + 0x23, quint32(d->options.keyFieldCount));
    putLe32(p + 0x25, 0xff00ff00); // no password
    p[0x2D] = char(d->options.changeCount & 0xff);
    p[0x29] = 0x62;
    p[0x39] = 0x0C; // format level 7.x
    putLe16(p + 0x3A, blocks);
    p[0x3E] = 0x1f;
    p[0x3F] = 0x0f;
    // Stores the autoincrement high mark.
    putLe32(p + 0x49, quint32(d->autoInc));
    putLe16(p + 0x56, 0x20);
    putLe16(p + 0x58, 0x010C);
    putLe16(p + 0x5A, 0x010C);
    putLe16(p + 0x64, quint32(n + 1));
    putLe16(p + 0x6A, quint32(d->options.codePage));
    // Each descriptor is a type byte and a size byte; for BCD the size byte is the number of
    // decimals.
    int pos = kHeaderFixedSize;
    for (const FieldInfo& f : fields_) {
        p[pos++] = char(f.type);
        p[pos++] = char(f.size);
    }
    pos += 4 + 4 * n; // in-memory pointers of the original program
    // The table name is the file name in Latin-1, cut to 260 bytes so that a zero byte follows it.
    const QByteArray tableName = QFileInfo(d->path).fileName().toLatin1().left(kTableNameSize - 1);
    std::memcpy(p + pos, tableName.constData(), size_t(tableName.size()));
    pos += kTableNameSize;
    // Names are encoded and laid out exactly as headerSize() counted them, each followed by a zero
    // byte.
    for (const FieldInfo& f : fields_) {
        const QByteArray name = d->encoder.encode(f.name);
        std::memcpy(p + pos, name.constData(), size_t(name.size()));
        pos += int(name.size()) + 1;
    }
    for (int i = 1; i <= n; ++i, pos += 2)
        putLe16(p + pos, quint32(i));
    const QByteArray sortOrder = d->options.codePage == 1252 ? "ANSIINTL" : "ascii";
    std::memcpy(p + pos, sortOrder.constData(), size_t(sortOrder.size()));
    pos += int(sortOrder.size()) + 1;
    // Offset 0x51 receives the position just past the sort order name.
    putLe32(p + 0x51, quint32(pos));
    return h;
}

void TableWriter::finish()
{
    if (d->finished)
        return;
    // finished is set first, so a failure below is not retried by the destructor and further
    // appends are refused.
    d->finished = true;
    if (d->recordsInBlock > 0)
        flushBlock();
    // Clears the next-block word that flushBlock wrote into the last block.
    if (d->blocksWritten > 0) { // the last block has no successor
        d->db.seek(headerSize() + qint64(d->blocksWritten - 1) * d->options.blockSize);
        d->db.write(QByteArray(2, '\0'));
    }
    d->db.seek(0);
    const QByteArray header = buildHeader();
    const bool ok = d->db.write(header) == header.size() && d->db.flush();
    // The .DB error text is captured before close(). If both files fail, the .MB error is thrown
    // first.
    const QString error = d->db.errorString();
    d->db.close();
    if (d->mb.isOpen() && !d->mb.flush())
        d->fail(QStringLiteral("cannot write: %1").arg(d->mb.errorString()), d->mb.fileName());
    d->mb.close();
    if (!ok)
        d->fail(QStringLiteral("cannot write: %1").arg(error));
}

} // namespace paradox
