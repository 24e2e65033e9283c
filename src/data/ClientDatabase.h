#pragma once

#include "ClientKey.h"
#include "Mirror.h"
#include "core/StartupConfig.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class ClientSlices;
class ScratchStore;

// The agency's client database as the reports see it: the aliases DbMain
// (DataDir), DBBrenvox (SystemDir) and dbShared (SharedDir). Each Paradox table
// a query names is mirrored, when first needed, into an SQLite cache in the
// user's private directory, and read again only when its files change. The
// client directories are only ever read. Scratch tables live in a store of
// this database's own (see ScratchStore), attached as schema "scratch".
//
// A query names the client tables of DbMain without an alias ("Stock") and
// the tables of the other aliases with one ("DBBrenvox.BROKERS"); each alias
// reads its own directory only. Names ignore case.
//
// Any number of processes of one user share the cache: the cache files are in
// write-ahead-log mode, so a run reads while another writes, and a table is
// mirrored by one run at a time under a lock while the others wait for it.
class ClientDatabase {
public:
    // Throws DatabaseError when the private directory cannot hold the cache.
    explicit ClientDatabase(const Directories& dirs, const DatabaseSettings& settings = {});
    // onWait is the wait handler from the start: opening may already wait for
    // another run preparing the cache.
    ClientDatabase(const Directories& dirs, const DatabaseSettings& settings,
        std::function<void(const QString&)> onWait);
    ~ClientDatabase();
    ClientDatabase(const ClientDatabase&) = delete;
    ClientDatabase& operator=(const ClientDatabase&) = delete;

    static QStringList aliasNames(); // DbMain, DBBrenvox, dbShared
    QString aliasDir(const QString& alias) const;
    const Directories& directories() const { return dirs_; }
    QString cacheDir() const { return cacheDir_; }
    QString cacheFile(const QString& alias) const;
    QString scratchPath() const;

    // The Paradox file of a table in an alias directory (any letter case), or "".
    QString tableFile(const QString& alias, const QString& table) const;

    // Makes the table ready to query: takes the cached copy when it is current
    // (checking the table password against the table's header), else mirrors
    // it. An empty alias means DbMain. Throws DatabaseError for a missing table.
    void ensureTable(const QString& table, const QString& alias = {});
    bool isMirrored(const QString& table, const QString& alias) const;

    // Makes sure the cached table has an index leading with these columns,
    // building it when it has none. Indexes that only queries over every
    // client need (date ranges) are not made when a table is read, which
    // would cost each client report their sorts: a query that needs one asks
    // for it first. Built under the cache's lock in one transaction, so other
    // runs see the whole index or none and two runs asking build it once; a
    // refresh that patches the table keeps it, a table read whole again gets
    // it back when a query next asks. Throws DatabaseError.
    void ensureIndex(const QString& table, const QStringList& columns, const QString& alias = {});

    // Re-reads every table used so far whose files changed and forgets tables
    // whose files are gone. Cheap when nothing changed: call it before each
    // report. Returns how many tables were read again.
    int refresh();

    // Prepares SQL on the mirror, mirroring the tables it names as needed.
    // The caller finalizes the statement. Throws DatabaseError.
    //
    // A statement that is being stepped holds its snapshot of the cache; a
    // table another run added since is not in it. So a statement is prepared
    // on a connection none of whose statements is active (a second one is
    // opened while the first is busy), which always sees the latest cache.
    sqlite3_stmt* prepare(const QString& sql);
    sqlite3* handle() const { return primary_; }

    // While a scope lives (and slices are allowed, see allowSlices), a large
    // client table of DbMain that the cache holds no copy of is not copied
    // whole for the queries that name it without an alias: they see the rows
    // of the scope's client, read straight from its file (ClientSlice). A
    // report about one client, all of whose queries of such tables name the
    // client (ClientID = value), so starts in a few seconds where copying its
    // tables takes many. A query that does not name the client has the table
    // copied whole, as without a scope; a table is read this way once per
    // cache, the next run that needs it copies it. Tables read for the
    // scope's client stay until a scope for another client begins or their
    // files change.
    class ClientScope {
    public:
        ClientScope(ClientDatabase& db, qint64 clientId);
        // A scope for a report about these people when they are all one
        // client's; none for one about several clients, which soon needs
        // whole copies anyway.
        ClientScope(ClientDatabase& db, const QList<ClientKey>& people);
        ~ClientScope();
        ClientScope(const ClientScope&) = delete;
        ClientScope& operator=(const ClientScope&) = delete;

    private:
        ClientDatabase& db_;
        std::optional<qint64> outer_;
        bool open_ = true;
    };
    // Scopes read slices only once allowed, and of tables of at least this
    // many records. Where one process runs one report: in a window, a report
    // started while another prints would share the scope.
    void allowSlices(qint64 minRecords = 100000);
    // Whether the scope's queries see one client's rows of the table.
    bool isSliced(const QString& table) const;

    // Called with a message while this run waits for another run that is
    // mirroring a table of the same cache.
    void setWaitHandler(std::function<void(const QString&)> handler);
    // Called while a table is read into the cache: its file, rows done, rows.
    void setProgressHandler(std::function<void(const QString&, qint64, qint64)> handler);
    // What the last table read into the cache took.
    const MirrorStats& lastMirrorStats() const { return lastStats_; }

private:
    struct Entry {
        QString name;
        QString path;
        FileStamp stamp;
    };
    struct Alias {
        QString name;
        QString dir;
        QString cacheFile;
        QHash<QString, Entry> tables; // in use by this process, by lower-case name
    };

    void openCache(const QString& privateDir);
    void attach(const QString& path, const QString& schema);
    void attachOrThrow(const QString& path, const QString& schema);
    void attachCache(Alias& alias);
    bool cacheIsCurrent(Alias& alias);
    void rebuildCache(Alias& alias);
    std::optional<Entry> metaEntry(const Alias& alias, const QString& table) const;
    bool adoptCurrent(Alias& alias, const QString& file);
    void dropCached(Alias& alias, const Entry& e);
    void mirrorInto(Alias& alias, const QString& file, bool incremental);
    void verifyPassword(const QString& file) const;
    bool hasIndex(const Alias& alias, const QString& table, const QStringList& columns) const;
    Alias* findAlias(const QString& name);
    QString lockPath(const Alias& alias) const;
    QString schemaHolding(const QString& table) const;
    QString missingTableMessage(const QString& table, const QString& alias) const;
    void handleMissingTable(const QString& qualifiedName);

    bool sliceTable(Alias& alias, const QString& file);

    sqlite3* idleConnection();
    sqlite3* openConnection() const;

    Directories dirs_;
    DatabaseSettings settings_;
    QString cacheDir_;
    std::unique_ptr<ScratchStore> scratch_; // outlives every connection
    sqlite3* db_ = nullptr; // the connection in use
    sqlite3* primary_ = nullptr;
    std::vector<sqlite3*> others_; // opened while the primary one was busy
    std::vector<Alias> aliases_;
    std::function<void(const QString&)> onWait_;
    std::function<void(const QString&, qint64, qint64)> onProgress_;
    MirrorStats lastStats_;
    std::unique_ptr<ClientSlices> clientSlices_; // see ClientScope; outlives every connection
};
