#pragma once

#include "data/paradox/ParadoxTable.h"

#include <QString>

#include <functional>

struct sqlite3;

// What identifies one version of a table's files: a table is read again only
// when its .DB or .MB file changed. Size and time alone miss an in-place edit
// on a file system with coarse timestamps, so the header's bytes (record and
// block counts, the table's change counters, its layout) are part of it.
struct FileStamp {
    qint64 dbSize = -1;
    qint64 dbMtime = 0; // nanoseconds
    qint64 dbInode = 0;
    qint64 mbSize = -1; // -1: no .MB file
    qint64 mbMtime = 0;
    qint64 mbInode = 0;
    qint64 headerSig = 0; // hash of the .DB header; 0 when unreadable

    static FileStamp of(const QString& dbPath);
    bool operator==(const FileStamp&) const = default;
};

// The .MB companion of a .DB file (any letter case), or "" when there is none.
QString blobFileFor(const QString& dbPath);

// What the last mirror or refresh did.
struct MirrorStats {
    bool incremental = false; // only changed blocks were read again
    qint64 rows = 0; // rows in the table afterwards
    qint64 rowsWritten = 0; // rows inserted
    qint64 rowsUpdated = 0; // rows of which some values were rewritten in place
    qint64 rowsDeleted = 0;
    int blocks = 0; // data blocks of the table
    int blocksChanged = 0; // blocks whose rows were replaced
};

// Copies Paradox tables into SQLite tables of one schema of a connection.
// Column names are the Paradox field names; text is TEXT, numbers REAL,
// integers and logicals INTEGER, dates ISO text, blobs BLOB, empty fields NULL.
class Mirror {
public:
    // cacheFile names the schema's file in errors of the SQL engine.
    Mirror(sqlite3* db, const QString& schema, const QString& cacheFile,
        const paradox::OpenOptions& options);

    // Reads dbPath into table `name`, replacing an older copy in one step so a
    // query never sees half a table. A file that changes while it is read is
    // read again. Returns the stamp of the version that was read.
    FileStamp mirror(const QString& name, const QString& dbPath);

    // Brings an existing copy up to date by reading again only the data
    // blocks whose fingerprints changed, in one transaction; a table whose
    // layout changed (or that was never mirrored) is mirrored whole.
    FileStamp refresh(const QString& name, const QString& dbPath);

    const MirrorStats& stats() const { return stats_; }
    // Called as rows are read: rows done, rows in the table.
    void setProgress(std::function<void(qint64, qint64)> progress)
    {
        progress_ = std::move(progress);
    }

    // Creates the bookkeeping table that remembers what was mirrored.
    static void createMetaTable(sqlite3* db, const QString& schema);

private:
    struct Work; // one mirror or refresh in progress

    sqlite3* db_;
    QString schema_;
    QString cacheFile_;
    paradox::OpenOptions options_;
    MirrorStats stats_;
    std::function<void(qint64, qint64)> progress_;
};

// Quotes an SQL identifier.
QString sqlIdent(const QString& name);
// Runs SQL without results; throws DatabaseError with context on failure.
void sqlExec(sqlite3* db, const QString& sql, const QString& context);
// Runs a statement whose one parameter is a table name: SQLITE_ROW when it
// returns a row, SQLITE_DONE when it ends without one, else the error.
int stepWithName(sqlite3* db, const QString& sql, const QString& name);
// Whether a statement of the connection is being stepped.
bool hasActiveStatement(sqlite3* db);
