/*
 * Wraps one SQLite prepared statement on the client database. bind() only records values in
 * params_, by name with the colon. exec() prepares the SQL through db_, maps lower-case column
 * names to indexes, binds every recorded value and runs the first step right away. next() hands
 * out that prefetched row before stepping further. The typed accessors check that a row is current
 * and the index is in range, then read the column straight from SQLite. Every failure throws
 * DatabaseError carrying the simplified SQL.
 */
#include "Query.h"

#include "ClientDatabase.h"
#include "DatabaseError.h"

#include <algorithm>
#include <sqlite3.h>

// A null or invalid QVariant binds SQL NULL. Every integer type goes through int64, and a date
// binds as "yyyy-MM-dd" text. Any other type binds its toString() as UTF-8. SQLITE_TRANSIENT makes
// SQLite copy the bytes, which is needed because each QByteArray here is a local that dies when
// the case ends.
void bindSqlValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QDate: {
        const QByteArray iso = value.toDate().toString(Qt::ISODate).toLatin1();
        sqlite3_bind_text(stmt, index, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray s = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
    }
}

Query::Query(ClientDatabase& db, const QString& sql)
    : db_(db)
    , sql_(sql)
{
}

Query::~Query()
{
    finalize();
}

// sqlite3_finalize accepts a null statement, so this runs before any exec. Setting done_ makes
// next() return false until the next exec().
void Query::finalize()
{
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    columns_.clear();
    pending_ = onRow_ = false;
    done_ = true;
}

void Query::setSql(const QString& sql)
{
    finalize();
    sql_ = sql;
}

void Query::bind(const QString& name, const QVariant& value)
{
    // Names are stored with a leading colon, so bind("P1") and bind(":P1") hit the same entry.
    // Binding a name again replaces its value.
    params_.insert(name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name, value);
}

void Query::clearBindings()
{
    params_.clear();
}

// Both directions are checked: a stored name missing from the SQL throws, and so does an SQL
// parameter with no stored value. A "?" parameter has no name, so it always throws and is reported
// by its number.
void Query::bindAll()
{
    sqlite3_clear_bindings(stmt_);
    for (auto it = params_.cbegin(); it != params_.cend(); ++it) {
        const int index = sqlite3_bind_parameter_index(stmt_, it.key().toUtf8().constData());
        if (index == 0)
            throw DatabaseError(QStringLiteral("Parameter %1 is not used in SQL: %2")
                                    .arg(it.key(), sql_.simplified()));
        bindSqlValue(stmt_, index, it.value());
    }
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt_); ++i) {
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(stmt_, i));
        if (!params_.contains(name))
            throw DatabaseError(
                QStringLiteral("Parameter %1 has no value in SQL: %2")
                    .arg(name.isEmpty() ? QString::number(i) : name, sql_.simplified()));
    }
}

void Query::exec()
{
    // The first step runs here, so an INSERT or UPDATE is done by exec() itself and changes_ is
    // read after it. A SELECT keeps its first row in pending_ for next().
    finalize();
    stmt_ = db_.prepare(sql_);
    for (int i = 0; i < sqlite3_column_count(stmt_); ++i)
        columns_.insert(QString::fromUtf8(sqlite3_column_name(stmt_, i)).toLower(), i);
    bindAll();
    done_ = false;
    pending_ = step();
    changes_ = sqlite3_changes(sqlite3_db_handle(stmt_));
}

bool Query::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    // done_ is set before a failure throws, so a later next() returns false instead of stepping a
    // failed statement.
    done_ = true;
    if (rc != SQLITE_DONE)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt_)))
            + QStringLiteral(" in SQL: ") + sql_.simplified());
    return false;
}

bool Query::next()
{
    if (!stmt_ || done_) {
        onRow_ = false;
        return false;
    }
    if (pending_) {
        pending_ = false;
        onRow_ = true;
        return true;
    }
    onRow_ = step();
    return onRow_;
}

bool Query::first()
{
    if (!stmt_)
        exec();
    else {
        // The reset keeps the values already bound. Values bound after exec() take effect only on
        // the next exec().
        sqlite3_reset(stmt_);
        done_ = false;
        pending_ = step();
    }
    return next();
}

int Query::fieldCount() const
{
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString Query::fieldName(int index) const
{
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, index)) : QString();
}

int Query::fieldIndex(const QString& name) const
{
    return columns_.value(name.toLower(), -1);
}

int Query::column(const QString& field) const
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw DatabaseError(
            QStringLiteral("Field %1 not found in SQL: %2").arg(field, sql_.simplified()));
    return index;
}

void Query::checkRow(int index) const
{
    if (!onRow_)
        throw DatabaseError(QStringLiteral("No current row in SQL: %1").arg(sql_.simplified()));
    if (index < 0 || index >= fieldCount())
        throw DatabaseError(QStringLiteral("Field number %1 out of range in SQL: %2")
                                .arg(index)
                                .arg(sql_.simplified()));
}

bool Query::isEmpty(int index) const
{
    checkRow(index);
    return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

namespace {

bool isControl(char16_t c)
{
    // Catches C0 controls (TAB, CR, LF), DEL and the C1 range, plus the Unicode line and paragraph
    // separators.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

} // namespace

QString printableText(QString text)
{
    // Most texts hold none: look before copying.
    const auto first
        = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return isControl(c.unicode()); });
    if (first == text.cend())
        return text;
    // Scanning starts at the first hit. Writing text[i] is what detaches the caller's shared
    // string, so a clean text is returned without a copy.
    for (qsizetype i = first - text.cbegin(); i < text.size(); ++i)
        if (isControl(text.at(i).unicode()))
            text[i] = QLatin1Char(' ');
    return text;
}

QString Query::storedText(int index) const
{
    checkRow(index);
    const auto* data = static_cast<const char16_t*>(sqlite3_column_text16(stmt_, index));
    // sqlite3_column_bytes16 counts bytes, and halving it gives UTF-16 code units. A NULL column
    // comes back as a null QString.
    return data ? QString::fromUtf16(data, sqlite3_column_bytes16(stmt_, index) / 2) : QString();
}

QString Query::text(int index) const
{
    return printableText(storedText(index));
}

double Query::number(int index) const
{
    checkRow(index);
    return sqlite3_column_double(stmt_, index);
}

qint64 Query::integer(int index) const
{
    checkRow(index);
    return sqlite3_column_int64(stmt_, index);
}

QDate Query::date(int index) const
{
    if (isEmpty(index))
        return {};
    // Only the first ten characters are parsed, so "yyyy-MM-dd hh:mm" text still yields its date.
    // Text that does not parse gives an invalid QDate.
    return QDate::fromString(text(index).left(10), Qt::ISODate);
}

bool Query::logical(int index) const
{
    return integer(index) != 0;
}

QVariant Query::value(int index) const
{
    checkRow(index);
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER:
        return QVariant(integer(index));
    case SQLITE_FLOAT:
        return QVariant(number(index));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, index)),
            sqlite3_column_bytes(stmt_, index));
    case SQLITE_NULL:
        return {};
    default:
        // SQLITE_TEXT lands here, so text values have their control characters replaced just as
        // text() does.
        return text(index);
    }
}
