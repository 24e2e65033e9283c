#include "ClientDatabase.h"

#include "DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

namespace {

constexpr int cacheFormat = 1; // bump when the mirror's layout changes
const QString scratchSchema = QStringLiteral("scratch");

QString privateDirOrFallback(const QString& privateDir)
{
    if (!privateDir.isEmpty())
        return privateDir;
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/merivane");
}

void pragmas(sqlite3* db, const QString& schema)
{
    const QString s = sqlIdent(schema);
    sqlExec(db, QStringLiteral("PRAGMA %1.journal_mode=OFF; PRAGMA %1.synchronous=OFF;").arg(s),
        schema);
}

int userVersion(sqlite3* db, const QString& schema)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = QStringLiteral("PRAGMA %1.user_version").arg(sqlIdent(schema)).toUtf8();
    int version = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}

} // namespace

QStringList ClientDatabase::aliasNames()
{
    return {QStringLiteral("DbMain"), QStringLiteral("DBBrenvox"), QStringLiteral("dbShared")};
}

ClientDatabase::ClientDatabase(const Directories& dirs, const DatabaseSettings& settings)
    : dirs_(dirs)
    , settings_(settings)
{
    const QStringList names = aliasNames();
    const QString aliasDirs[] = {dirs.DataDir, dirs.SystemDir, dirs.SharedDir};
    for (int i = 0; i < 3; ++i)
        aliases_.push_back({names[i], aliasDirs[i], {}});
    try {
        openCache(privateDirOrFallback(dirs.PrivateDir));
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

ClientDatabase::~ClientDatabase()
{
    sqlite3_close(db_);
}

void ClientDatabase::openCache(const QString& privateDir)
{
    if (!dirs_.PrivateDir.isEmpty() && !QFileInfo(privateDir).isDir())
        throw DatabaseError(
            QStringLiteral("The private directory %1 does not exist (MerivanePrivate "
                           "in %2)")
                .arg(privateDir, dirs_.UserIniPath));
    cacheDir_ = privateDir + QStringLiteral("/merivane-cache");
    if (!QDir().mkpath(cacheDir_))
        throw DatabaseError(QStringLiteral("Cannot create the cache directory %1").arg(cacheDir_));
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Cannot start the SQL engine"));
    sqlExec(db_, QStringLiteral("PRAGMA temp_store=MEMORY; PRAGMA cache_size=-65536"), cacheDir_);
    for (Alias& alias : aliases_)
        attachCache(alias);
    attach(scratchPath(), scratchSchema);
    pragmas(db_, scratchSchema);
}

QString ClientDatabase::scratchPath() const
{
    return QFileInfo(cacheDir_).absolutePath() + QStringLiteral("/merivane-scratch.sqlite");
}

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
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_OK)
        throw DatabaseError(path + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db_)));
}

// A cache that cannot be used (other layout, damaged) is thrown away and
// rebuilt: it holds nothing that cannot be read again.
void ClientDatabase::attachCache(Alias& alias)
{
    const QString path = cacheDir_ + QLatin1Char('/') + alias.name + QStringLiteral(".sqlite");
    for (int attempt = 0;; ++attempt) {
        try {
            attach(path, alias.name);
            pragmas(db_, alias.name);
            const int version = userVersion(db_, alias.name);
            if (version != cacheFormat && version != 0)
                throw DatabaseError(path + QStringLiteral(": cache of another layout"));
            sqlExec(db_,
                QStringLiteral("PRAGMA %1.user_version=%2")
                    .arg(sqlIdent(alias.name))
                    .arg(cacheFormat),
                path);
            Mirror::createMetaTable(db_, alias.name);
            loadMeta(alias);
            return;
        } catch (const DatabaseError&) {
            if (attempt > 0)
                throw;
            const QString detach = QStringLiteral("DETACH DATABASE %1").arg(sqlIdent(alias.name));
            sqlite3_exec(db_, detach.toUtf8().constData(), nullptr, nullptr, nullptr);
            alias.tables.clear();
            QFile::remove(path);
        }
    }
}

// Reads what an earlier run mirrored; tables whose files changed, moved or
// vanished since then are dropped and mirrored again when next needed.
void ClientDatabase::loadMeta(Alias& alias)
{
    const QString schema = sqlIdent(alias.name);
    const QByteArray sql
        = QStringLiteral("SELECT name, path, db_size, db_mtime, db_inode, mb_size, "
                         "mb_mtime, mb_inode FROM %1.merivane_mirror")
              .arg(schema)
              .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw DatabaseError(
            alias.name + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db_)));
    QList<Entry> entries;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Entry e;
        e.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        e.path = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        qint64* fields[] = {&e.stamp.dbSize, &e.stamp.dbMtime, &e.stamp.dbInode, &e.stamp.mbSize,
            &e.stamp.mbMtime, &e.stamp.mbInode};
        for (int i = 0; i < 6; ++i)
            *fields[i] = sqlite3_column_int64(stmt, 2 + i);
        entries << e;
    }
    sqlite3_finalize(stmt);
    for (const Entry& e : entries) {
        alias.tables.insert(e.name.toLower(), e);
        const bool sameFile = tableFile(alias.name, e.name) == e.path;
        if (!sameFile || FileStamp::of(e.path) != e.stamp)
            forget(alias, e.name.toLower());
    }
}

void ClientDatabase::forget(Alias& alias, const QString& key)
{
    const Entry e = alias.tables.take(key);
    const QString schema = sqlIdent(alias.name);
    sqlExec(
        db_, QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(schema, sqlIdent(e.name)), e.path);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql
        = QStringLiteral("DELETE FROM %1.merivane_mirror WHERE name = ?").arg(schema).toUtf8();
    const QByteArray name = e.name.toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
}

QString ClientDatabase::aliasDir(const QString& alias) const
{
    for (const Alias& a : aliases_) {
        if (a.name.compare(alias, Qt::CaseInsensitive) == 0)
            return a.dir;
    }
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
    if (dir.isEmpty() || table.isEmpty())
        return {};
    QString base = table;
    if (base.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
        base.chop(3);
    const QString wanted = base + QStringLiteral(".db");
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
        if (a.name.compare(alias, Qt::CaseInsensitive) == 0)
            return a.tables.contains(table.toLower());
    }
    return false;
}

void ClientDatabase::ensureTable(const QString& table, const QString& alias)
{
    for (Alias& a : aliases_) {
        if (!alias.isEmpty() && a.name.compare(alias, Qt::CaseInsensitive) != 0)
            continue;
        if (a.tables.contains(table.toLower()))
            return;
        const QString file = tableFile(a.name, table);
        if (!file.isEmpty()) {
            mirrorInto(a, QFileInfo(file).completeBaseName(), file);
            return;
        }
    }
    throw DatabaseError(missingTableMessage(table, alias));
}

QString ClientDatabase::missingTableMessage(const QString& table, const QString& alias) const
{
    QStringList places;
    for (const Alias& a : aliases_) {
        if (!alias.isEmpty() && a.name.compare(alias, Qt::CaseInsensitive) != 0)
            continue;
        if (a.dir.isEmpty())
            places << QStringLiteral("%1 (no directory configured)").arg(a.name);
        else if (!QFileInfo(a.dir).isDir())
            places << QStringLiteral("%1 (directory %2 does not exist)").arg(a.name, a.dir);
        else
            places << QStringLiteral("%1 (%2)").arg(a.name, a.dir);
    }
    if (places.isEmpty())
        return QStringLiteral("Table %1: unknown database alias %2").arg(table, alias);
    return QStringLiteral("Table %1 not found in %2").arg(table, places.join(QStringLiteral(", ")));
}

void ClientDatabase::mirrorInto(Alias& alias, const QString& table, const QString& file)
{
    paradox::OpenOptions options;
    options.password = settings_.TablePassword;
    options.defaultCodePage = settings_.DefaultCodePage;
    Mirror mirror(db_, alias.name, options);
    const FileStamp stamp = mirror.mirror(table, file);
    alias.tables.insert(table.toLower(), Entry {table, file, stamp});
}

int ClientDatabase::refresh()
{
    int reread = 0;
    for (Alias& alias : aliases_) {
        const QList<Entry> entries = alias.tables.values();
        for (const Entry& e : entries) {
            if (FileStamp::of(e.path) == e.stamp)
                continue;
            if (tableFile(alias.name, e.name) != e.path) {
                forget(alias, e.name.toLower());
                continue;
            }
            mirrorInto(alias, e.name, e.path);
            ++reread;
        }
    }
    return reread;
}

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
    ensureTable(table, schema);
}

sqlite3_stmt* ClientDatabase::prepare(const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const QString missing = QStringLiteral("no such table: ");
    QString lastMissing;
    for (;;) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr)
            == SQLITE_OK)
            return stmt;
        const QString error = QString::fromUtf8(sqlite3_errmsg(db_));
        if (!error.startsWith(missing) || error.mid(missing.size()) == lastMissing)
            throw DatabaseError(error + QStringLiteral(" in SQL: ") + sql.simplified());
        lastMissing = error.mid(missing.size());
        handleMissingTable(lastMissing);
    }
}
