#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class ClientDatabase;
class Query;

// A named source of rows for a report definition: the fields it offers and a
// cursor over its rows. A definition reads the current row of every
// connection; a detail band walks its own connection from the first row.
class DataConnection {
public:
    virtual ~DataConnection() = default;

    virtual QStringList fieldNames() const = 0;
    virtual bool first() = 0; // to the first offered row; false when there is none
    virtual bool next() = 0; // to the next offered row; false after the last
    virtual bool onRow() const = 0;

    virtual bool isEmpty(int field) const = 0;
    virtual QString text(int field) const = 0;
    virtual double number(int field) const = 0;
    virtual QDate date(int field) const = 0; // invalid when empty

    // Index of a field by name, any case; -1 when the connection lacks it.
    int fieldIndex(const QString& name) const;
};

// The rows of one SQL statement on the client database. The query is run by
// the caller (parameters bound) or by first().
class QueryConnection : public DataConnection {
public:
    explicit QueryConnection(std::unique_ptr<Query> query);
    ~QueryConnection() override;

    Query& query() { return *query_; }

    QStringList fieldNames() const override;
    bool first() override;
    bool next() override;
    bool onRow() const override { return onRow_; }
    bool isEmpty(int field) const override;
    QString text(int field) const override;
    double number(int field) const override;
    QDate date(int field) const override;

private:
    std::unique_ptr<Query> query_;
    bool onRow_ = false;
};
