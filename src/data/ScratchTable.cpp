/*
 * Creates a report's working table in the "scratch" schema and fills it through one INSERT
 * prepared once per table. The constructor drops any table of that name, creates it with columns
 * mapped from the field types, then prepares an INSERT with one "?" per field. append() rebinds
 * and reruns that statement for each row.
 */
#include "ScratchTable.h"

#include "ClientDatabase.h"
#include "DatabaseError.h"
#include "Query.h"

#include <QStringList>

#include <sqlite3.h>

namespace {

const char* columnType(ScratchTable::Type type)
{
    // Date, Text and Memo fields all become TEXT columns, which matches bindSqlValue storing dates
    // as ISO text.
    switch (type) {
    case ScratchTable::Type::Number:
        return "REAL";
    case ScratchTable::Type::Integer:
    case ScratchTable::Type::Logical:
        return "INTEGER";
    default:
        return "TEXT";
    }
}

QString qualified(const QString& name)
{
    return QStringLiteral("scratch.") + sqlIdent(name);
}

} // namespace

ScratchTable::ScratchTable(ClientDatabase& db, const QString& name, const QList<Field>& fields)
    : db_(db)
    , name_(name)
    , fieldCount_(int(fields.size()))
{
    QStringList columns;
    QStringList marks;
    for (const Field& f : fields) {
        columns << sqlIdent(f.name) + QLatin1Char(' ') + QLatin1String(columnType(f.type));
        marks << QStringLiteral("?");
    }
    const QString context = QStringLiteral("Scratch table %1").arg(name);
    // The drop runs before the CREATE, which is what lets a second construction with the same name
    // start from an empty table.
    drop(db, name);
    sqlExec(db.handle(),
        QStringLiteral("CREATE TABLE %1(%2)").arg(qualified(name), columns.join(", ")), context);
    const QByteArray sql = QStringLiteral("INSERT INTO %1 VALUES(%2)")
                               .arg(qualified(name), marks.join(','))
                               .toUtf8();
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &insert_, nullptr) != SQLITE_OK)
        throw DatabaseError(
            context + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db.handle())));
}

ScratchTable::~ScratchTable()
{
    sqlite3_finalize(insert_);
}

void ScratchTable::append(const QVariantList& values)
{
    if (values.size() > fieldCount_)
        throw DatabaseError(QStringLiteral("Scratch table %1: %2 values for %3 fields")
                                .arg(name_)
                                .arg(values.size())
                                .arg(fieldCount_));
    // Clearing the bindings first leaves every column past values.size() NULL. For example, 2
    // values on a 4-field table fill columns 1 and 2, and 3 and 4 stay empty.
    sqlite3_clear_bindings(insert_);
    for (int i = 0; i < values.size(); ++i)
        bindSqlValue(insert_, i + 1, values.at(i));
    const int rc = sqlite3_step(insert_);
    // The reset comes before the error check, so the statement can run again even after a failed
    // row.
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE)
        throw DatabaseError(QStringLiteral("Scratch table %1: %2")
                                .arg(name_, QString::fromUtf8(sqlite3_errmsg(db_.handle()))));
}

bool ScratchTable::exists(ClientDatabase& db, const QString& name)
{
    // COLLATE NOCASE matches "ptemp" to "pTemp", mirroring how SQLite treats identifier case.
    Query q(db,
        QStringLiteral("SELECT 1 FROM scratch.sqlite_master WHERE type = 'table' "
                       "AND name = :P1 COLLATE NOCASE"));
    q.bind(QStringLiteral("P1"), name);
    q.exec();
    return q.next();
}

void ScratchTable::drop(ClientDatabase& db, const QString& name)
{
    sqlExec(db.handle(), QStringLiteral("DROP TABLE IF EXISTS %1").arg(qualified(name)),
        QStringLiteral("Scratch table %1").arg(name));
}

void deleteScratchTables(ClientDatabase& db)
{
    const char* names[] = {
        "pTemp", "aTemp", "AnnTemp", "sTemp", "vTemp", "vLTemp", "oTable", "tmpTable", "totTemp"};
    // Each name gets its own try, so one failed drop does not stop the rest.
    for (const char* name : names) {
        try {
            ScratchTable::drop(db, QString::fromLatin1(name));
        } catch (const DatabaseError&) {
            // a table in use by an open statement stays until next time
        }
    }
}
