#pragma once

#include "ClientSlice.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

struct sqlite3;

// The client slices of one database (see ClientDatabase::ClientScope): which
// tables the scope's client sees as slices, what each connection shows and
// which tables a query of the scope needed whole. The database says which
// tables its cache holds; this class keeps the rest.
class ClientSlices {
public:
    // The cache of the alias whose tables are sliced, where the tables read
    // this way are noted.
    struct Cache {
        sqlite3* db = nullptr;
        QString alias; // its schema on the connection
        QString file;
        QString lockPath;
    };

    // What the connections' slice module reads; lives as long as this.
    const SliceRegistry* registry() const { return &registry_; }

    // Slices are read only once allowed, of tables of at least this many records.
    void allow(qint64 minRecords) { minimum_ = minRecords; }
    std::optional<qint64> scopeClient() const { return scopeClient_; }
    void beginScope(qint64 clientId);
    // context names the cache in errors.
    void endScope(std::optional<qint64> outer, const QString& context);
    bool isSliced(const QString& table) const;

    // Makes the temporary tables of an idle connection show the slices of
    // the scope (none outside one).
    void show(sqlite3* db, const QString& context);

    // Reads the scope client's rows of a table the cache has no copy of
    // (cachedWhole says whether it has), when it is large and no run has read
    // it this way before. False when the table is to be copied whole.
    bool sliceTable(const QString& file, const Cache& cache,
        const std::function<bool(const QString&)>& cachedWhole, const paradox::OpenOptions& options,
        const std::function<void(qint64, qint64)>& progress);

    // Gives up the slices a query failed on for the scope; true when it did.
    bool dropRefused(const QString& error, const QSet<QPair<QString, QString>>& reads);

private:
    static bool wasSliced(const Cache& cache, const QString& table);
    static void markSliced(const Cache& cache, const QString& table);

    std::optional<qint64> minimum_; // none: no slices
    std::optional<qint64> scopeClient_;
    qint64 sliceClient_ = 0; // whose rows slices_ holds
    QHash<QString, quint64> slices_; // by lower-case table name: their number
    QSet<QString> refused_; // tables a query of this scope needed whole
    // Every slice a connection may show, by number.
    SliceRegistry registry_;
    QHash<sqlite3*, QHash<QString, quint64>> shown_; // what each connection shows
    quint64 nextSlice_ = 1;
};
