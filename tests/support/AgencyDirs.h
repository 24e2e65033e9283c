#pragma once

#include "core/StartupConfig.h"

#include <QDir>
#include <QTemporaryDir>

// The data, system, shared and private directories of a small test agency,
// made under root; the program directory is root itself.
inline Directories makeAgencyDirs(const QTemporaryDir& root)
{
    for (const char* sub : {"data", "system", "shared", "private"})
        QDir(root.path()).mkpath(QString::fromLatin1(sub));
    Directories dirs;
    dirs.ProgramDir = root.path();
    dirs.DataDir = root.filePath("data");
    dirs.SystemDir = root.filePath("system");
    dirs.SharedDir = root.filePath("shared");
    dirs.PrivateDir = root.filePath("private");
    return dirs;
}
