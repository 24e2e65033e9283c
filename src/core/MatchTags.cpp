/*
 * Tests comma-separated tag lists: matchTags asks whether every wanted tag is present, and
 * passesTagFilter combines an include test and an exclude test on the same client tags.
 */
#include "MatchTags.h"

#include <QStringList>

bool matchTags(const QString& wanted, const QString& clientTags)
{
    // A list of only commas, like ",,", has no items and so matches any client.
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

bool passesTagFilter(const QString& include, const QString& exclude, const QString& clientTags)
{
    return (include.isEmpty() || matchTags(include, clientTags))
        && (exclude.isEmpty() || !matchTags(exclude, clientTags));
}
