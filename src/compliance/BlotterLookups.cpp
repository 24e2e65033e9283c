/*
 * Fills the grids' name lists. Each public function runs one query, and column collects the first
 * column of every row in the query's order.
 */
#include "compliance/BlotterLookups.h"

#include "data/ClientDatabase.h"
#include "data/Query.h"

namespace {

QStringList column(ClientDatabase& db, const QString& sql)
{
    Query q(db, sql);
    q.exec();
    QStringList names;
    while (q.next())
        names << q.text(0);
    // An empty table gives an empty list.
    return names;
}

} // namespace

QStringList allClientNames(ClientDatabase& db)
{
    return column(db, QStringLiteral("SELECT SearchName FROM LClient ORDER BY SearchName"));
}

QStringList allProductTypes(ClientDatabase& db)
{
    return column(db, QStringLiteral("SELECT Name FROM PTYPE ORDER BY Name"));
}

QStringList allCompanies(ClientDatabase& db)
{
    return column(db, QStringLiteral("SELECT Name FROM COMPANY ORDER BY Name"));
}
