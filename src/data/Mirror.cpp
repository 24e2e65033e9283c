#include "Mirror.h"

#include "DatabaseError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>

using paradox::FieldType;

namespace {

// Fields the reports join or select by get an index of their own.
const QSet<QString>& indexedFields()
{
    static const QSet<QString> names = {"number", "cusip", "fundcode", "name", "searchname",
        "depositdate", "txdate", "pricedate", "daterecv", "datesent", "asof"};
    return names;
}

enum class Kind { Text, Integer, Logical, Real, Date, Time, Timestamp, Blob };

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

// "YYYY-MM-DD" without going through QString; years before 1 get a sign.
int isoDate(const QDate& d, char* out)
{
    int y = d.year();
    int at = 0;
    if (y < 0) {
        out[at++] = '-';
        y = -y;
    }
    const auto put = [&](int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[at + i] = char('0' + value % 10);
        at += width;
    };
    put(y, y > 9999 ? 5 : 4);
    out[at++] = '-';
    put(d.month(), 2);
    out[at++] = '-';
    put(d.day(), 2);
    return at;
}

QByteArray isoTime(const QTime& t)
{
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"))
        .toLatin1();
}

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

Stmt prepare(sqlite3* db, const QString& sql, const QString& context)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        throw DatabaseError(context + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
    return Stmt(stmt);
}

void bindField(sqlite3_stmt* stmt, int column, Kind kind, const paradox::Table& t, int f)
{
    char buf[32];
    switch (kind) {
    case Kind::Text: {
        const QString s = t.text(f);
        sqlite3_bind_text16(stmt, column, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    case Kind::Integer:
        sqlite3_bind_int64(stmt, column, t.integer(f));
        break;
    case Kind::Logical:
        sqlite3_bind_int(stmt, column, t.logical(f) ? 1 : 0);
        break;
    case Kind::Real:
        sqlite3_bind_double(stmt, column, t.number(f));
        break;
    case Kind::Date:
        sqlite3_bind_text(stmt, column, buf, isoDate(t.date(f), buf), SQLITE_TRANSIENT);
        break;
    case Kind::Time: {
        const QByteArray s = isoTime(t.time(f));
        sqlite3_bind_text(stmt, column, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case Kind::Timestamp: {
        const QDateTime ts = t.timestamp(f);
        const int n = isoDate(ts.date(), buf);
        const QByteArray s = QByteArray(buf, n) + ' ' + isoTime(ts.time());
        sqlite3_bind_text(stmt, column, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case Kind::Blob: {
        const QByteArray b = t.bytes(f);
        sqlite3_bind_blob(stmt, column, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void statFile(const QString& path, qint64& size, qint64& mtime, qint64& inode)
{
    struct stat st { };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return;
    size = st.st_size;
    mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    inode = qint64(st.st_ino);
}

} // namespace

QString sqlIdent(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void sqlExec(sqlite3* db, const QString& sql, const QString& context)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw DatabaseError(context + QStringLiteral(": ") + message);
    }
}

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

FileStamp FileStamp::of(const QString& dbPath)
{
    FileStamp s;
    statFile(dbPath, s.dbSize, s.dbMtime, s.dbInode);
    statFile(blobFileFor(dbPath), s.mbSize, s.mbMtime, s.mbInode);
    return s;
}

Mirror::Mirror(sqlite3* db, const QString& schema, const paradox::OpenOptions& options)
    : db_(db)
    , schema_(schema)
    , options_(options)
{
}

void Mirror::createMetaTable(sqlite3* db, const QString& schema)
{
    sqlExec(db,
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1.merivane_mirror("
                       "name TEXT PRIMARY KEY COLLATE NOCASE, path TEXT, db_size INTEGER, "
                       "db_mtime INTEGER, db_inode INTEGER, mb_size INTEGER, "
                       "mb_mtime INTEGER, mb_inode INTEGER)")
            .arg(sqlIdent(schema)),
        schema);
}

FileStamp Mirror::mirror(const QString& name, const QString& dbPath)
{
    const QString building = name + QStringLiteral("__building");
    for (int attempt = 0; attempt < 5; ++attempt) {
        const FileStamp before = FileStamp::of(dbPath);
        std::unique_ptr<paradox::Table> source;
        try {
            source = paradox::Table::open(dbPath, options_);
            createTable(building, *source);
            load(building, *source);
        } catch (const paradox::Error& e) {
            discard(building);
            if (FileStamp::of(dbPath) != before)
                continue; // read while being written: read again
            throw DatabaseError(e.message());
        } catch (const DatabaseError&) {
            discard(building);
            throw;
        }
        if (FileStamp::of(dbPath) != before)
            continue;
        createIndexes(building, *source);
        swapIn(name, building, dbPath, before);
        return before;
    }
    throw DatabaseError(dbPath + QStringLiteral(": the table kept changing while it was read"));
}

void Mirror::discard(const QString& building)
{
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    const QString sql
        = QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(sqlIdent(schema_), sqlIdent(building));
    sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

void Mirror::createTable(const QString& table, paradox::Table& source)
{
    QStringList columns;
    for (const paradox::FieldInfo& field : source.fields())
        columns << sqlIdent(field.name) + QLatin1Char(' ')
                + QLatin1String(sqlType(kindOf(field.type)));
    const QString qualified = sqlIdent(schema_) + QLatin1Char('.') + sqlIdent(table);
    sqlExec(db_, QStringLiteral("DROP TABLE IF EXISTS %1").arg(qualified), source.path());
    sqlExec(db_, QStringLiteral("CREATE TABLE %1(%2)").arg(qualified, columns.join(", ")),
        source.path());
}

qint64 Mirror::load(const QString& table, paradox::Table& source)
{
    const auto& fields = source.fields();
    std::vector<Kind> kinds;
    QStringList marks;
    for (const auto& field : fields) {
        kinds.push_back(kindOf(field.type));
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1.%2 VALUES(%3)")
                            .arg(sqlIdent(schema_), sqlIdent(table), marks.join(','));
    Stmt insert = prepare(db_, sql, source.path());
    sqlExec(db_, QStringLiteral("BEGIN"), source.path());
    qint64 rows = 0;
    while (source.next()) {
        for (int f = 0; f < int(fields.size()); ++f) {
            if (source.isNull(f))
                sqlite3_bind_null(insert.get(), f + 1);
            else
                bindField(insert.get(), f + 1, kinds[f], source, f);
        }
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            throw DatabaseError(source.path() + QStringLiteral(": cannot store a row: ")
                + QString::fromUtf8(sqlite3_errmsg(db_)));
        sqlite3_reset(insert.get());
        ++rows;
    }
    sqlExec(db_, QStringLiteral("COMMIT"), source.path());
    return rows;
}

void Mirror::createIndexes(const QString& table, const paradox::Table& source)
{
    // One index leads with the client key (ClientID, DependentID, SequenceNo as
    // far as present); other key and date fields get their own.
    QStringList keyColumns;
    for (const char* key : {"ClientID", "DependentID", "SequenceNo"}) {
        const int f = source.fieldIndex(QString::fromLatin1(key));
        if (f < 0)
            break;
        keyColumns << sqlIdent(source.fields()[f].name);
    }
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString target = sqlIdent(table);
    int n = 0;
    const auto create = [&](const QString& columns) {
        const QString index = sqlIdent(QStringLiteral("ix_%1_%2_%3").arg(table, stamp).arg(n++));
        sqlExec(db_,
            QStringLiteral("CREATE INDEX %1.%2 ON %3(%4)")
                .arg(sqlIdent(schema_), index, target, columns),
            source.path());
    };
    if (!keyColumns.isEmpty())
        create(keyColumns.join(", "));
    for (const auto& field : source.fields()) {
        if (indexedFields().contains(field.name.toLower()))
            create(sqlIdent(field.name));
    }
}

void Mirror::swapIn(
    const QString& name, const QString& building, const QString& dbPath, const FileStamp& stamp)
{
    const QString schema = sqlIdent(schema_);
    sqlExec(db_, QStringLiteral("BEGIN"), dbPath);
    try {
        sqlExec(
            db_, QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(schema, sqlIdent(name)), dbPath);
        sqlExec(db_,
            QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3")
                .arg(schema, sqlIdent(building), sqlIdent(name)),
            dbPath);
        Stmt meta = prepare(db_,
            QStringLiteral("INSERT OR REPLACE INTO %1.merivane_mirror "
                           "VALUES(?,?,?,?,?,?,?,?)")
                .arg(schema),
            dbPath);
        const QByteArray nameUtf8 = name.toUtf8();
        const QByteArray pathUtf8 = dbPath.toUtf8();
        sqlite3_bind_text(meta.get(), 1, nameUtf8.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(meta.get(), 2, pathUtf8.constData(), -1, SQLITE_TRANSIENT);
        const qint64 values[] = {
            stamp.dbSize, stamp.dbMtime, stamp.dbInode, stamp.mbSize, stamp.mbMtime, stamp.mbInode};
        for (int i = 0; i < 6; ++i)
            sqlite3_bind_int64(meta.get(), 3 + i, values[i]);
        if (sqlite3_step(meta.get()) != SQLITE_DONE)
            throw DatabaseError(
                dbPath + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db_)));
        sqlExec(db_, QStringLiteral("COMMIT"), dbPath);
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
