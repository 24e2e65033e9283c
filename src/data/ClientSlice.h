#pragma once

#include "Mirror.h"
#include "MirrorCells.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

// One client's rows of a large client table, read straight from its file.
// A report about one client needs a few hundred rows of tables that hold
// millions: reading those rows takes one pass over the file, a fraction of
// what copying the whole table into the cache takes.
//
// A slice is shown to the SQL of a connection as a read-only virtual table
// with the cached table's columns and row numbers. It answers only queries
// that name its client (ClientID = value): a query it cannot answer fails to
// prepare, and a value of another client is an error, never an empty result.
struct ClientSlice {
    QString table; // as its file names it
    QString path;
    FileStamp stamp; // the version read
    qint64 clientId = 0;
    int clientColumn = -1;
    int columns = 0;
    QByteArray declaration; // CREATE TABLE x(...), the cached table's columns
    std::vector<qint64> rowids; // as a full mirror numbers the rows
    std::vector<StoredValue> values; // rowids.size() * columns
    std::string bytes; // text and blob values

    const StoredValue& at(size_t row, int column) const
    {
        return values[row * size_t(columns) + column];
    }
};

// Reads the rows of one client. nullptr when the table is not one to slice:
// fewer than minRecords records or no integer ClientID field. A file that
// changes while it is read is read again. Throws DatabaseError.
std::shared_ptr<const ClientSlice> readClientSlice(const QString& table, const QString& dbPath,
    const paradox::OpenOptions& options, qint64 clientId, qint64 minRecords,
    const std::function<void(qint64, qint64)>& progress = {});

// The slices a connection can show, by number. A connection shows slice N as
// temp.T after CREATE VIRTUAL TABLE temp.T USING merivane_slice(N).
using SliceRegistry = std::map<quint64, std::shared_ptr<const ClientSlice>>;

// The message of a query a slice cannot answer, as prepare reports it.
inline constexpr const char* kSliceRefused = "no query solution";

// Makes the module known to a connection; the registry outlives it.
void registerSliceModule(sqlite3* db, const SliceRegistry* registry);
