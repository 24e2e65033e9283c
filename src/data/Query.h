#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

class ClientDatabase;
struct sqlite3_stmt;

// One SQL statement on the client database, with named parameters (":P1")
// and typed access to the columns of the current row by name (any case) or
// index. Values are always bound, never written into the SQL text.
//
//     Query q(db, "SELECT SearchName FROM LClient WHERE ClientID = :P1");
//     q.bind("P1", clientId);
//     q.exec();
//     while (q.next()) ... q.text("SearchName") ...
//
// Every failure throws DatabaseError.
class Query {
public:
    explicit Query(ClientDatabase& db, const QString& sql = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setSql(const QString& sql); // forgets the statement, keeps the bound values
    QString sql() const { return sql_; }

    // Name with or without the colon. A QDate binds as ISO text, a bool as
    // 0/1, a null QVariant as an empty value.
    void bind(const QString& name, const QVariant& value);
    void bind(const QString& name, const QString& value) { bind(name, QVariant(value)); }
    void bind(const QString& name, const char* value) { bind(name, QString::fromUtf8(value)); }
    void bind(const QString& name, int value) { bind(name, QVariant(value)); }
    void bind(const QString& name, qint64 value) { bind(name, QVariant(value)); }
    void bind(const QString& name, double value) { bind(name, QVariant(value)); }
    void bind(const QString& name, bool value) { bind(name, QVariant(value)); }
    void bind(const QString& name, const QDate& value) { bind(name, QVariant(value)); }
    void clearBindings();

    // Runs the statement; a SELECT is then positioned before its first row.
    void exec();
    bool next(); // moves to the next row; false after the last
    bool first(); // runs again and moves to the first row
    bool atEnd() const { return done_; }
    int rowsChanged() const { return changes_; }

    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const; // -1 when absent

    bool isEmpty(int index) const;
    // The field as text. Control characters (TAB, line breaks, ...) stored in
    // the tables come back as spaces: printed, they would move the text to
    // another column or line.
    QString text(int index) const;
    // The field exactly as stored, control characters and all.
    QString storedText(int index) const;
    double number(int index) const;
    qint64 integer(int index) const;
    QDate date(int index) const; // invalid for an empty field
    bool logical(int index) const;
    QVariant value(int index) const;

    bool isEmpty(const QString& field) const { return isEmpty(column(field)); }
    QString text(const QString& field) const { return text(column(field)); }
    QString storedText(const QString& field) const { return storedText(column(field)); }
    double number(const QString& field) const { return number(column(field)); }
    qint64 integer(const QString& field) const { return integer(column(field)); }
    QDate date(const QString& field) const { return date(column(field)); }
    bool logical(const QString& field) const { return logical(column(field)); }
    QVariant value(const QString& field) const { return value(column(field)); }

private:
    int column(const QString& field) const; // throws for an unknown field
    void checkRow(int index) const;
    void bindAll();
    bool step();
    void finalize();

    ClientDatabase& db_;
    QString sql_;
    QHash<QString, QVariant> params_; // by name with the colon
    sqlite3_stmt* stmt_ = nullptr;
    QHash<QString, int> columns_; // lower-case name -> index
    bool pending_ = false; // exec() fetched a row next() has not shown yet
    bool onRow_ = false;
    bool done_ = true;
    int changes_ = 0;
};

// text with every control character replaced by a space.
QString printableText(QString text);

// Binds a value to an SQLite statement parameter the way Query does.
void bindSqlValue(sqlite3_stmt* stmt, int index, const QVariant& value);
