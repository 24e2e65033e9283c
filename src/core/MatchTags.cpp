#include "MatchTags.h"

#include <QStringList>

bool MatchTags(const QString& wanted, const QString& clientTags)
{
    const QStringList want = wanted.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (want.isEmpty())
        return true;
    const QStringList have = clientTags.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (have.isEmpty())
        return false;
    for (const QString& item : want) {
        if (!have.contains(item, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool PassesTagFilter(const QString& include, const QString& exclude, const QString& clientTags)
{
    return (include.isEmpty() || MatchTags(include, clientTags))
        && (exclude.isEmpty() || !MatchTags(exclude, clientTags));
}
