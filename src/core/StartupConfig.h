#pragma once

#include <QString>
#include <QStringList>

// The directories the whole program works with: "/" separators, no trailing
// separator. An empty value means the setting was missing or empty.
struct Directories {
    QString ProgramDir;
    QString UserIniPath;
    QString DataDir;
    QString SystemDir;
    QString NetworkDir;
    QString SharedDir;
    QString PrivateDir;
};

// How tables are opened: the password for protected tables and the code page
// for tables whose header does not name one.
struct DatabaseSettings {
    QString TablePassword = QStringLiteral("zkt41753");
    int DefaultCodePage = 1252;
};

struct StartupConfig {
    Directories dirs;
    DatabaseSettings database;

    // Reads startup.ini in programDir (and the OHYEA.INI marker) and then the
    // user's TULMW.INI. Missing files and keys give the defaults.
    static StartupConfig load(const QString& programDir, const QString& logonName);
    static StartupConfig load(const QString& programDir);
};

// The user's TULMW.INI path from the [Directories] User value of startup.ini:
// with the marker present, the first "%username%" becomes the logon name.
QString userIniPath(const QString& userValue, bool markerExists, const QString& logonName);

// Name of the operating-system user running the program; empty when unknown.
QString currentLogonName();

// The configuration read at start-up, shared by the whole process.
const StartupConfig& currentConfig();
void setCurrentConfig(const StartupConfig& config);
