#pragma once

#include "Mirror.h"
#include "core/StartupConfig.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The agency's client database as the reports see it: the aliases DbMain
// (DataDir), DBBrenvox (SystemDir) and dbShared (SharedDir). Each Paradox table
// a query names is mirrored, when first needed, into an SQLite cache in the
// user's private directory, and read again only when its files change. The
// client directories are only ever read. Scratch tables live in the user's own
// store, attached as schema "scratch".
//
// A query names tables without an alias (looked up in DbMain, then DBBrenvox,
// then dbShared) or with one ("DBBrenvox.BROKERS"); names ignore case.
class ClientDatabase {
public:
    // Throws DatabaseError when the private directory cannot hold the cache.
    explicit ClientDatabase(const Directories& dirs, const DatabaseSettings& settings = {});
    ~ClientDatabase();
    ClientDatabase(const ClientDatabase&) = delete;
    ClientDatabase& operator=(const ClientDatabase&) = delete;

    static QStringList aliasNames(); // DbMain, DBBrenvox, dbShared
    QString aliasDir(const QString& alias) const;
    const Directories& directories() const { return dirs_; }
    QString cacheDir() const { return cacheDir_; }
    QString scratchPath() const;

    // The Paradox file of a table in an alias directory (any letter case), or "".
    QString tableFile(const QString& alias, const QString& table) const;

    // Mirrors a table now unless it is already there; with an empty alias the
    // aliases are searched in order. Throws DatabaseError for a missing table.
    void ensureTable(const QString& table, const QString& alias = {});
    bool isMirrored(const QString& table, const QString& alias) const;

    // Re-reads every mirrored table whose files changed and forgets tables whose
    // files are gone. Cheap when nothing changed: call it before each report.
    // Returns how many tables were read again.
    int refresh();

    // Prepares SQL on the mirror, mirroring the tables it names as needed.
    // The caller finalizes the statement. Throws DatabaseError.
    sqlite3_stmt* prepare(const QString& sql);
    sqlite3* handle() const { return db_; }

private:
    struct Entry {
        QString name;
        QString path;
        FileStamp stamp;
    };
    struct Alias {
        QString name;
        QString dir;
        QHash<QString, Entry> tables; // by lower-case name
    };

    void openCache(const QString& privateDir);
    void attach(const QString& path, const QString& schema);
    void attachCache(Alias& alias);
    void loadMeta(Alias& alias);
    void forget(Alias& alias, const QString& key);
    void mirrorInto(Alias& alias, const QString& table, const QString& file);
    Alias* findAlias(const QString& name);
    QString missingTableMessage(const QString& table, const QString& alias) const;
    void handleMissingTable(const QString& qualifiedName);

    Directories dirs_;
    DatabaseSettings settings_;
    QString cacheDir_;
    sqlite3* db_ = nullptr;
    std::vector<Alias> aliases_;
};
