/*
 * Keeps one process-wide AppLists and lets callers refill the disclaimer or reset every list.
 */
#include "AppLists.h"

#include "TextFile.h"

bool AppLists::loadDisclaimer(const QString& programDir)
{
    bool ok = false;
    DisclaimerLines = readTextLines(joinPath(programDir, QStringLiteral("Disclaim.txt")), &ok);
    return ok;
}

void AppLists::clear()
{
    *this = AppLists();
}

AppLists& appLists()
{
    // A function-local static is built on the first call and shared by every later caller.
    static AppLists lists;
    return lists;
}
