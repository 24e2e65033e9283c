#include "ClientSlices.h"

#include "CacheLock.h"
#include "DatabaseError.h"

#include <QFileInfo>

#include <sqlite3.h>

void ClientSlices::beginScope(qint64 clientId)
{
    if (clientId != sliceClient_) {
        slices_.clear();
        sliceClient_ = clientId;
    }
    for (auto it = slices_.begin(); it != slices_.end();) {
        const ClientSlice& slice = *registry_.at(it.value());
        if (FileStamp::of(slice.path) == slice.stamp)
            ++it;
        else
            it = slices_.erase(it); // changed since: read again, whole
    }
    if (scopeClient_ != clientId)
        refused_.clear();
    scopeClient_ = clientId;
}

// Connections stop showing the slices as soon as they are idle: a busy one
// (a statement of an outer scope still stepping) catches up when next used.
void ClientSlices::endScope(std::optional<qint64> outer, const QString& context)
{
    scopeClient_ = outer;
    if (!outer)
        refused_.clear();
    try {
        for (sqlite3* db : shown_.keys()) {
            if (!hasActiveStatement(db))
                show(db, context);
        }
    } catch (const DatabaseError&) {
        // Dropped when the connection is next used.
    }
}

bool ClientSlices::isSliced(const QString& table) const
{
    return scopeClient_ == sliceClient_ && slices_.contains(table.toLower());
}

void ClientSlices::show(sqlite3* db, const QString& context)
{
    static const QHash<QString, quint64> none;
    const QHash<QString, quint64>& wanted = scopeClient_ == sliceClient_ ? slices_ : none;
    QHash<QString, quint64>& shown = shown_[db];
    for (auto it = shown.begin(); it != shown.end();) {
        if (wanted.value(it.key()) == it.value()) {
            ++it;
            continue;
        }
        const QString table = registry_.at(it.value())->table;
        it = shown.erase(it);
        sqlExec(db, QStringLiteral("DROP TABLE temp.%1").arg(sqlIdent(table)), context);
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (shown.contains(it.key()))
            continue;
        const QString table = registry_.at(it.value())->table;
        sqlExec(db,
            QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING merivane_slice(%2)")
                .arg(sqlIdent(table))
                .arg(it.value()),
            context);
        shown.insert(it.key(), it.value());
    }
    // Slices no connection shows and no scope will again are let go.
    for (auto it = registry_.begin(); it != registry_.end();) {
        bool used = slices_.value(it->second->table.toLower()) == it->first;
        for (const auto& byConnection : std::as_const(shown_))
            used = used || byConnection.value(it->second->table.toLower()) == it->first;
        it = used ? std::next(it) : registry_.erase(it);
    }
}

bool ClientSlices::sliceTable(const QString& file, const Cache& cache,
    const std::function<bool(const QString&)>& cachedWhole, const paradox::OpenOptions& options,
    const std::function<void(qint64, qint64)>& progress)
{
    if (!scopeClient_ || !minimum_ || hasActiveStatement(cache.db))
        return false;
    const QString table = QFileInfo(file).completeBaseName();
    const QString key = table.toLower();
    if (*scopeClient_ == sliceClient_ && slices_.contains(key))
        return true;
    if (refused_.contains(key) || cachedWhole(table) || wasSliced(cache, table))
        return false;
    const auto slice = readClientSlice(table, file, options, *scopeClient_, *minimum_, progress);
    if (!slice)
        return false;
    if (*scopeClient_ != sliceClient_) {
        slices_.clear();
        sliceClient_ = *scopeClient_;
    }
    const quint64 number = nextSlice_++;
    registry_[number] = slice;
    slices_.insert(key, number);
    markSliced(cache, table);
    return true;
}

// Whether a run has read the client rows of the table before: the next one
// to need it copies it, so that a series of client reports pays once.
bool ClientSlices::wasSliced(const Cache& cache, const QString& table)
{
    // A cache no run has sliced has no such table: an error, so false.
    return stepWithName(cache.db,
               QStringLiteral("SELECT 1 FROM %1.merivane_sliced WHERE name = ?")
                   .arg(sqlIdent(cache.alias)),
               table)
        == SQLITE_ROW;
}

// A hint, not a record anyone relies on: skipped while another run writes
// the cache.
void ClientSlices::markSliced(const Cache& cache, const QString& table)
{
    CacheLock lock(cache.lockPath, std::nothrow);
    if (!lock.locked())
        return;
    const QString schema = sqlIdent(cache.alias);
    try {
        sqlExec(cache.db,
            QStringLiteral("CREATE TABLE IF NOT EXISTS %1.merivane_sliced("
                           "name TEXT PRIMARY KEY COLLATE NOCASE)")
                .arg(schema),
            cache.file);
    } catch (const DatabaseError&) {
        return;
    }
    stepWithName(cache.db,
        QStringLiteral("INSERT OR IGNORE INTO %1.merivane_sliced VALUES(?)").arg(schema), table);
}

// A slice a query could not be answered from (it does not name the client)
// is given up for the scope: the table is copied whole.
bool ClientSlices::dropRefused(const QString& error, const QSet<QPair<QString, QString>>& reads)
{
    if (error != QLatin1String(kSliceRefused))
        return false;
    bool dropped = false;
    for (const auto& [schema, table] : reads) {
        const QString key = table.toLower();
        if (schema.compare(QLatin1String("temp"), Qt::CaseInsensitive) != 0
            || !slices_.contains(key))
            continue;
        slices_.remove(key);
        refused_.insert(key);
        dropped = true;
    }
    return dropped;
}
