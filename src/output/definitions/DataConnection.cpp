/*
 * Matches report fields to columns by name and gives a Query's rows to report definitions. onRow_
 * records whether the cursor stands on a row, so reading past the end gives empty values instead
 * of reaching the query.
 */
#include "output/definitions/DataConnection.h"

#include "data/Query.h"

// This is a linear, case-insensitive scan. With duplicate names, the first match wins.
int DataConnection::fieldIndex(const QString& name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QueryConnection::QueryConnection(std::unique_ptr<Query> query)
    : query_(std::move(query))
{
}

QueryConnection::~QueryConnection() = default;

QStringList QueryConnection::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < query_->fieldCount(); ++i)
        names << query_->fieldName(i);
    return names;
}

bool QueryConnection::first()
{
    onRow_ = query_->first();
    return onRow_;
}

bool QueryConnection::next()
{
    onRow_ = query_->next();
    return onRow_;
}

// Off a row, every field reads as empty, text as an empty string, a number as 0 and a date as
// invalid.
bool QueryConnection::isEmpty(int field) const
{
    return !onRow_ || query_->isEmpty(field);
}
QString QueryConnection::text(int field) const
{
    return onRow_ ? query_->text(field) : QString();
}
double QueryConnection::number(int field) const
{
    return onRow_ ? query_->number(field) : 0.0;
}
QDate QueryConnection::date(int field) const
{
    return onRow_ ? query_->date(field) : QDate();
}
