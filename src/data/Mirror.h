#pragma once

#include "data/paradox/ParadoxTable.h"

#include <QString>

struct sqlite3;

// What identifies one version of a table's files: a table is read again only
// when its .DB or .MB file changed.
struct FileStamp {
    qint64 dbSize = -1;
    qint64 dbMtime = 0; // nanoseconds
    qint64 dbInode = 0;
    qint64 mbSize = -1; // -1: no .MB file
    qint64 mbMtime = 0;
    qint64 mbInode = 0;

    static FileStamp of(const QString& dbPath);
    bool operator==(const FileStamp&) const = default;
};

// The .MB companion of a .DB file (any letter case), or "" when there is none.
QString blobFileFor(const QString& dbPath);

// Copies Paradox tables into SQLite tables of one schema of a connection.
// Column names are the Paradox field names; text is TEXT, numbers REAL,
// integers and logicals INTEGER, dates ISO text, blobs BLOB, empty fields NULL.
class Mirror {
public:
    Mirror(sqlite3* db, const QString& schema, const paradox::OpenOptions& options);

    // Reads dbPath into table `name`, replacing an older copy in one step so a
    // query never sees half a table. A file that changes while it is read is
    // read again. Returns the stamp of the version that was read.
    FileStamp mirror(const QString& name, const QString& dbPath);

    // Creates the bookkeeping table that remembers what was mirrored.
    static void createMetaTable(sqlite3* db, const QString& schema);

private:
    qint64 load(const QString& table, paradox::Table& source);
    void createTable(const QString& table, paradox::Table& source);
    void createIndexes(const QString& table, const paradox::Table& source);
    void discard(const QString& building);
    void swapIn(const QString& name, const QString& building, const QString& dbPath,
        const FileStamp& stamp);

    sqlite3* db_;
    QString schema_;
    paradox::OpenOptions options_;
};

// Quotes an SQL identifier.
QString sqlIdent(const QString& name);
// Runs SQL without results; throws DatabaseError with context on failure.
void sqlExec(sqlite3* db, const QString& sql, const QString& context);
