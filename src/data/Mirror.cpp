/*
 * Copies source tables, read through paradox::Table, into a schema of a SQLite cache and keeps
 * each copy current with its file. mirror() reads the whole file into a name__building table and
 * swaps it in. In the same transaction it records the file's stamp and layout in merivane_mirror
 * and one row per source block in merivane_blocks. refresh() compares the blocks now in the file
 * with the recorded ones and rewrites only the blocks that are new or changed. It falls back to
 * mirror() when the layout or .MB file changed, the block keys run out, or more than half the rows
 * changed. Each row's rowid comes from rowidOf of its block's key and its place in the block, so a
 * block's rows fill one rowid range. A FileStamp taken before reading and compared after it
 * detects a write made meanwhile, and such an attempt is made again, up to five times.
 */
#include "Mirror.h"

#include "DatabaseError.h"
#include "MirrorCells.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>

using paradox::FieldType;

namespace {

// Fields the reports join, select or sort by get an index of their own.
// Every index costs a sort of the whole table when it is read, so a field
// gets one only where some query uses it: names, agents and contract numbers.
// Transaction dates (ranges over every client, for the blotters) are indexed
// when such a query first asks for it, not here: a client report would pay
// for their sorts. Security and fund codes
// (and price dates) are looked up in the price and code tables only (no
// client key, no contract Number), never in a client's holdings or
// transactions, which are read by client or contract.
const QSet<QString>& indexedFields()
{
    // Lower-case, because createIndexes compares each field's lower-cased name; a Number field of
    // a transaction table is indexed together with the transaction date, the others alone.
    static const QSet<QString> names
        = {"number", "name", "searchname", "agentname", "daterecv", "datesent"};
    return names;
}

const QSet<QString>& securityFields()
{
    // These get an index only in a table with neither client key columns nor a Number field, as
    // createIndexes tests it.
    static const QSet<QString> names = {"cusip", "fundcode", "pricedate"};
    return names;
}

// Tables every query of which names the client: the client key serves them
// all. A balance history is the largest table an agency has.
const QSet<QString>& readByClientOnly()
{
    // Matched against the lower-cased base name of the file; such a table that has client key
    // columns gets the key index and none of the per-field ones.
    static const QSet<QString> names = {"prbalhst"};
    return names;
}

} // namespace

// The kind decides both the column's SQL type (sqlType) and how cellOf reads the field; any type
// not listed falls to Blob and is copied as raw bytes.
Kind kindOf(FieldType type)
{
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        return Kind::Text;
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return Kind::Integer;
    case FieldType::Logical:
        return Kind::Logical;
    case FieldType::Money:
    case FieldType::Number:
    case FieldType::Bcd:
        return Kind::Real;
    case FieldType::Date:
        return Kind::Date;
    case FieldType::Time:
        return Kind::Time;
    case FieldType::Timestamp:
        return Kind::Timestamp;
    default:
        return Kind::Blob;
    }
}

// Logical is stored as INTEGER because cellOf writes 0 or 1; Text, Date, Time and Timestamp fall
// to TEXT, the last three as ISO strings.
const char* sqlType(Kind kind)
{
    switch (kind) {
    case Kind::Integer:
    case Kind::Logical:
        return "INTEGER";
    case Kind::Real:
        return "REAL";
    case Kind::Blob:
        return "BLOB";
    default:
        return "TEXT";
    }
}

namespace {

// "YYYY-MM-DD" without going through QString; years before 1 get a sign.
int isoDate(const QDate& d, char* out)
{
    int y = 0, month = 0, day = 0;
    d.getDate(&y, &month, &day); // one calendar conversion, not three
    int at = 0;
    // The sign goes first and the year is made positive, since put only writes the digits of a
    // non-negative value.
    if (y < 0) {
        out[at++] = '-';
        y = -y;
    }
    // Writes exactly width digits from right to left, padding with zeros: put(7, 2) writes "07"
    // and put(987, 4) writes "0987".
    const auto put = [&](int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[at + i] = char('0' + value % 10);
        at += width;
    };
    // Years up to 9999 take four digits and larger ones five, so 12345 is written whole.
    put(y, y > 9999 ? 5 : 4);
    out[at++] = '-';
    put(month, 2);
    out[at++] = '-';
    put(day, 2);
    // The number of characters written, at most 12 (sign, five-digit year and two separators with
    // month and day); no terminating zero is written, so callers size their text by this count.
    return at;
}

QByteArray isoTime(const QTime& t)
{
    // Milliseconds appear only when non-zero, so a whole-second time stays eight characters.
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"))
        .toLatin1();
}

// Stmt finalizes its statement whenever it leaves scope, including when a DatabaseError is thrown
// past it.
struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Throws a DatabaseError prefixed by context with the engine's message; the byte length is passed,
// so the SQL text needs no terminating zero scan.
Stmt prepare(sqlite3* db, const QString& sql, const QString& context)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        throw DatabaseError(context + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
    return Stmt(stmt);
}

} // namespace

// A null field returns the default-constructed Cell. Text may come back as a view of the record
// itself rather than of buffer, which is why addRow copies such views; every other kind that has
// bytes points into buffer, which the caller must keep unchanged until the value is bound and
// stepped.
Cell cellOf(Kind kind, const paradox::Table& t, int f, std::string& buffer)
{
    Cell c;
    if (t.isNull(f))
        return c;
    // The converted text is copied into buffer, so the view stays valid after the temporary
    // QByteArray is gone.
    const auto text = [&](const QByteArray& s) {
        buffer.assign(s.constData(), size_t(s.size()));
        c.type = SQLITE_TEXT;
        c.bytes = QByteArrayView(buffer.data(), qsizetype(buffer.size()));
    };
    switch (kind) {
    case Kind::Text:
        c.type = SQLITE_TEXT;
        c.bytes = t.utf8Text(f, buffer);
        break;
    case Kind::Integer:
        c.type = SQLITE_INTEGER;
        c.integer = t.integer(f);
        break;
    case Kind::Logical:
        c.type = SQLITE_INTEGER;
        c.integer = t.logical(f) ? 1 : 0;
        break;
    case Kind::Real:
        c.type = SQLITE_FLOAT;
        c.real = t.number(f);
        break;
    case Kind::Date: {
        // Room for isoDate's at most 12 characters, then shrunk to what it wrote; the buffer is
        // kept per field, so later rows reuse its storage.
        buffer.resize(16);
        buffer.resize(size_t(isoDate(t.date(f), buffer.data())));
        c.type = SQLITE_TEXT;
        c.bytes = QByteArrayView(buffer.data(), qsizetype(buffer.size()));
        break;
    }
    case Kind::Time:
        text(isoTime(t.time(f)));
        break;
    case Kind::Timestamp: {
        const QDateTime ts = t.timestamp(f);
        // Date and time joined by one space, e.g. "-0044-03-15 12:00:00"; 16 bytes hold isoDate's
        // longest result.
        char buf[16];
        const int n = isoDate(ts.date(), buf);
        text(QByteArray(buf, n) + ' ' + isoTime(ts.time()));
        break;
    }
    case Kind::Blob: {
        const QByteArray b = t.bytes(f);
        buffer.assign(b.constData(), size_t(b.size()));
        c.type = SQLITE_BLOB;
        c.bytes = QByteArrayView(buffer.data(), qsizetype(buffer.size()));
        break;
    }
    }
    return c;
}

// Copies text and blob bytes into arena and keeps offset and size, not a pointer, so earlier
// values stay valid while arena grows and reallocates. An empty value records the current end with
// size 0 and appends nothing.
StoredValue store(const Cell& c, std::string& arena)
{
    StoredValue v {c.type, c.integer, c.real, 0, 0};
    if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) {
        v.offset = arena.size();
        v.size = size_t(c.bytes.size());
        if (v.size)
            arena.append(c.bytes.data(), v.size);
    }
    return v;
}

namespace {

// SQLITE_STATIC: SQLite reads the bytes at step time, so every buffer a cell views must stay
// unchanged until the statement is stepped. This is why Work keeps a buffer per field (and per
// batched row). Any other type, NULL included, binds NULL.
void bindCell(sqlite3_stmt* stmt, int column, const Cell& c)
{
    switch (c.type) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(stmt, column, c.integer);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(stmt, column, c.real);
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text(stmt, column, c.bytes.data(), int(c.bytes.size()), SQLITE_STATIC);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(stmt, column, c.bytes.data(), int(c.bytes.size()), SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_null(stmt, column);
    }
}

// A cached value as a cell: its bytes stay the statement's until it moves.
Cell cellOf(sqlite3_value* v)
{
    Cell c;
    c.type = sqlite3_value_type(v);
    switch (c.type) {
    case SQLITE_INTEGER:
        c.integer = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        c.real = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form just
        // returned.
        const void* data = c.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v))
                                                 : sqlite3_value_blob(v);
        c.bytes = QByteArrayView(static_cast<const char*>(data), sqlite3_value_bytes(v));
        break;
    }
    default:
        break;
    }
    return c;
}

// Whether the cache holds exactly this value. Unsure means no: the value is
// then written again, which costs a little time and nothing else.
bool holds(const StoredValue& k, const std::string& arena, const Cell& c)
{
    // A different storage type counts as a change even when the values compare equal in SQL, e.g.
    // integer 1 against real 1.0.
    if (k.type != c.type)
        return false;
    switch (c.type) {
    case SQLITE_INTEGER:
        return k.integer == c.integer;
    case SQLITE_FLOAT:
        // Compared exactly; a NaN never equals itself, so such a value is always written again.
        return k.real == c.real;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        // Empty values match without touching the arena.
        return k.size == size_t(c.bytes.size())
            && (k.size == 0 || std::memcmp(arena.data() + k.offset, c.bytes.data(), k.size) == 0);
    default:
        // Two NULLs are the same value.
        return true;
    }
}

// Leaves the outputs untouched when the path is empty or stat fails, so a missing .MB file keeps
// whatever FileStamp starts with.
void statFile(const QString& path, qint64& size, qint64& mtime, qint64& inode)
{
    struct stat st { };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return;
    size = st.st_size;
    // Nanoseconds, so two writes within the same second still give different stamps.
    mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    inode = qint64(st.st_ino);
}

// A hash of the table's header: the header alone is read, so it costs one
// small read per table and check.
qint64 headerSignature(const QString& dbPath)
{
    // 0 means no header could be read.
    const int fd = ::open(QFile::encodeName(dbPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char head[4];
    QByteArray bytes;
    if (::pread(fd, head, 4, 0) == 4) {
        // Bytes 2 and 3, little-endian, give the length to hash, kept within 4..65536: bytes 0x00
        // and 0x08 give 2048.
        const int size = qBound(4, int(uchar(head[2]) | uchar(head[3]) << 8), 65536);
        bytes.resize(size);
        const ssize_t got = ::pread(fd, bytes.data(), size_t(size), 0);
        // A short read hashes what was read; a failed read leaves nothing, and the result is 0.
        bytes.resize(got > 0 ? qsizetype(got) : 0);
    }
    ::close(fd);
    if (bytes.isEmpty())
        return 0;
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    qint64 sig = 0;
    std::memcpy(&sig, digest.constData(), sizeof sig);
    // The first eight bytes of the SHA-1; a hash whose first eight bytes are zero becomes 1, so 0
    // keeps meaning that the header was not read.
    return sig == 0 ? 1 : sig;
}

} // namespace

// Doubles each quote and wraps the name in quotes: a"b becomes "a""b".
QString sqlIdent(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// sqlite3_exec runs every statement of the text in turn, which createMetaTable relies on; the
// engine's own error text is preferred, then freed, before the throw.
void sqlExec(sqlite3* db, const QString& sql, const QString& context)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw DatabaseError(context + QStringLiteral(": ") + message);
    }
}

// Returns the error code of prepare, or else that of the first step (SQLITE_ROW when a row came),
// and finalizes the statement either way. The name is bound SQLITE_TRANSIENT because nameUtf8 dies
// within this block.
int stepWithName(sqlite3* db, const QString& sql, const QString& name)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db, utf8.constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray nameUtf8 = name.toUtf8();
        sqlite3_bind_text(stmt, 1, nameUtf8.constData(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    return rc;
}

// A statement counts as busy once stepped until it finishes or is reset; such a connection may not
// have its tables dropped or created under it.
bool hasActiveStatement(sqlite3* db)
{
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) {
        if (sqlite3_stmt_busy(s))
            return true;
    }
    return false;
}

// The .MB file is found whatever the case of its name, listing the table's directory on each call;
// the result is empty when there is none, and statFile then leaves the .MB fields as they were.
QString blobFileFor(const QString& dbPath)
{
    const QFileInfo info(dbPath);
    const QString wanted = info.completeBaseName() + QStringLiteral(".mb");
    const QStringList names = info.dir().entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return info.dir().filePath(name);
    }
    return {};
}

// Stamps are compared before and after each read to learn whether the table or its .MB file was
// written meanwhile.
FileStamp FileStamp::of(const QString& dbPath)
{
    FileStamp s;
    statFile(dbPath, s.dbSize, s.dbMtime, s.dbInode);
    statFile(blobFileFor(dbPath), s.mbSize, s.mbMtime, s.mbInode);
    // The header is hashed only when stat found the table file.
    if (s.dbSize >= 0)
        s.headerSig = headerSignature(dbPath);
    return s;
}

Mirror::Mirror(sqlite3* db, const QString& schema, const QString& cacheFile,
    const paradox::OpenOptions& options)
    : db_(db)
    , schema_(schema)
    , cacheFile_(cacheFile)
    , options_(options)
{
}

// merivane_mirror holds one row per cached table: its path, stamp and layout signature.
// merivane_blocks holds one row per source block, keyed by table and block key. NOCASE lets a name
// match whatever its case; both statements run in one sqlExec.
void Mirror::createMetaTable(sqlite3* db, const QString& schema)
{
    sqlExec(db,
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1.merivane_mirror("
                       "name TEXT PRIMARY KEY COLLATE NOCASE, path TEXT, db_size INTEGER, "
                       "db_mtime INTEGER, db_inode INTEGER, mb_size INTEGER, "
                       "mb_mtime INTEGER, mb_inode INTEGER, header_sig INTEGER, layout INTEGER);"
                       "CREATE TABLE IF NOT EXISTS %1.merivane_blocks("
                       "tbl TEXT COLLATE NOCASE, key INTEGER, block INTEGER, fp INTEGER, "
                       "rows INTEGER, PRIMARY KEY(tbl, key)) WITHOUT ROWID")
            .arg(sqlIdent(schema)),
        schema);
}

namespace {

// The largest block key: loadAll throws past it, and keyNewBlocks reports no room past it.
constexpr qint64 kMaxKey = (qint64(1) << 46) - 1;

// key is the cache's number for the block (it fixes the block's rowid range), block is its number
// in the file, fp its fingerprint and rows its record count.
struct BlockInfo {
    qint64 key = 0;
    int block = 0;
    quint64 fp = 0;
    int rows = 0;
};

// What a refresh must match to patch a copy instead of reading it again.
qint64 layoutSignature(const paradox::Table& t)
{
    QByteArray bytes;
    const paradox::TableInfo& i = t.info();
    bytes += QByteArray::number(i.fileVersion) + ' ' + QByteArray::number(i.recordSize) + ' '
        + QByteArray::number(i.blockSize) + ' ' + QByteArray::number(i.codePage) + ' '
        + QByteArray::number(int(i.encrypted)) + ' ' + QByteArray::number(int(i.hasBlobFile));
    for (const paradox::FieldInfo& f : t.fields())
        bytes += '|' + f.name.toUtf8() + ' ' + QByteArray::number(int(f.type)) + ' '
            + QByteArray::number(f.size);
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    qint64 sig = 0;
    std::memcpy(&sig, digest.constData(), sizeof sig);
    return sig;
}

// What the cache holds of a table: its layout, its .MB stamp and its blocks
// in order.
struct CachedCopy {
    qint64 layout = 0;
    FileStamp stamp; // only its .MB fields are known
    std::vector<BlockInfo> blocks;
};

// None when the cache holds no copy of this file: it is then mirrored whole.
std::optional<CachedCopy> readCachedCopy(sqlite3* db, const QString& schema,
    const QString& cacheFile, const QString& name, const QString& dbPath)
{
    // Only the .MB fields of copy.stamp are filled; the rest is compared against a fresh FileStamp
    // by the caller.
    CachedCopy copy;
    const QByteArray nameUtf8 = name.toUtf8();
    const auto select = [&](const QString& sql) {
        Stmt stmt = prepare(db, sql.arg(sqlIdent(schema)), cacheFile);
        sqlite3_bind_text(stmt.get(), 1, nameUtf8.constData(), -1, SQLITE_TRANSIENT);
        return stmt;
    };
    {
        Stmt meta = select(QStringLiteral("SELECT layout, mb_size, mb_mtime, mb_inode, path FROM "
                                          "%1.merivane_mirror WHERE name = ?"));
        // No row, or a row recorded for a file at another path under the same name, means there is
        // no usable copy.
        if (sqlite3_step(meta.get()) != SQLITE_ROW
            || QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 4)))
                != dbPath)
            return std::nullopt;
        copy.layout = sqlite3_column_int64(meta.get(), 0);
        copy.stamp.mbSize = sqlite3_column_int64(meta.get(), 1);
        copy.stamp.mbMtime = sqlite3_column_int64(meta.get(), 2);
        copy.stamp.mbInode = sqlite3_column_int64(meta.get(), 3);
    }
    // Ordered by key, which is the order of the blocks' rows in the cache.
    Stmt stmt = select(QStringLiteral(
        "SELECT key, block, fp, rows FROM %1.merivane_blocks WHERE tbl = ? ORDER BY key"));
    while (sqlite3_step(stmt.get()) == SQLITE_ROW)
        copy.blocks.push_back(
            {sqlite3_column_int64(stmt.get(), 0), sqlite3_column_int(stmt.get(), 1),
                quint64(sqlite3_column_int64(stmt.get(), 2)), sqlite3_column_int(stmt.get(), 3)});
    return copy;
}

// How the blocks now in the file stand to the cached ones.
struct RefreshPlan {
    std::vector<bool> oldKept; // by cached block: kept or patched
    std::vector<bool> kept; // by block now: rows unchanged
    std::vector<bool> patched; // by block now: same key, rows rewritten in place
    qint64 changedRows = 0;
    qint64 total = 0; // rows now
    bool room = true; // the new blocks found keys
};

// A block keeps its rows when it has the same number and fingerprint and
// still comes after the blocks kept before it. A block of the same number
// whose records changed (an edit, a record removed, the half of a split that
// stayed) keeps its key too and is patched row by row.
RefreshPlan matchBlocks(const std::vector<BlockInfo>& old, std::vector<BlockInfo>& now)
{
    // Walks the blocks now in the file in order and matches each with the cached block of the same
    // number. A match must have a key above the last key used and may be used only once, so keys
    // keep rising in file order. Example: cached blocks 3, 5 and 7 with keys 10, 20 and 30, now in
    // the order 5, 3, 7. Block 5 takes 20; block 3's key 10 is below 20, so it is left for
    // keyNewBlocks; block 7 takes 30.
    RefreshPlan plan;
    QHash<int, int> oldByBlock;
    for (int i = 0; i < int(old.size()); ++i)
        oldByBlock.insert(old[size_t(i)].block, i);
    plan.oldKept.assign(old.size(), false);
    plan.kept.assign(now.size(), false);
    plan.patched.assign(now.size(), false);
    qint64 lastKey = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        const auto it = oldByBlock.constFind(now[i].block);
        if (it == oldByBlock.cend())
            continue;
        const BlockInfo& o = old[size_t(*it)];
        if (o.key > lastKey && !plan.oldKept[size_t(*it)]) {
            // Kept only when both fingerprint and row count are unchanged; otherwise patched under
            // the same key.
            plan.kept[i] = o.fp == now[i].fp && o.rows == now[i].rows;
            plan.patched[i] = !plan.kept[i];
            plan.oldKept[size_t(*it)] = true;
            now[i].key = lastKey = o.key;
        }
    }
    // All rows now in the file, the base of refresh's "more than half changed" test.
    for (const BlockInfo& b : now)
        plan.total += b.rows;
    return plan;
}

// New keys for the blocks not matched, spread over the gap between their
// matched neighbours.
void keyNewBlocks(std::vector<BlockInfo>& now, RefreshPlan& plan)
{
    // Blocks that were kept or patched anchor the keys; each maximal run of other blocks between
    // them gets fresh keys.
    const auto anchored = [&](size_t i) { return plan.kept[i] || plan.patched[i]; };
    for (size_t i = 0; i < now.size() && plan.room;) {
        if (anchored(i)) {
            // A patched block's rows all count as changed, even if patchBlock later writes only
            // some of them.
            plan.changedRows += plan.patched[i] ? now[i].rows : 0;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < now.size() && !anchored(end))
            ++end;
        // The run's lower bound is the key of the anchored block before it, or 0 at the start.
        const qint64 low = i == 0 ? 0 : now[i - 1].key;
        const qint64 count = qint64(end - i);
        // A run at the end steps by kKeySpacing past low; room is lost when its last key exceeds
        // kMaxKey.
        if (end == now.size()) {
            for (size_t j = i; j < end; ++j)
                now[j].key = low + qint64(j - i + 1) * kKeySpacing;
            plan.room = now.back().key <= kMaxKey;
        } else {
            // A run between anchors is spread evenly over the gap: low 20, next 30 and 3 blocks
            // give keys 22, 25 and 27. With a gap of at most the count, distinct keys cannot fit,
            // and the loop stops with room false.
            const qint64 gap = now[end].key - low;
            plan.room = gap > count;
            for (size_t j = i; j < end && plan.room; ++j)
                now[j].key = low + gap * qint64(j - i + 1) / (count + 1);
        }
        // New blocks' rows are all written, so all of them count as changed.
        for (size_t j = i; j < end; ++j)
            plan.changedRows += now[j].rows;
        i = end;
    }
}

} // namespace

// The state of one attempt at reading a file; mirror and refresh build a fresh one for each
// attempt.
struct Mirror::Work {
    Mirror& m;
    QString dbPath;
    QString context; // the cache file, for errors of the SQL engine
    std::unique_ptr<paradox::Table> source;
    std::vector<Kind> kinds;
    std::vector<std::string> textBuffers; // one a field: bound until the row is stored
    std::vector<Cell> cells; // the current record's values
    Stmt insert;
    // Rows stored in this attempt, for progress.
    qint64 done = 0;

    Work(Mirror& mirror, const QString& path)
        : m(mirror)
        , dbPath(path)
        , context(mirror.cacheFile_ + QStringLiteral(" (mirroring ") + path + QLatin1Char(')'))
    {
    }

    QString qualified(const QString& table) const
    {
        return sqlIdent(m.schema_) + QLatin1Char('.') + sqlIdent(table);
    }
    void exec(const QString& sql) const { sqlExec(m.db_, sql, context); }
    // Appends the engine's latest message to the failing step's description.
    [[noreturn]] void fail(const QString& what) const
    {
        throw DatabaseError(context + QStringLiteral(": ") + what + QStringLiteral(": ")
            + QString::fromUtf8(sqlite3_errmsg(m.db_)));
    }
    // Rolls back only when a transaction is open; the result is ignored because it runs on the way
    // out of a failure.
    void rollback() const
    {
        if (!sqlite3_get_autocommit(m.db_))
            sqlite3_exec(m.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    // paradox::Table::open may throw paradox::Error, which mirror and refresh catch.
    void open() { source = paradox::Table::open(dbPath, m.options_); }

    // Drops first, so a table left by an earlier failed attempt does not block the CREATE.
    void createTable(const QString& table)
    {
        QStringList columns;
        for (const paradox::FieldInfo& field : source->fields())
            columns << sqlIdent(field.name) + QLatin1Char(' ')
                    + QLatin1String(sqlType(kindOf(field.type)));
        exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(qualified(table)));
        exec(QStringLiteral("CREATE TABLE %1(%2)").arg(qualified(table), columns.join(", ")));
    }

    // rowid is the first parameter, so every row lands at the rowid that encodes its block key and
    // place.
    void prepareInsert(const QString& table)
    {
        kinds.clear();
        textBuffers.assign(source->fields().size(), std::string());
        cells.assign(source->fields().size(), Cell());
        QStringList marks = {QStringLiteral("?")};
        for (const auto& field : source->fields()) {
            kinds.push_back(kindOf(field.type));
            marks << QStringLiteral("?");
        }
        QStringList names = {QStringLiteral("rowid")};
        for (const auto& field : source->fields())
            names << sqlIdent(field.name);
        insert = prepare(m.db_,
            QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                .arg(qualified(table), names.join(','), marks.join(',')),
            context);
    }

    // The scan's current record as the cache stores it, into cells.
    void readCells()
    {
        const paradox::Table& t = *source;
        for (size_t f = 0; f < kinds.size(); ++f)
            cells[f] = cellOf(kinds[f], t, int(f), textBuffers[f]);
    }

    // Reports progress every 4096 rows, when the low twelve bits of done are zero.
    void insertCells(qint64 rowid)
    {
        sqlite3_stmt* stmt = insert.get();
        sqlite3_bind_int64(stmt, 1, rowid);
        for (size_t f = 0; f < cells.size(); ++f)
            bindCell(stmt, int(f) + 2, cells[f]);
        if (sqlite3_step(stmt) != SQLITE_DONE)
            fail(QStringLiteral("cannot store a row"));
        sqlite3_reset(stmt);
        ++m.stats_.rowsWritten;
        if (m.progress_ && (++done & 0xfff) == 0)
            m.progress_(done, source->info().recordCount);
    }

    // New rows are stored many a statement: a statement's step costs more
    // than binding its values.
    int batchRows = 1;
    Stmt insertMany;
    std::vector<std::string> batchBuffers; // batchRows x fields, stable until stored
    std::vector<Cell> batchCells;
    std::vector<qint64> batchRowids;
    int batched = 0;

    // e.g. 9 fields give 30000 / 10 = 3000, capped at 32 rows a statement; 1500 fields give 19.
    // With 1 row there is no multi-row statement and every row goes through insert.
    void prepareBatch(const QString& table)
    {
        const size_t fields = kinds.size();
        // Within SQLite's limit of 32,766 values a statement.
        batchRows = qBound(1, 30000 / int(fields + 1), 32);
        batchBuffers.assign(size_t(batchRows) * fields, std::string());
        batchCells.assign(size_t(batchRows) * fields, Cell());
        batchRowids.assign(size_t(batchRows), 0);
        batched = 0;
        if (batchRows == 1)
            return;
        QStringList names = {QStringLiteral("rowid")};
        for (const auto& field : source->fields())
            names << sqlIdent(field.name);
        const QString row = QLatin1Char('(')
            + QStringList(qsizetype(fields + 1), QStringLiteral("?")).join(',') + QLatin1Char(')');
        insertMany = prepare(m.db_,
            QStringLiteral("INSERT INTO %1(%2) VALUES %3")
                .arg(qualified(table), names.join(','), QStringList(batchRows, row).join(',')),
            context);
    }

    // Keeps the scan's current record for the next statement.
    void addRow(qint64 rowid)
    {
        // Cells are copied into per-row buffers because the batch holds up to batchRows records
        // while the scan has moved past them.
        const size_t fields = kinds.size();
        const paradox::Table& t = *source;
        for (size_t f = 0; f < fields; ++f) {
            std::string& buffer = batchBuffers[size_t(batched) * fields + f];
            Cell c = cellOf(kinds[f], t, int(f), buffer);
            // A view of the record itself is gone when the scan moves on.
            if ((c.type == SQLITE_TEXT || c.type == SQLITE_BLOB)
                && c.bytes.data() != buffer.data()) {
                buffer.assign(c.bytes.data(), size_t(c.bytes.size()));
                c.bytes = QByteArrayView(buffer.data(), c.bytes.size());
            }
            batchCells[size_t(batched) * fields + f] = c;
        }
        batchRowids[size_t(batched)] = rowid;
        // A full batch is stored at once; a partial one waits for the final flushBatch.
        if (++batched == batchRows)
            flushBatch();
    }

    // A full batch goes through the multi-row statement. A partial one (the end of a scan) goes
    // row by row through insert, after its cells are copied into cells, which insertCells binds.
    // Progress is reported when done crosses a multiple of 4096: from 4090 to 4122 it does.
    void flushBatch()
    {
        const size_t fields = kinds.size();
        if (batched == batchRows && batchRows > 1) {
            sqlite3_stmt* stmt = insertMany.get();
            int column = 1;
            for (int r = 0; r < batched; ++r) {
                sqlite3_bind_int64(stmt, column++, batchRowids[size_t(r)]);
                for (size_t f = 0; f < fields; ++f)
                    bindCell(stmt, column++, batchCells[size_t(r) * fields + f]);
            }
            if (sqlite3_step(stmt) != SQLITE_DONE)
                fail(QStringLiteral("cannot store a row"));
            sqlite3_reset(stmt);
            m.stats_.rowsWritten += batched;
            const qint64 before = done;
            done += batched;
            if (m.progress_ && (before >> 12) != (done >> 12))
                m.progress_(done, source->info().recordCount);
        } else {
            for (int r = 0; r < batched; ++r) {
                std::copy_n(
                    batchCells.begin() + qsizetype(size_t(r) * fields), fields, cells.begin());
                insertCells(batchRowids[size_t(r)]);
            }
        }
        batched = 0;
    }

    void patchBlock(const QString& table, const BlockInfo& block);
    void updateRow(const QString& table, qint64 rowid, const std::vector<bool>& differs);
    // removeRow and selectBlock are prepared on first use in patchBlock and reused for every
    // patched block.
    Stmt removeRow;
    Stmt selectBlock; // a block's cached rows
    std::vector<qint64> cachedRowids;
    std::vector<StoredValue> cachedValues; // cachedRowids.size() x fields
    std::string cachedBytes;
    // One UPDATE per set of changed fields: {false, true, false} prepares "UPDATE t SET b = ?
    // WHERE rowid = ?" once and reuses it.
    std::map<std::vector<bool>, Stmt> updates; // by the fields they set

    // Reads every record in scan order and starts a new block whenever the block number changes.
    // Blocks are keyed 1, 2, 3... times kKeySpacing, which leaves gaps that keyNewBlocks can fill
    // in a later refresh.
    std::vector<BlockInfo> loadAll()
    {
        std::vector<BlockInfo> blocks;
        while (source->next()) {
            if (blocks.empty() || blocks.back().block != source->blockNumber()) {
                const qint64 key = qint64(blocks.size() + 1) * kKeySpacing;
                if (key > kMaxKey)
                    throw DatabaseError(dbPath + QStringLiteral(": too many blocks"));
                blocks.push_back({key, source->blockNumber(), source->blockFingerprint(), 0});
            }
            addRow(rowidOf(blocks.back().key, source->recordInBlock()));
            ++blocks.back().rows;
        }
        // Stores the last, partial batch.
        flushBatch();
        return blocks;
    }

    // The blocks of the file in list order, without reading their rows.
    std::vector<BlockInfo> walkBlocks()
    {
        std::vector<BlockInfo> blocks;
        // Counts come from the block headers and no record is read; the rewind lets applyRefresh
        // seek blocks from the start.
        while (source->nextBlock())
            blocks.push_back(
                {0, source->blockNumber(), source->blockFingerprint(), source->recordsInBlock()});
        source->rewind();
        return blocks;
    }

    // INSERT OR REPLACE keeps one row per name. The stamp recorded is the one taken before
    // reading, so a later check compares against the version that was read.
    void writeMeta(const QString& name, const FileStamp& stamp)
    {
        Stmt meta = prepare(m.db_,
            QStringLiteral("INSERT OR REPLACE INTO %1.merivane_mirror "
                           "VALUES(?,?,?,?,?,?,?,?,?,?)")
                .arg(sqlIdent(m.schema_)),
            context);
        const QByteArray nameUtf8 = name.toUtf8();
        const QByteArray pathUtf8 = dbPath.toUtf8();
        sqlite3_bind_text(meta.get(), 1, nameUtf8.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(meta.get(), 2, pathUtf8.constData(), -1, SQLITE_TRANSIENT);
        const qint64 values[] = {stamp.dbSize, stamp.dbMtime, stamp.dbInode, stamp.mbSize,
            stamp.mbMtime, stamp.mbInode, stamp.headerSig, layoutSignature(*source)};
        for (int i = 0; i < 8; ++i)
            sqlite3_bind_int64(meta.get(), 3 + i, values[i]);
        if (sqlite3_step(meta.get()) != SQLITE_DONE)
            fail(QStringLiteral("cannot record the table"));
    }

    // Replaces by table and key, so a patched block's row is overwritten and new blocks are added.
    void writeBlocks(const QString& name, const std::vector<const BlockInfo*>& blocks)
    {
        Stmt stmt = prepare(m.db_,
            QStringLiteral("INSERT OR REPLACE INTO %1.merivane_blocks VALUES(?,?,?,?,?)")
                .arg(sqlIdent(m.schema_)),
            context);
        const QByteArray nameUtf8 = name.toUtf8();
        for (const BlockInfo* b : blocks) {
            sqlite3_bind_text(stmt.get(), 1, nameUtf8.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(stmt.get(), 2, b->key);
            sqlite3_bind_int64(stmt.get(), 3, b->block);
            sqlite3_bind_int64(stmt.get(), 4, qint64(b->fp));
            sqlite3_bind_int64(stmt.get(), 5, b->rows);
            if (sqlite3_step(stmt.get()) != SQLITE_DONE)
                fail(QStringLiteral("cannot record a block"));
            sqlite3_reset(stmt.get());
        }
    }

    // Used by mirror before recording every block anew, so keys of the replaced copy do not
    // linger.
    void deleteBlocks(const QString& name)
    {
        Stmt stmt = prepare(m.db_,
            QStringLiteral("DELETE FROM %1.merivane_blocks WHERE tbl = ?").arg(sqlIdent(m.schema_)),
            context);
        const QByteArray nameUtf8 = name.toUtf8();
        sqlite3_bind_text(stmt.get(), 1, nameUtf8.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt.get()) != SQLITE_DONE)
            fail(QStringLiteral("cannot forget the blocks"));
    }

    // Forgets the rows and the records of the cached blocks the plan neither
    // keeps nor patches.
    void removeStaleBlocks(
        const QString& name, const std::vector<BlockInfo>& old, const RefreshPlan& plan)
    {
        // Statements are prepared before BEGIN; the transaction opened here is the one
        // applyRefresh commits or rolls back.
        Stmt removeRows = prepare(m.db_,
            QStringLiteral("DELETE FROM %1 WHERE rowid BETWEEN ? AND ?").arg(qualified(name)),
            context);
        Stmt removeBlock = prepare(m.db_,
            QStringLiteral("DELETE FROM %1.merivane_blocks WHERE tbl = ? AND key = ?")
                .arg(sqlIdent(m.schema_)),
            context);
        const QByteArray nameUtf8 = name.toUtf8();
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (size_t i = 0; i < old.size(); ++i) {
            if (plan.oldKept[i])
                continue;
            // An unmatched cached block loses its whole rowid range, from place 0 to the last
            // place kRowBits allows.
            sqlite3_bind_int64(removeRows.get(), 1, rowidOf(old[i].key, 0));
            sqlite3_bind_int64(removeRows.get(), 2, rowidOf(old[i].key, (1 << kRowBits) - 1));
            if (sqlite3_step(removeRows.get()) != SQLITE_DONE)
                fail(QStringLiteral("cannot remove changed rows"));
            // Counts the rows actually removed.
            m.stats_.rowsDeleted += sqlite3_changes(m.db_);
            sqlite3_reset(removeRows.get());
            sqlite3_bind_text(removeBlock.get(), 1, nameUtf8.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(removeBlock.get(), 2, old[i].key);
            if (sqlite3_step(removeBlock.get()) != SQLITE_DONE)
                fail(QStringLiteral("cannot forget a block"));
            sqlite3_reset(removeBlock.get());
        }
    }

    // Brings the cached copy to the blocks now in the file in one
    // transaction. False, with nothing written, when the file changed
    // meanwhile.
    bool applyRefresh(const QString& name, const std::vector<BlockInfo>& old,
        const std::vector<BlockInfo>& now, const RefreshPlan& plan, const FileStamp& before)
    {
        // Statements are prepared first; removeStaleBlocks then opens the transaction that the
        // rest of the refresh writes in.
        prepareInsert(name);
        prepareBatch(name);
        removeStaleBlocks(name, old, plan);
        std::vector<const BlockInfo*> changed;
        for (size_t i = 0; i < now.size(); ++i) {
            if (plan.kept[i])
                continue;
            changed.push_back(&now[i]);
            if (plan.patched[i]) {
                patchBlock(name, now[i]);
                if (m.progress_)
                    m.progress_(m.stats_.rowsWritten + m.stats_.rowsUpdated, plan.total);
                continue;
            }
            if (!source->seekBlock(now[i].block))
                continue;
            int rows = 0;
            do {
                // The fingerprint is checked on each record, so a block rewritten during the read
                // throws; refresh retries when the stamp also changed.
                if (source->blockFingerprint() != now[i].fp)
                    throw paradox::Error(dbPath, QStringLiteral("changed while read"));
                addRow(rowidOf(now[i].key, source->recordInBlock()));
                ++rows;
            } while (source->next());
            // The count must match the one walkBlocks took from the block header.
            if (rows != now[i].rows)
                throw paradox::Error(dbPath, QStringLiteral("changed while read"));
            if (m.progress_)
                m.progress_(m.stats_.rowsWritten, plan.total);
        }
        flushBatch();
        writeBlocks(name, changed);
        // Checked after every write but before the meta row and COMMIT, so a file changed
        // meanwhile leaves the cache as it was.
        if (FileStamp::of(dbPath) != before) {
            rollback();
            return false; // written meanwhile: read it again
        }
        writeMeta(name, before);
        exec(QStringLiteral("COMMIT"));
        // Stats are set only once the commit succeeded.
        m.stats_.blocks = int(now.size());
        m.stats_.blocksChanged = int(changed.size());
        m.stats_.rows = plan.total;
        return true;
    }

    void createIndexes(const QString& table);
};

FileStamp Mirror::mirror(const QString& name, const QString& dbPath)
{
    // Rows are built in a separate table, so the current copy stays in place until the swap.
    const QString building = name + QStringLiteral("__building");
    stats_ = {};
    for (int attempt = 0; attempt < 5; ++attempt) {
        Work w(*this, dbPath);
        const FileStamp before = FileStamp::of(dbPath);
        std::vector<BlockInfo> blocks;
        // Rolls back and drops the building table, ignoring errors, as it runs only on failure
        // paths.
        const auto discard = [&] {
            w.rollback();
            sqlite3_exec(db_,
                QStringLiteral("DROP TABLE IF EXISTS %1")
                    .arg(w.qualified(building))
                    .toUtf8()
                    .constData(),
                nullptr, nullptr, nullptr);
        };
        // Reset per attempt, so a retry's counts do not add to a failed one's.
        stats_ = {};
        try {
            w.open();
            w.createTable(building);
            w.prepareInsert(building);
            w.prepareBatch(building);
            // All rows are loaded in one transaction.
            w.exec(QStringLiteral("BEGIN IMMEDIATE"));
            blocks = w.loadAll();
            w.exec(QStringLiteral("COMMIT"));
        } catch (const paradox::Error& e) {
            discard();
            // A read error while the stamp changed came from a concurrent write: try again.
            // Otherwise the file itself is at fault, and the error is rethrown as a DatabaseError.
            if (FileStamp::of(dbPath) != before)
                continue; // read while being written: read again
            throw DatabaseError(e.message());
        } catch (const DatabaseError&) {
            discard();
            throw;
        }
        // The rows are committed, but a write made during the load makes them stale.
        if (FileStamp::of(dbPath) != before) {
            discard();
            continue;
        }
        try {
            // Indexes are created after the rows are loaded, so each is built in one pass instead
            // of being kept up at every insert.
            w.createIndexes(building);
            // The old table is dropped, the new one renamed, and the meta and block rows rewritten
            // in one transaction, so the cache holds either the old copy with its records or the
            // new one with its records.
            w.exec(QStringLiteral("BEGIN IMMEDIATE"));
            w.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(w.qualified(name)));
            w.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                       .arg(w.qualified(building), sqlIdent(name)));
            w.writeMeta(name, before);
            w.deleteBlocks(name);
            std::vector<const BlockInfo*> all;
            for (const BlockInfo& b : blocks)
                all.push_back(&b);
            w.writeBlocks(name, all);
            w.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            discard();
            throw;
        }
        // A full read writes every row, and every block counts as changed.
        stats_.rows = stats_.rowsWritten;
        stats_.blocks = stats_.blocksChanged = int(blocks.size());
        return before;
    }
    // Five attempts all saw the file change.
    throw DatabaseError(dbPath + QStringLiteral(": the table kept changing while it was read"));
}

FileStamp Mirror::refresh(const QString& name, const QString& dbPath)
{
    // Without a cached copy of this very file there is nothing to patch.
    const std::optional<CachedCopy> cached = readCachedCopy(db_, schema_, cacheFile_, name, dbPath);
    if (!cached)
        return mirror(name, dbPath);
    for (int attempt = 0; attempt < 5; ++attempt) {
        Work w(*this, dbPath);
        const FileStamp before = FileStamp::of(dbPath);
        stats_ = {};
        stats_.incremental = true;
        std::vector<BlockInfo> now;
        try {
            w.open();
            // Memo and blob text lives in the .MB file, which has no blocks of
            // ours: a change there, like a new layout, means reading it all.
            const bool blobsChanged = w.source->info().hasBlobFile
                && (before.mbSize != cached->stamp.mbSize || before.mbMtime != cached->stamp.mbMtime
                    || before.mbInode != cached->stamp.mbInode);
            // Any layout difference means columns or rowids no longer fit; mirror() then runs its
            // own attempts and its result is returned.
            if (layoutSignature(*w.source) != cached->layout || blobsChanged)
                return mirror(name, dbPath);
            now = w.walkBlocks();
        } catch (const paradox::Error& e) {
            if (FileStamp::of(dbPath) != before)
                continue;
            throw DatabaseError(e.message());
        }

        RefreshPlan plan = matchBlocks(cached->blocks, now);
        keyNewBlocks(now, plan);
        // Mirroring wins when more than half the rows changed: 501 of 1000 gives 1002 > 1000.
        if (!plan.room || plan.changedRows * 2 > plan.total)
            return mirror(name, dbPath); // cheaper, or the keys ran out of room

        try {
            // False means the file changed during the refresh, which was rolled back; the loop
            // tries again.
            if (w.applyRefresh(name, cached->blocks, now, plan, before))
                return before;
        } catch (const paradox::Error& e) {
            w.rollback();
            if (FileStamp::of(dbPath) != before)
                continue;
            throw DatabaseError(e.message());
        } catch (...) {
            w.rollback();
            throw;
        }
    }
    throw DatabaseError(dbPath + QStringLiteral(": the table kept changing while it was read"));
}

// Compares each cached row of a changed block with the record now at its
// place and writes only what differs: an edit of one field rewrites that
// field and no index it is not part of. Rows past the block's end go.
void Mirror::Work::patchBlock(const QString& table, const BlockInfo& block)
{
    // The block's whole rowid range, from place 0 to the last place kRowBits allows.
    const qint64 first = rowidOf(block.key, 0), last = rowidOf(block.key, (1 << kRowBits) - 1);
    // The cached rows, read whole before anything is written.
    const size_t fields = kinds.size();
    cachedRowids.clear();
    cachedValues.clear();
    cachedBytes.clear();
    {
        // The cached rows are read in full and the statement reset (by the guard, even on a throw)
        // before any row of the range is removed, inserted or updated.
        if (!selectBlock)
            selectBlock = prepare(m.db_,
                QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid BETWEEN ? AND ? ORDER BY rowid")
                    .arg(qualified(table)),
                context);
        sqlite3_stmt* select = selectBlock.get();
        const auto resetSelect = qScopeGuard([select] { sqlite3_reset(select); });
        sqlite3_bind_int64(select, 1, first);
        sqlite3_bind_int64(select, 2, last);
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            cachedRowids.push_back(sqlite3_column_int64(select, 0));
            for (size_t f = 0; f < fields; ++f)
                cachedValues.push_back(
                    store(cellOf(sqlite3_column_value(select, int(f) + 1)), cachedBytes));
        }
        if (rc != SQLITE_DONE)
            fail(QStringLiteral("cannot read the cached rows"));
    }
    if (!removeRow)
        removeRow = prepare(
            m.db_, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(qualified(table)), context);
    const auto remove = [&](qint64 rowid) {
        sqlite3_bind_int64(removeRow.get(), 1, rowid);
        if (sqlite3_step(removeRow.get()) != SQLITE_DONE)
            fail(QStringLiteral("cannot remove a changed row"));
        sqlite3_reset(removeRow.get());
        ++m.stats_.rowsDeleted;
    };

    // A merge of two rising sequences: the cached rowids and the rowids of the records now in the
    // block.
    size_t at = 0; // the next cached row
    int rows = 0;
    std::vector<bool> differs(fields, false);
    if (source->seekBlock(block.block)) {
        do {
            if (source->blockFingerprint() != block.fp)
                throw paradox::Error(dbPath, QStringLiteral("changed while read"));
            const qint64 rowid = rowidOf(block.key, source->recordInBlock());
            ++rows;
            // Cached rows at places before the current record are places the block no longer has.
            while (at < cachedRowids.size() && cachedRowids[at] < rowid)
                remove(cachedRowids[at++]);
            readCells();
            // A place the cache has no row for is inserted whole.
            if (at == cachedRowids.size() || cachedRowids[at] != rowid) {
                insertCells(rowid);
                continue;
            }
            // The matching cached row's values begin at at * fields.
            const StoredValue* was = cachedValues.data() + at++ * fields;
            bool any = false;
            for (size_t f = 0; f < fields; ++f)
                any |= differs[f] = !holds(was[f], cachedBytes, cells[f]);
            if (any)
                updateRow(table, rowid, differs);
        } while (source->next());
    }
    // The count must match the one walkBlocks took from the block header.
    if (rows != block.rows)
        throw paradox::Error(dbPath, QStringLiteral("changed while read"));
    // Cached rows past the block's last record are removed.
    while (at < cachedRowids.size())
        remove(cachedRowids[at++]);
}

void Mirror::Work::updateRow(const QString& table, qint64 rowid, const std::vector<bool>& differs)
{
    // Statements are keyed by the changed-field mask; the values are bound in field order and the
    // rowid last, matching the SET list built here.
    Stmt& stmt = updates[differs];
    if (!stmt) {
        QStringList sets;
        for (size_t f = 0; f < differs.size(); ++f) {
            if (differs[f])
                sets << sqlIdent(source->fields()[f].name) + QStringLiteral(" = ?");
        }
        stmt = prepare(m.db_,
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                .arg(qualified(table), sets.join(", ")),
            context);
    }
    int column = 1;
    for (size_t f = 0; f < differs.size(); ++f) {
        if (differs[f])
            bindCell(stmt.get(), column++, cells[f]);
    }
    sqlite3_bind_int64(stmt.get(), column, rowid);
    if (sqlite3_step(stmt.get()) != SQLITE_DONE)
        fail(QStringLiteral("cannot update a changed row"));
    sqlite3_reset(stmt.get());
    ++m.stats_.rowsUpdated;
}

// Builds at most one index from the client key columns, then one per field that indexedFields
// names or, in a table without key columns or a Number field, that securityFields names.
void Mirror::Work::createIndexes(const QString& table)
{
    const paradox::Table& t = *source;
    // One index leads with the client key (ClientID, DependentID, SequenceNo as
    // far as present); other key and date fields get their own. A transaction
    // table's date follows its key and its Number, so the transactions of one
    // holding or contract in a date range come from the index alone.
    QStringList keyColumns;
    // Key columns are taken in order while present: a table with ClientID and SequenceNo but no
    // DependentID gets ClientID alone.
    for (const char* key : {"ClientID", "DependentID", "SequenceNo"}) {
        const int f = t.fieldIndex(QString::fromLatin1(key));
        if (f < 0)
            break;
        keyColumns << sqlIdent(t.fields()[size_t(f)].name);
    }
    QString txDate;
    // The first of the two date fields present is the transaction date.
    for (const char* date : {"DepositDate", "TxDate"}) {
        const int f = t.fieldIndex(QString::fromLatin1(date));
        if (f >= 0 && txDate.isEmpty())
            txDate = sqlIdent(t.fields()[size_t(f)].name);
    }
    const int numberField = t.fieldIndex(u"Number");
    // A table with a transaction date and no AgentName field counts as a transaction table.
    const bool txTable = !txDate.isEmpty() && t.fieldIndex(u"AgentName") < 0;
    // The time in milliseconds makes the index names differ from those of the copy being replaced,
    // whose indexes still exist while the new table is built.
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString target = sqlIdent(table);
    int n = 0;
    const auto create = [&](const QString& columns) {
        const QString index = sqlIdent(QStringLiteral("ix_%1_%2_%3").arg(table, stamp).arg(n++));
        exec(QStringLiteral("CREATE INDEX %1.%2 ON %3(%4)")
                 .arg(sqlIdent(m.schema_), index, target, columns));
    };
    if (!keyColumns.isEmpty())
        create(keyColumns.join(", ") + (txTable ? QStringLiteral(", ") + txDate : QString()));
    // Such a table is read by client key only, so its per-field indexes are skipped.
    if (readByClientOnly().contains(QFileInfo(dbPath).completeBaseName().toLower())
        && !keyColumns.isEmpty())
        return;
    for (int f = 0; f < int(t.fields().size()); ++f) {
        const auto& field = t.fields()[size_t(f)];
        const QString lower = field.name.toLower();
        if (!indexedFields().contains(lower)
            && !(keyColumns.isEmpty() && numberField < 0 && securityFields().contains(lower)))
            continue;
        // A transaction table's Number leads an index with the date, so the date ranges of one
        // contract come from the index.
        if (f == numberField && txTable)
            create(sqlIdent(field.name) + QStringLiteral(", ") + txDate);
        else
            create(sqlIdent(field.name));
    }
}
