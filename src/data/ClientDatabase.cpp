/*
 * Answers SQL over the client's table files by mirroring each file into per-alias SQLite cache
 * files that all of the user's processes share. Each connection is an in-memory database with the
 * three alias caches and a scratch store attached. The primary connection checks the cache files
 * and, under a CacheLock, rebuilds them; extra connections are opened for nested statements.
 * prepare() compiles a statement and, whenever it hits a missing table or reads one this run has
 * not verified, mirrors or adopts that table through ensureTable and compiles again. The per-alias
 * tables maps remember what this run has verified.
 */
#include "ClientDatabase.h"

#include "CacheLock.h"
#include "ClientSlices.h"
#include "DatabaseError.h"
#include "ScratchStore.h"
#include "core/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Compared with each cache file's user_version. A file carrying any other value is replaced by an
// empty one in rebuildCache.
constexpr int cacheFormat = 2; // bump when the mirror's layout changes
// Two minutes: with this timeout SQLite waits for another process's write lock instead of failing
// with SQLITE_BUSY at once.
constexpr int busyTimeoutMs = 120000; // a busy cache is waited for, never rebuilt
// A connection belongs to one thread (each thread has its own database), so
// SQLite need not lock it on every call: a mirror makes millions of them.
constexpr int openFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
const QString scratchSchema = QStringLiteral("scratch");
const QString mainAlias = QStringLiteral("DbMain");

QString errorText(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Damage, as opposed to a cache that is merely busy or cannot be written.
bool isDamage(int rc)
{
    // Extended result codes keep the primary code in their low eight bits, so the mask lets
    // extended corruption codes match as well.
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

struct CacheProblem {
    int rc;
    QString message;
};

// Runs one statement that returns at most one value; throws CacheProblem.
QString pragmaValue(sqlite3* db, const QString& sql)
{
    // A row gives its first column as text and no row gives an empty string; both count as
    // success.
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db, utf8.constData(), -1, &stmt, nullptr);
    QString value;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    // The code and message are taken while the failing statement still exists, before it is
    // finalized.
    const int code = rc == SQLITE_OK ? rc : sqlite3_extended_errcode(db);
    const QString message = errorText(db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK)
        throw CacheProblem {code, message};
    return value;
}

// Settings of this connection only. The log is synced at checkpoints only:
// a power cut may lose the last tables read, never the file. Pages are read
// into the connection's own bounded cache, not mapped: a mapping keeps every
// page a long report touches resident, as much as the tables it reads.
void sessionPragmas(sqlite3* db, const QString& schema)
{
    pragmaValue(db, QStringLiteral("PRAGMA %1.synchronous=NORMAL").arg(schema));
    // Dropping an old copy need not overwrite it page by page: the file is
    // the user's alone. The log is cut back after a table was read whole.
    pragmaValue(db, QStringLiteral("PRAGMA %1.secure_delete=OFF").arg(schema));
    // journal_size_limit is in bytes (64 MiB of log kept after a checkpoint). A negative
    // cache_size is in KiB, so -65536 is 64 MiB of page cache.
    pragmaValue(db, QStringLiteral("PRAGMA %1.journal_size_limit=67108864").arg(schema));
    pragmaValue(db, QStringLiteral("PRAGMA %1.cache_size=-65536").arg(schema));
}

void removeCacheFiles(const QString& path)
{
    // The main file goes together with its WAL, shared-memory and journal companions, so a new
    // file never meets an old log.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// Tables a statement reads, by schema, collected while it is prepared.
struct TableReads {
    QSet<QPair<QString, QString>> tables;
};

// SQLite calls this authorizer while preparing a statement. It only records reads and always
// returns SQLITE_OK, so it never refuses a statement.
int collectReads(
    void* data, int action, const char* table, const char*, const char* schema, const char*)
{
    // A read of no column (count(*)) comes without its schema: "" here.
    if (action == SQLITE_READ && table && *table)
        static_cast<TableReads*>(data)->tables.insert(
            {QString::fromUtf8(schema ? schema : ""), QString::fromUtf8(table)});
    return SQLITE_OK;
}

// Whether the SQL names the table with the alias in front of it.
bool namesQualified(const QString& sql, const QString& alias, const QString& table)
{
    // Example: alias dbShared with table CUSIP matches dbShared.CUSIP or "dbshared" . "cusip". It
    // does not match xdbShared.CUSIP or dbShared.CUSIPX.
    const QRegularExpression qualified(
        QStringLiteral("(^|[^\\w\"])\"?%1\"?\\s*\\.\\s*\"?%2\"?($|[^\\w])")
            .arg(QRegularExpression::escape(alias), QRegularExpression::escape(table)),
        QRegularExpression::CaseInsensitiveOption);
    return qualified.match(sql).hasMatch();
}

} // namespace

QStringList ClientDatabase::aliasNames()
{
    return {mainAlias, QStringLiteral("DBBrenvox"), QStringLiteral("dbShared")};
}

ClientDatabase::ClientDatabase(const Directories& dirs, const DatabaseSettings& settings)
    : ClientDatabase(dirs, settings, {})
{
}

ClientDatabase::ClientDatabase(const Directories& dirs, const DatabaseSettings& settings,
    std::function<void(const QString&)> onWait)
    : dirs_(dirs)
    , settings_(settings)
    , onWait_(std::move(onWait))
    , clientSlices_(std::make_unique<ClientSlices>())
{
    const QStringList names = aliasNames();
    const QString aliasDirs[] = {dirs.DataDir, dirs.SystemDir, dirs.SharedDir};
    // This order fixes the ATTACH order and the search order of schemaHolding. The first entry is
    // DbMain, which prepare and sliceTable reach through aliases_.front().
    for (int i = 0; i < 3; ++i)
        aliases_.push_back({names[i], aliasDirs[i], {}, {}});
    try {
        openCache(privateDirOrFallback(dirs.PrivateDir));
    } catch (...) {
        // openCache may throw after opening db_, and a throwing constructor runs no destructor, so
        // the connection is closed here.
        sqlite3_close(db_);
        throw;
    }
    // primary_ is the connection that openCache checked. db_ later points at whichever connection
    // is working, and scope guards set it back.
    primary_ = db_;
}

ClientDatabase::~ClientDatabase()
{
    for (sqlite3* other : others_)
        sqlite3_close(other);
    sqlite3_close(primary_);
    scratch_.reset(); // its file goes once no connection has it open
}

sqlite3* ClientDatabase::idleConnection()
{
    // Prefers the primary, then the first extra connection with no active statement. It opens a
    // new one while there are fewer than eight extras; beyond that it returns the primary even
    // though it is busy.
    if (!hasActiveStatement(primary_))
        return primary_;
    for (sqlite3* other : others_) {
        if (!hasActiveStatement(other))
            return other;
    }
    if (others_.size() >= 8)
        return primary_; // nested that deep: share the first one's snapshot
    others_.push_back(openConnection());
    return others_.back();
}

// Another connection on the same files, which the primary one has checked.
sqlite3* ClientDatabase::openConnection() const
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, openFlags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("Cannot start the SQL engine"));
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    try {
        registerSliceModule(db, clientSlices_->registry());
        sqlExec(db, QStringLiteral("PRAGMA temp_store=MEMORY; PRAGMA threads=2"), cacheDir_);
        const auto attachTo = [db](const QString& path, const QString& schema) {
            sqlite3_stmt* stmt = nullptr;
            const QByteArray sql
                = QStringLiteral("ATTACH DATABASE ? AS %1").arg(sqlIdent(schema)).toUtf8();
            const QByteArray file = path.toUtf8();
            int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
            if (rc == SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, file.constData(), -1, SQLITE_TRANSIENT);
                rc = sqlite3_step(stmt);
            }
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE && rc != SQLITE_OK)
                throw DatabaseError(path + QStringLiteral(": ") + errorText(db));
        };
        for (const Alias& alias : aliases_) {
            // Attached in the same aliases_ order as on the primary, so an unqualified name
            // resolves alike on every connection.
            attachTo(alias.cacheFile, alias.name);
            try {
                sessionPragmas(db, sqlIdent(alias.name));
            } catch (const CacheProblem& p) {
                throw DatabaseError(alias.cacheFile + QStringLiteral(": ") + p.message);
            }
        }
        // The scratch file is attached here too. Its WAL journal mode was set by openCache and is
        // stored in the file itself.
        attachTo(scratchPath(), scratchSchema);
        sqlExec(db, QStringLiteral("PRAGMA scratch.synchronous=NORMAL"), scratchPath());
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

void ClientDatabase::setWaitHandler(std::function<void(const QString&)> handler)
{
    onWait_ = std::move(handler);
}

// The cache holds decrypted copies of protected tables: its directory and
// files are the user's own.
void ClientDatabase::openCache(const QString& privateDir)
{
    // Only a configured private directory must already exist; the fallback location is created by
    // mkpath below.
    if (!dirs_.PrivateDir.isEmpty() && !QFileInfo(privateDir).isDir())
        throw DatabaseError(
            QStringLiteral("The private directory %1 does not exist (MerivanePrivate "
                           "in %2)")
                .arg(privateDir, dirs_.UserIniPath));
    cacheDir_ = cacheDirectory(privateDir);
    if (!QDir().mkpath(cacheDir_))
        throw DatabaseError(QStringLiteral("Cannot create the cache directory %1").arg(cacheDir_));
    // Owner read, write and search only (0700); each file inside gets 0600 through
    // makePrivateFile.
    if (!QFile::setPermissions(cacheDir_,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                | QFile::WriteUser | QFile::ExeUser))
        throw DatabaseError(
            QStringLiteral("Cannot make the cache directory %1 private").arg(cacheDir_));
    // The main database lives in memory. Every file that persists is attached to it under its
    // alias name.
    if (sqlite3_open_v2(":memory:", &db_, openFlags, nullptr) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Cannot start the SQL engine"));
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    registerSliceModule(db_, clientSlices_->registry());
    // Index builds sort on a second core.
    sqlExec(db_,
        QStringLiteral("PRAGMA temp_store=MEMORY; PRAGMA cache_size=-65536; PRAGMA threads=2"),
        cacheDir_);
    // Each alias's cache is attached, checked and, if needed, rebuilt before any statement can
    // run.
    for (Alias& alias : aliases_) {
        alias.cacheFile = cacheFile(alias.name);
        attachCache(alias);
    }
    scratch_ = std::make_unique<ScratchStore>(privateDir);
    const QString scratch = scratchPath();
    // Created with 0600 before the ATTACH, so SQLite opens a file that already exists with those
    // permissions.
    if (!makePrivateFile(scratch))
        throw DatabaseError(QStringLiteral("Cannot create the scratch store %1").arg(scratch));
    try {
        attach(scratch, scratchSchema);
        pragmaValue(db_, QStringLiteral("PRAGMA scratch.journal_mode=WAL"));
        pragmaValue(db_, QStringLiteral("PRAGMA scratch.synchronous=NORMAL"));
    } catch (const CacheProblem& p) {
        throw DatabaseError(scratch + QStringLiteral(": ") + p.message);
    }
}

QString ClientDatabase::cacheFile(const QString& alias) const
{
    return cacheDir_ + QLatin1Char('/') + alias + QStringLiteral(".sqlite");
}

QString ClientDatabase::lockPath(const Alias& alias) const
{
    return cacheDir_ + QLatin1Char('/') + alias.name + QStringLiteral(".lock");
}

QString ClientDatabase::scratchPath() const
{
    return scratch_ ? scratch_->path() : QString();
}

// Throws CacheProblem.
void ClientDatabase::attach(const QString& path, const QString& schema)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(sqlIdent(schema)).toUtf8();
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, file.constData(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    // Read before finalize, while the failed step's error is still on the connection.
    const int code = sqlite3_extended_errcode(db_);
    const QString message = errorText(db_);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_OK)
        throw CacheProblem {code, message};
}

void ClientDatabase::attachCache(Alias& alias)
{
    if (!makePrivateFile(alias.cacheFile))
        throw DatabaseError(QStringLiteral("Cannot create the cache file %1").arg(alias.cacheFile));
    bool attached = false;
    try {
        attach(alias.cacheFile, alias.name);
        attached = true;
    } catch (const CacheProblem& p) {
        // Only damage (a corrupt file, or not a database) is tolerated here; a busy or unwritable
        // file is an error.
        if (!isDamage(p.rc))
            throw DatabaseError(alias.cacheFile + QStringLiteral(": ") + p.message);
    }
    if (attached && cacheIsCurrent(alias))
        return;
    // This is a double check. The state was looked at without the lock above; if the file is
    // damaged or not current, the lock is taken and the state is checked again, since another
    // process may have repaired it while this one waited.
    CacheLock lock(lockPath(alias), [&] {
        if (onWait_)
            onWait_(QStringLiteral("Waiting for another run to prepare %1").arg(alias.cacheFile));
    });
    if (!attached) {
        // Damaged beyond opening: if it still is with the lock held, no other
        // run is about to replace it.
        try {
            attach(alias.cacheFile, alias.name);
            attached = true;
        } catch (const CacheProblem& p) {
            if (!isDamage(p.rc))
                throw DatabaseError(alias.cacheFile + QStringLiteral(": ") + p.message);
            // The damaged file and its companions go, and the recreated empty file is attached in
            // their place.
            removeCacheFiles(alias.cacheFile);
            if (!makePrivateFile(alias.cacheFile))
                throw DatabaseError(
                    QStringLiteral("Cannot create the cache file %1").arg(alias.cacheFile));
            attachOrThrow(alias.cacheFile, alias.name);
        }
    }
    // A newly created file has user_version 0, fails this check, and so gets its layout from
    // rebuildCache.
    if (!cacheIsCurrent(alias))
        rebuildCache(alias);
}

void ClientDatabase::attachOrThrow(const QString& path, const QString& schema)
{
    try {
        attach(path, schema);
    } catch (const CacheProblem& p) {
        throw DatabaseError(path + QStringLiteral(": ") + p.message);
    }
}

// True when the cache file has this program's layout. A busy cache is an
// error naming the file; a damaged one or one of another layout is false.
bool ClientDatabase::cacheIsCurrent(Alias& alias)
{
    const QString schema = sqlIdent(alias.name);
    try {
        // Example: a file whose user_version is anything but cacheFormat, including a new empty
        // file at 0, yields false.
        if (pragmaValue(db_, QStringLiteral("PRAGMA %1.user_version").arg(schema)).toInt()
            != cacheFormat)
            return false;
        // Writes must go through a write-ahead log, which lets other processes keep reading while
        // one of them writes.
        if (pragmaValue(db_, QStringLiteral("PRAGMA %1.journal_mode").arg(schema))
                .compare(QLatin1String("wal"), Qt::CaseInsensitive)
            != 0)
            return false;
        sessionPragmas(db_, schema);
        return true;
    } catch (const CacheProblem& p) {
        if (isDamage(p.rc))
            return false;
        throw DatabaseError(alias.cacheFile + QStringLiteral(": ") + p.message);
    }
}

// Called under the cache's lock. The cache holds nothing that cannot be read
// again: a file of another layout or a damaged one is replaced by an empty one.
void ClientDatabase::rebuildCache(Alias& alias)
{
    const QString schema = sqlIdent(alias.name);
    bool fresh = false;
    try {
        // fresh means an empty file, with user_version 0 and no schema objects, which can be laid
        // out in place. Anything else, damaged files included, is detached, deleted and recreated.
        fresh = pragmaValue(db_, QStringLiteral("PRAGMA %1.user_version").arg(schema)).toInt() == 0
            && pragmaValue(db_, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema))
                    .toInt()
                == 0;
    } catch (const CacheProblem& p) {
        if (!isDamage(p.rc))
            throw DatabaseError(alias.cacheFile + QStringLiteral(": ") + p.message);
    }
    if (!fresh) {
        // Detached first, so the connection no longer has the file open when it is removed.
        sqlExec(db_, QStringLiteral("DETACH DATABASE %1").arg(schema), alias.cacheFile);
        removeCacheFiles(alias.cacheFile);
        if (!makePrivateFile(alias.cacheFile))
            throw DatabaseError(
                QStringLiteral("Cannot create the cache file %1").arg(alias.cacheFile));
        attachOrThrow(alias.cacheFile, alias.name);
    }
    try {
        // Setting the journal mode returns the mode actually in force, and anything other than
        // "wal" is refused.
        if (pragmaValue(db_, QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(schema))
                .compare(QLatin1String("wal"), Qt::CaseInsensitive)
            != 0)
            throw CacheProblem {SQLITE_ERROR, QStringLiteral("cannot keep a write-ahead log")};
        sessionPragmas(db_, schema);
    } catch (const CacheProblem& p) {
        throw DatabaseError(alias.cacheFile + QStringLiteral(": ") + p.message);
    }
    // The meta table and the version number are committed in one transaction, so a file never
    // shows the current version without its meta table.
    sqlExec(db_, QStringLiteral("BEGIN IMMEDIATE"), alias.cacheFile);
    try {
        Mirror::createMetaTable(db_, alias.name);
        sqlExec(db_, QStringLiteral("PRAGMA %1.user_version=%2").arg(schema).arg(cacheFormat),
            alias.cacheFile);
        sqlExec(db_, QStringLiteral("COMMIT"), alias.cacheFile);
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// What the cache says it holds of a table, read afresh: another run may have
// mirrored it since.
std::optional<ClientDatabase::Entry> ClientDatabase::metaEntry(
    const Alias& alias, const QString& table) const
{
    const QByteArray sql
        = QStringLiteral("SELECT name, path, db_size, db_mtime, db_inode, mb_size, "
                         "mb_mtime, mb_inode, header_sig FROM %1.merivane_mirror WHERE name = ?")
              .arg(sqlIdent(alias.name))
              .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw DatabaseError(alias.cacheFile + QStringLiteral(": ") + errorText(db_));
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), -1, SQLITE_TRANSIENT);
    std::optional<Entry> entry;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        Entry e;
        e.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        e.path = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        qint64* fields[] = {&e.stamp.dbSize, &e.stamp.dbMtime, &e.stamp.dbInode, &e.stamp.mbSize,
            &e.stamp.mbMtime, &e.stamp.mbInode, &e.stamp.headerSig};
        // Result columns 2 to 8 fill the seven stamp fields in the order of the SELECT list.
        for (int i = 0; i < 7; ++i)
            *fields[i] = sqlite3_column_int64(stmt, 2 + i);
        entry = e;
    }
    const QString error = errorText(db_);
    sqlite3_finalize(stmt);
    // No row (SQLITE_DONE) gives an empty optional; only other codes are errors.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DatabaseError(alias.cacheFile + QStringLiteral(": ") + error);
    return entry;
}

// Takes the cached copy of a table file when it is current.
bool ClientDatabase::adoptCurrent(Alias& alias, const QString& file)
{
    const auto e = metaEntry(alias, QFileInfo(file).completeBaseName());
    // The copy counts only when its row names this very path and all seven stamp values stored
    // with it still match the file.
    if (!e || e->path != file || FileStamp::of(file) != e->stamp)
        return false;
    // Even a current copy is taken only after the table's own header accepts the password; a
    // refusal propagates as DatabaseError.
    verifyPassword(file);
    // Keyed by the lower-cased name, so later lookups ignore letter case.
    alias.tables.insert(e->name.toLower(), *e);
    return true;
}

// The password is checked against the table's own header on every use, so a
// cached copy answers no one the table itself would refuse.
void ClientDatabase::verifyPassword(const QString& file) const
{
    paradox::OpenOptions options;
    options.password = settings_.TablePassword;
    options.defaultCodePage = settings_.DefaultCodePage;
    try {
        paradox::Table::open(file, options);
    } catch (const paradox::Error& e) {
        throw DatabaseError(e.message());
    }
}

void ClientDatabase::dropCached(Alias& alias, const Entry& e)
{
    CacheLock lock(lockPath(alias), std::nothrow);
    if (!lock.locked())
        return; // another run is writing: the copy goes when the table is next read
    const QString schema = sqlIdent(alias.name);
    // The table and its meta row are removed in one transaction, so the meta table never names a
    // copy that is gone.
    sqlExec(db_, QStringLiteral("BEGIN IMMEDIATE"), alias.cacheFile);
    try {
        sqlExec(db_, QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(schema, sqlIdent(e.name)),
            alias.cacheFile);
        stepWithName(db_,
            QStringLiteral("DELETE FROM %1.merivane_mirror WHERE name = ?").arg(schema), e.name);
        sqlExec(db_, QStringLiteral("COMMIT"), alias.cacheFile);
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

QString ClientDatabase::aliasDir(const QString& alias) const
{
    for (const Alias& a : aliases_) {
        if (a.name.compare(alias, Qt::CaseInsensitive) == 0)
            return a.dir;
    }
    // An unknown alias is an error here, whereas findAlias returns null for one.
    throw DatabaseError(QStringLiteral("Unknown database alias %1").arg(alias));
}

ClientDatabase::Alias* ClientDatabase::findAlias(const QString& name)
{
    for (Alias& a : aliases_) {
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

QString ClientDatabase::tableFile(const QString& alias, const QString& table) const
{
    const QString dir = aliasDir(alias);
    // An alias without a directory, or an empty table name, yields an empty path, just as a
    // missing file does.
    if (dir.isEmpty() || table.isEmpty())
        return {};
    QString base = table;
    // Example: "Clients.DB", "clients" and "CLIENTS.db" all look for clients.db in any letter
    // case. The directory listing supplies the real spelling, which counts on a case-sensitive
    // file system.
    if (base.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
        base.chop(3);
    const QString wanted = base + QStringLiteral(".db");
    // Hidden files are listed too, so a hidden table file is still found.
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return QDir(dir).filePath(name);
    }
    return {};
}

bool ClientDatabase::isMirrored(const QString& table, const QString& alias) const
{
    for (const Alias& a : aliases_) {
        if (a.name.compare(alias, Qt::CaseInsensitive) != 0)
            continue;
        // A table already taken by this run counts as mirrored. Otherwise the meta row is checked
        // against the file without taking the table and without mirroring anything.
        if (a.tables.contains(table.toLower()))
            return true;
        const QString file = tableFile(a.name, table);
        const auto e = file.isEmpty() ? std::nullopt : metaEntry(a, table);
        return e && e->path == file && FileStamp::of(file) == e->stamp;
    }
    return false;
}

void ClientDatabase::ensureTable(const QString& table, const QString& aliasName)
{
    sqlite3* const outer = db_;
    // Work moves off the primary to an idle connection, since the primary may be mid-statement.
    // The guard restores db_ on every exit, throws included.
    if (db_ == primary_)
        db_ = idleConnection();
    const auto back = qScopeGuard([this, outer] { db_ = outer; });
    // An empty alias name means DbMain.
    Alias* alias = findAlias(aliasName.isEmpty() ? mainAlias : aliasName);
    if (!alias)
        throw DatabaseError(
            QStringLiteral("Table %1: unknown database alias %2").arg(table, aliasName));
    // A table this run has already verified is trusted until refresh or a missing-table error
    // removes it from the map.
    if (alias->tables.contains(table.toLower()))
        return;
    const QString file = tableFile(alias->name, table);
    if (file.isEmpty()) {
        // The file is gone: a stale copy is dropped, if the lock is free, before the missing table
        // is reported.
        if (const auto stale = metaEntry(*alias, table))
            dropCached(*alias, *stale);
        throw DatabaseError(missingTableMessage(table, alias->name));
    }
    // First a check without the lock. Once the lock is won the check is repeated, because the run
    // that held the lock may have just mirrored this very table.
    if (adoptCurrent(*alias, file))
        return;
    CacheLock lock(lockPath(*alias), [&] {
        if (onWait_)
            onWait_(QStringLiteral("Waiting for another run reading %1").arg(file));
    });
    if (adoptCurrent(*alias, file))
        return;
    const auto previous = metaEntry(*alias, QFileInfo(file).completeBaseName());
    // The copy is patched in place only when the old one came from the same path; a copy of a
    // same-named file from elsewhere is read whole.
    mirrorInto(*alias, file, previous && previous->path == file);
}

// Whether an index of the table leads with the columns (any letter case),
// read afresh: another run may have built one since.
bool ClientDatabase::hasIndex(
    const Alias& alias, const QString& table, const QStringList& columns) const
{
    const QByteArray sql = QByteArrayLiteral(
        "SELECT l.name, i.name FROM pragma_index_list(?1, ?2) l, pragma_index_info(l.name, ?2) i "
        "ORDER BY l.name, i.seqno");
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw DatabaseError(alias.cacheFile + QStringLiteral(": ") + errorText(db_));
    const QByteArray tableUtf8 = table.toUtf8();
    const QByteArray schemaUtf8 = alias.name.toUtf8();
    sqlite3_bind_text(stmt, 1, tableUtf8.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, schemaUtf8.constData(), -1, SQLITE_TRANSIENT);
    QHash<QString, QStringList> indexes;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto text = [stmt](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
        };
        indexes[text(0)] << text(1);
    }
    const QString error = errorText(db_);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw DatabaseError(alias.cacheFile + QStringLiteral(": ") + error);
    for (const QStringList& indexed : std::as_const(indexes)) {
        // Example: columns [ClientID] are led by an index on (clientid, Date), but columns [Date]
        // are not.
        if (indexed.size() < columns.size())
            continue;
        bool leads = true;
        for (qsizetype i = 0; i < columns.size() && leads; ++i)
            leads = indexed[i].compare(columns[i], Qt::CaseInsensitive) == 0;
        if (leads)
            return true;
    }
    return false;
}

void ClientDatabase::ensureIndex(
    const QString& table, const QStringList& columns, const QString& aliasName)
{
    if (columns.isEmpty())
        return;
    // ensureTable runs first, so the table is in the cache and alias->tables holds its name as
    // stored.
    ensureTable(table, aliasName);
    sqlite3* const outer = db_;
    if (db_ == primary_)
        db_ = idleConnection();
    const auto back = qScopeGuard([this, outer] { db_ = outer; });
    Alias* alias = findAlias(aliasName.isEmpty() ? mainAlias : aliasName);
    // The stored spelling is used, because the index is created on the cached table of that name.
    const QString name = alias->tables.value(table.toLower()).name;
    if (hasIndex(*alias, name, columns))
        return;
    CacheLock lock(lockPath(*alias), [&] {
        if (onWait_)
            onWait_(QStringLiteral("Waiting for another run indexing %1").arg(name));
    });
    // Another run may have built it, or read the table whole again, meanwhile.
    if (hasIndex(*alias, name, columns))
        return;
    QStringList quoted;
    for (const QString& c : columns)
        quoted << sqlIdent(c);
    // Example: table Trades with columns ClientID and Date gives the index
    // ixq_Trades_ClientID_Date.
    const QString index = QStringLiteral("ixq_%1_%2").arg(name, columns.join(QLatin1Char('_')));
    sqlExec(db_,
        QStringLiteral("CREATE INDEX IF NOT EXISTS %1.%2 ON %3(%4)")
            .arg(sqlIdent(alias->name), sqlIdent(index), sqlIdent(name),
                quoted.join(QStringLiteral(", "))),
        alias->cacheFile);
}

QString ClientDatabase::missingTableMessage(const QString& table, const QString& alias) const
{
    for (const Alias& a : aliases_) {
        if (a.name.compare(alias, Qt::CaseInsensitive) != 0)
            continue;
        // Messages run from the most specific cause to the least: no settings file, no directory
        // configured, a missing directory, and finally a table absent from an existing directory.
        if (a.dir.isEmpty() && !QFileInfo::exists(dirs_.UserIniPath))
            return QStringLiteral("Table %1 not found: the settings file %2 does not exist, "
                                  "so %3 has no directory")
                .arg(table, dirs_.UserIniPath, a.name);
        if (a.dir.isEmpty())
            return QStringLiteral("Table %1 not found in %2 (no directory configured in %3)")
                .arg(table, a.name, dirs_.UserIniPath);
        if (!QFileInfo(a.dir).isDir())
            return QStringLiteral("Table %1 not found in %2 (directory %3 does not exist)")
                .arg(table, a.name, a.dir);
        return QStringLiteral("Table %1 not found in %2 (%3)").arg(table, a.name, a.dir);
    }
    return QStringLiteral("Table %1: unknown database alias %2").arg(table, alias);
}

// Called under the cache's lock. A table the cache held in an earlier
// version is patched where its blocks changed; a new one is read whole.
void ClientDatabase::mirrorInto(Alias& alias, const QString& file, bool incremental)
{
    paradox::OpenOptions options;
    options.password = settings_.TablePassword;
    options.defaultCodePage = settings_.DefaultCodePage;
    Mirror mirror(db_, alias.name, alias.cacheFile, options);
    // The handler is wrapped so that it also receives the file being read.
    if (onProgress_)
        mirror.setProgress([&](qint64 done, qint64 total) { onProgress_(file, done, total); });
    const QString table = QFileInfo(file).completeBaseName();
    // refresh patches a known copy and mirror reads the file whole. Either way, the returned stamp
    // is what this run records as its verified copy.
    const FileStamp stamp = incremental ? mirror.refresh(table, file) : mirror.mirror(table, file);
    lastStats_ = mirror.stats();
    alias.tables.insert(table.toLower(), Entry {table, file, stamp});
}

void ClientDatabase::setProgressHandler(std::function<void(const QString&, qint64, qint64)> handler)
{
    onProgress_ = std::move(handler);
}

// Re-reads each table this run has taken whose file stamp has changed. A table whose file has
// moved or vanished loses its cached copy instead. Returns the number of tables re-read.
int ClientDatabase::refresh()
{
    db_ = idleConnection();
    const auto back = qScopeGuard([this] { db_ = primary_; });
    int reread = 0;
    for (Alias& alias : aliases_) {
        // The values are copied, because ensureTable inserts into the same hash while the loop
        // runs.
        const QList<Entry> entries = alias.tables.values();
        for (const Entry& e : entries) {
            if (FileStamp::of(e.path) == e.stamp)
                continue;
            // Removed first, so ensureTable does not take the stale entry as already verified.
            alias.tables.remove(e.name.toLower());
            if (tableFile(alias.name, e.name) != e.path) {
                dropCached(alias, e);
                continue;
            }
            ensureTable(e.name, alias.name);
            ++reread;
        }
    }
    return reread;
}

// Takes the name from a "no such table" error, qualified or not. Example: "dbShared.CUSIP" gives
// schema dbShared and table CUSIP, and a bare "Trades" is looked up under DbMain.
void ClientDatabase::handleMissingTable(const QString& qualifiedName)
{
    const qsizetype dot = qualifiedName.indexOf(QLatin1Char('.'));
    const QString schema = dot < 0 ? QString() : qualifiedName.left(dot);
    const QString table = dot < 0 ? qualifiedName : qualifiedName.mid(dot + 1);
    if (schema.compare(scratchSchema, Qt::CaseInsensitive) == 0)
        throw DatabaseError(QStringLiteral("Scratch table %1 does not exist").arg(table));
    if (!schema.isEmpty() && !findAlias(schema))
        throw DatabaseError(
            QStringLiteral("Table %1: unknown database alias %2").arg(table, schema));
    if (Alias* alias = findAlias(schema.isEmpty() ? mainAlias : schema))
        alias->tables.remove(table.toLower()); // dropped by another run
    // Inside a client scope, an unqualified DbMain table may be served as a slice instead of a
    // whole mirror. When sliceTable declines, the whole table is mirrored.
    if (schema.isEmpty() && clientSlices_->scopeClient()) {
        const QString file = tableFile(mainAlias, table);
        if (!file.isEmpty() && sliceTable(aliases_.front(), file))
            return;
    }
    ensureTable(table, schema);
}

// The alias whose cache holds a table, in the order SQLite looks for a name
// without one; "" when none does.
QString ClientDatabase::schemaHolding(const QString& table) const
{
    const QByteArray name = table.toUtf8();
    for (const Alias& alias : aliases_) {
        // Names are matched without regard to letter case, as SQLite matches table names.
        const QByteArray sql = QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' "
                                              "AND name = ? COLLATE NOCASE")
                                   .arg(sqlIdent(alias.name))
                                   .toUtf8();
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, name.constData(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(stmt);
        }
        const QString error = errorText(db_);
        sqlite3_finalize(stmt);
        if (rc == SQLITE_ROW)
            return alias.name;
        if (rc != SQLITE_DONE)
            throw DatabaseError(alias.cacheFile + QStringLiteral(": ") + error);
    }
    return {};
}

// Every client table a statement reads must be a current copy this run has
// taken, and a name without an alias must be DbMain's: SQLite would
// otherwise find a table of that name under another alias.
sqlite3_stmt* ClientDatabase::prepare(const QString& sql)
{
    db_ = idleConnection();
    const auto back = qScopeGuard([this] { db_ = primary_; });
    const QByteArray utf8 = sql.toUtf8();
    const QString missing = QStringLiteral("no such table: ");
    QString lastMissing;
    // Each round compiles the statement once, and each missing or unverified table it meets costs
    // one more round, up to 64 rounds.
    for (int round = 0; round < 64; ++round) {
        if (!hasActiveStatement(db_))
            clientSlices_->show(db_, cacheDir_);
        TableReads reads;
        // The authorizer is installed for this prepare only, to record which tables the statement
        // reads and under which schema.
        sqlite3_set_authorizer(db_, collectReads, &reads);
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr);
        sqlite3_set_authorizer(db_, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const QString error = errorText(db_);
            sqlite3_finalize(stmt);
            if (clientSlices_->dropRefused(error, reads.tables))
                continue;
            // The same missing table a second time means handling it did not help, so the error is
            // reported instead of retried.
            if (!error.startsWith(missing) || error.mid(missing.size()) == lastMissing)
                throw DatabaseError(error + QStringLiteral(" in SQL: ") + sql.simplified());
            lastMissing = error.mid(missing.size());
            handleMissingTable(lastMissing);
            continue;
        }
        bool again = false;
        for (const auto& [named, table] : std::as_const(reads.tables)) {
            const QString schema = named.isEmpty() ? schemaHolding(table) : named;
            Alias* alias = findAlias(schema);
            // Tables outside the three aliases (scratch, temp), SQLite's own tables and the meta
            // table are not checked.
            if (!alias || table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
                || table.compare(QLatin1String("merivane_mirror"), Qt::CaseInsensitive) == 0)
                continue;
            // SQLite resolved an unqualified name under another alias because DbMain lacked it.
            // DbMain's copy is taken instead, and since DbMain is attached first, the next round
            // finds the name there; if DbMain has no such file, ensureTable reports it missing.
            if (alias->name != mainAlias && !namesQualified(sql, alias->name, table)) {
                sqlite3_finalize(stmt);
                aliases_.front().tables.remove(table.toLower());
                ensureTable(table, mainAlias);
                again = true;
                break;
            }
            // A table that is in the cache but not yet verified by this run is checked against its
            // file before the statement may be used.
            if (!alias->tables.contains(table.toLower())) {
                sqlite3_finalize(stmt);
                ensureTable(table, alias->name);
                again = true;
                break;
            }
        }
        if (!again)
            return stmt;
    }
    // Reached only after 64 rounds without a clean compile.
    throw DatabaseError(QStringLiteral("Cannot prepare SQL: ") + sql.simplified());
}

// ---- client slices ------------------------------------------------------------

ClientDatabase::ClientScope::ClientScope(ClientDatabase& db, qint64 clientId)
    : db_(db)
    , outer_(db.clientSlices_->scopeClient())
{
    // The previous scope client is kept in outer_ so that the destructor can restore it, which
    // lets scopes nest.
    db.clientSlices_->beginScope(clientId);
}

ClientDatabase::ClientScope::ClientScope(ClientDatabase& db, const QList<ClientKey>& people)
    : db_(db)
    , outer_(db.clientSlices_->scopeClient())
    , open_(!people.isEmpty() && std::all_of(people.begin(), people.end(), [&](const ClientKey& p) {
        return p.ClientID == people.first().ClientID;
    }))
{
    if (open_)
        db.clientSlices_->beginScope(people.first().ClientID);
}

ClientDatabase::ClientScope::~ClientScope()
{
    if (open_)
        db_.clientSlices_->endScope(outer_, db_.cacheDir_);
}

void ClientDatabase::allowSlices(qint64 minRecords)
{
    clientSlices_->allow(minRecords);
}

bool ClientDatabase::isSliced(const QString& table) const
{
    return clientSlices_->isSliced(table);
}

// Only DbMain's client tables are sliced.
bool ClientDatabase::sliceTable(Alias& alias, const QString& file)
{
    // Compared by address: only the first alias, DbMain, qualifies.
    if (&alias != &aliases_.front())
        return false;
    paradox::OpenOptions options;
    options.password = settings_.TablePassword;
    options.defaultCodePage = settings_.DefaultCodePage;
    // The callback reports whether the meta table has a row for the named table.
    return clientSlices_->sliceTable(
        file, {db_, alias.name, alias.cacheFile, lockPath(alias)},
        [&](const QString& table) { return metaEntry(alias, table).has_value(); }, options,
        [&](qint64 done, qint64 total) {
            if (onProgress_)
                onProgress_(file, done, total);
        });
}
