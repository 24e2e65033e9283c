/*
 * Reads one client's rows of a Paradox table into memory and serves them to SQLite as a virtual
 * table. readClientSlice scans the file once, retrying while the file's stamp changes, and yields
 * a ClientSlice holding the column declaration, rowids and stored cell values. registerSliceModule
 * installs the module on a connection with a registry of slices keyed by number. A CREATE VIRTUAL
 * TABLE using the module with that key as its one argument connects the slice. Queries must give
 * the client column by equality: bestIndex refuses any other plan, and filter answers only for the
 * slice's own client.
 */
#include "ClientSlice.h"

#include "DatabaseError.h"

#include <sqlite3.h>

#include <cmath>

namespace {

// Builds the statement sqlite3_declare_vtab needs: one column per field in file order, so column
// index f is field index f; SQLite ignores the table name x.
QByteArray declarationOf(const paradox::Table& t)
{
    QStringList columns;
    for (const paradox::FieldInfo& field : t.fields())
        columns << sqlIdent(field.name) + QLatin1Char(' ')
                + QLatin1String(sqlType(kindOf(field.type)));
    return QStringLiteral("CREATE TABLE x(%1)").arg(columns.join(QStringLiteral(", "))).toUtf8();
}

// The rows of the client in one pass over the file. The client key is tested
// before any other field is decoded: most records are other clients'.
std::shared_ptr<ClientSlice> scan(paradox::Table& source, qint64 clientId, int clientField,
    const std::function<void(qint64, qint64)>& progress)
{
    auto slice = std::make_shared<ClientSlice>();
    slice->clientId = clientId;
    slice->clientColumn = clientField;
    slice->columns = int(source.fields().size());
    slice->declaration = declarationOf(source);
    std::vector<Kind> kinds;
    for (const paradox::FieldInfo& field : source.fields())
        kinds.push_back(kindOf(field.type));
    std::string buffer;
    const qint64 total = source.info().recordCount;
    qint64 done = 0;
    qint64 blocks = 0; // blocks with records so far, as the mirror counts them
    int lastBlock = 0;
    while (source.next()) {
        // The first record always opens block 1, and each change of block number opens the next,
        // so a record in the third block gets a rowid based on 3 * kKeySpacing.
        if (blocks == 0 || source.blockNumber() != lastBlock) {
            ++blocks;
            lastBlock = source.blockNumber();
        }
        // Reports when the low 16 bits of done are zero, e.g. at 65536 and 131072, then once more
        // with total at the end.
        if (progress && (++done & 0xffff) == 0)
            progress(done, total);
        // A null key never matches; cells of a matching row are appended row after row, columns
        // values each, reusing buffer as scratch.
        if (source.isNull(clientField) || source.integer(clientField) != clientId)
            continue;
        slice->rowids.push_back(rowidOf(blocks * kKeySpacing, source.recordInBlock()));
        for (int f = 0; f < slice->columns; ++f)
            slice->values.push_back(
                store(cellOf(kinds[size_t(f)], source, f, buffer), slice->bytes));
    }
    if (progress)
        progress(total, total);
    return slice;
}

} // namespace

std::shared_ptr<const ClientSlice> readClientSlice(const QString& table, const QString& dbPath,
    const paradox::OpenOptions& options, qint64 clientId, qint64 minRecords,
    const std::function<void(qint64, qint64)>& progress)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Taken before opening, so a write during the open or the scan changes the stamp seen
        // afterwards.
        const FileStamp before = FileStamp::of(dbPath);
        try {
            const auto source = paradox::Table::open(dbPath, options);
            const int clientField = source->fieldIndex(u"ClientID");
            // nullptr means the table is not sliced: it has no ClientID field, has fewer than
            // minRecords records, or its key is not an integer.
            if (clientField < 0 || source->info().recordCount < minRecords
                || kindOf(source->fields()[size_t(clientField)].type) != Kind::Integer)
                return nullptr;
            const auto slice = scan(*source, clientId, clientField, progress);
            if (FileStamp::of(dbPath) != before)
                continue; // written meanwhile: read it again
            slice->table = table;
            slice->path = dbPath;
            // The stamp after the scan equals this one here, so it describes the rows read.
            slice->stamp = before;
            return slice;
        } catch (const paradox::Error& e) {
            // An error while the file was changing is treated as a torn read and retried; on a
            // steady file it is thrown.
            if (FileStamp::of(dbPath) != before)
                continue;
            throw DatabaseError(e.message());
        }
    }
    // Reached after five attempts during which the stamp changed each time.
    throw DatabaseError(dbPath + QStringLiteral(": the table kept changing while it was read"));
}

// ---- the virtual table --------------------------------------------------------

namespace {

struct SliceTable : sqlite3_vtab {
    // Shared ownership keeps the slice alive while SQLite holds the table, even if the registry
    // drops it.
    std::shared_ptr<const ClientSlice> slice;
};

struct SliceCursor : sqlite3_vtab_cursor {
    // The cursor yields rows from row up to end; end 0 yields none.
    size_t row = 0;
    size_t end = 0;
};

const ClientSlice& sliceOf(sqlite3_vtab_cursor* cursor)
{
    return *static_cast<SliceTable*>(cursor->pVtab)->slice;
}

int fail(sqlite3_vtab* table, const QString& message)
{
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
    return SQLITE_ERROR;
}

int connectSlice(
    sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out, char** error)
{
    const auto* registry = static_cast<const SliceRegistry*>(aux);
    // SQLite passes module, database and table names, then the arguments; exactly one argument,
    // the registry key in decimal, is accepted, and text that is not a number parses as 0.
    const auto it = argc == 4 ? registry->find(QByteArray(argv[3]).toULongLong()) : registry->end();
    if (it == registry->end()) {
        *error = sqlite3_mprintf("merivane_slice: no such slice");
        return SQLITE_ERROR;
    }
    const int rc = sqlite3_declare_vtab(db, it->second->declaration.constData());
    if (rc != SQLITE_OK)
        return rc;
    auto* table = new SliceTable();
    table->slice = it->second;
    *out = table;
    return SQLITE_OK;
}

// Serves both disconnect and destroy, since the table keeps nothing outside memory.
int disconnectSlice(sqlite3_vtab* table)
{
    sqlite3_free(table->zErrMsg);
    delete static_cast<SliceTable*>(table);
    return SQLITE_OK;
}

// Only a plan that gives the client key can be answered; SQLite then checks
// every other condition itself.
int bestIndex(sqlite3_vtab* table, sqlite3_index_info* info)
{
    const ClientSlice& slice = *static_cast<SliceTable*>(table)->slice;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.usable && c.iColumn == slice.clientColumn && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            // Hands the constraint's value to filter as argv[0]; omit stays unset, so SQLite
            // rechecks the equality too.
            info->aConstraintUsage[i].argvIndex = 1;
            info->idxNum = 1;
            // Estimated rows are the slice's size but at least 1, and the cost equals them.
            info->estimatedRows = qMax<sqlite3_int64>(1, sqlite3_int64(slice.rowids.size()));
            info->estimatedCost = double(info->estimatedRows);
            return SQLITE_OK;
        }
    }
    // Marks this plan unusable; a query with no usable ClientID equality finds no plan and fails
    // to prepare.
    return SQLITE_CONSTRAINT;
}

int openCursor(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    *out = new SliceCursor();
    return SQLITE_OK;
}

int closeCursor(sqlite3_vtab_cursor* cursor)
{
    delete static_cast<SliceCursor*>(cursor);
    return SQLITE_OK;
}

// The rows of ClientID = value: all of them for the slice's client, none for
// a value no integer equals, an error for another client's.
int filter(sqlite3_vtab_cursor* cursor, int idxNum, const char*, int argc, sqlite3_value** argv)
{
    auto* c = static_cast<SliceCursor*>(cursor);
    const ClientSlice& slice = sliceOf(cursor);
    // Reset first so every early return leaves an empty scan.
    c->row = c->end = 0;
    if (idxNum != 1 || argc != 1)
        return fail(
            cursor->pVtab, QStringLiteral("%1 was read without its client key").arg(slice.table));
    sqlite3_value* value = argv[0];
    bool other = false;
    // Text that looks like a number is converted, so '42' compares as 42.
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_INTEGER:
        other = sqlite3_value_int64(value) != slice.clientId;
        break;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(value);
        // 42.0 is taken as client 42; 42.5 returns no rows.
        if (d != std::floor(d))
            return SQLITE_OK; // no client key has a fraction
        other = d != double(slice.clientId);
        break;
    }
    default:
        return SQLITE_OK; // NULL or text: equal to no client key
    }
    if (other)
        return fail(cursor->pVtab,
            QStringLiteral("%1 was read for client %2 only, not for client %3")
                .arg(slice.table)
                .arg(slice.clientId)
                .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)))));
    // All of the slice's rows share the client, so the scan is the whole slice.
    c->end = slice.rowids.size();
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* cursor)
{
    ++static_cast<SliceCursor*>(cursor)->row;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* cursor)
{
    const auto* c = static_cast<SliceCursor*>(cursor);
    return c->row >= c->end;
}

int column(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int i)
{
    const ClientSlice& slice = sliceOf(cursor);
    // Text and blob cells point into slice.bytes; SQLITE_TRANSIENT has SQLite copy them.
    const StoredValue& v = slice.at(static_cast<SliceCursor*>(cursor)->row, i);
    switch (v.type) {
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, v.integer);
        break;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, v.real);
        break;
    case SQLITE_TEXT:
        sqlite3_result_text64(ctx, slice.bytes.data() + v.offset, sqlite3_uint64(v.size),
            SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    case SQLITE_BLOB:
        sqlite3_result_blob64(
            ctx, slice.bytes.data() + v.offset, sqlite3_uint64(v.size), SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_result_null(ctx);
    }
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* out)
{
    *out = sliceOf(cursor).rowids[static_cast<SliceCursor*>(cursor)->row];
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    sqlite3_module m {};
    m.xCreate = connectSlice;
    m.xConnect = connectSlice;
    m.xBestIndex = bestIndex;
    m.xDisconnect = disconnectSlice;
    m.xDestroy = disconnectSlice;
    m.xOpen = openCursor;
    m.xClose = closeCursor;
    m.xFilter = filter;
    m.xNext = next;
    m.xEof = eof;
    m.xColumn = column;
    m.xRowid = rowid;
    return m;
}

// Static, because SQLite keeps the module pointer for the connection's life.
const sqlite3_module sliceModule = makeModule();

} // namespace

void registerSliceModule(sqlite3* db, const SliceRegistry* registry)
{
    // No destructor is passed, so the registry stays the caller's and must outlive the connection.
    if (sqlite3_create_module_v2(
            db, "merivane_slice", &sliceModule, const_cast<SliceRegistry*>(registry), nullptr)
        != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Cannot start the SQL engine: ")
            + QString::fromUtf8(sqlite3_errmsg(db)));
}
