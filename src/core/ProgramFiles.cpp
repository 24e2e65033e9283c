/*
 * Derives the paths of the program's own files from environment overrides or Qt standard
 * locations. The cache and scratch directories hang off whatever directory privateDirOrFallback
 * returns.
 */
#include "core/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString settingsFilePath()
{
    QString dir = qEnvironmentVariable("MERIVANE_CONFIG_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(dir).filePath(QStringLiteral("merivane.ini"));
}

QString runLogFilePath()
{
    const QString env = qEnvironmentVariable("MERIVANE_RUN_LOG");
    if (!env.isEmpty())
        return env;
    return QFileInfo(settingsFilePath()).dir().filePath(QStringLiteral("report-history.jsonl"));
}

QString privateDirOrFallback(const QString& privateDir)
{
    if (!privateDir.isEmpty())
        return privateDir;
    // Example: with no private directory configured and a cache location of ~/.cache, this gives
    // ~/.cache/merivane.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/merivane");
}

QString cacheDirectory(const QString& privateDir)
{
    return privateDir + QStringLiteral("/merivane-cache");
}

QString scratchDirectory(const QString& privateDir)
{
    return privateDir + QStringLiteral("/merivane-scratch");
}
