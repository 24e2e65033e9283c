/*
 * Builds a StartupConfig in two steps. First, startup.ini in the program directory gives the path
 * of the user's TULMW.INI, with %username% substituted only when OHYEA.INI exists. Then that
 * file's [Directories] section gives the data, system, network, shared and private directories.
 * The result lives in one process-wide static, which currentConfig() reads and setCurrentConfig()
 * replaces by copy.
 */
#include "StartupConfig.h"

#include "IniFile.h"
#include "TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString directoriesSection = QStringLiteral("Directories");

StartupConfig& processConfig()
{
    static StartupConfig config;
    return config;
}

// A relative directory is relative to the file that names it, not to
// wherever the program happens to be started from.
QString resolveAgainst(const QString& baseDir, const QString& dir)
{
    // A value with a drive prefix such as "X:" counts as absolute and is kept as written.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (dir.isEmpty() || QDir::isAbsolutePath(dir) || drive.match(dir).hasMatch())
        return dir;
    // Example: base /opt/app and value ../data give /opt/data.
    return normalizeDir(QDir::cleanPath(QDir(baseDir).absoluteFilePath(dir)));
}

void readUserIni(Directories& dirs)
{
    const IniFile ini(dirs.UserIniPath);
    const QString iniDir = QFileInfo(dirs.UserIniPath).absolutePath();
    const auto dir = [&](const char* key, const QString& fallback = {}) {
        const QString value = normalizeDir(ini.value(directoriesSection, QLatin1String(key)));
        // An empty or missing key yields the fallback; any other value is resolved against the
        // directory of the INI file that names it.
        return value.isEmpty() ? fallback : resolveAgainst(iniDir, value);
    };
    dirs.DataDir = dir("Data");
    // Only System has a fallback: without a setting it is the program directory.
    dirs.SystemDir = dir("System", dirs.ProgramDir);
    dirs.NetworkDir = dir("Network");
    dirs.SharedDir = dir("Shared");
    dirs.PrivateDir = dir("MerivanePrivate");
}

} // namespace

QString userIniPath(const QString& userValue, bool markerExists, const QString& logonName)
{
    QString dir = userValue;
    if (markerExists) {
        const QString placeholder = QStringLiteral("%username%");
        const qsizetype at = dir.indexOf(placeholder, 0, Qt::CaseSensitive);
        // Only the first occurrence is replaced, and the match is case-sensitive.
        if (at >= 0)
            dir.replace(at, placeholder.size(), logonName);
    }
    return joinPath(dir, QStringLiteral("TULMW.INI"));
}

QString currentLogonName()
{
    // $USER comes first; the password-database entry of the effective user is the fallback.
    const QString user = qEnvironmentVariable("USER");
    if (!user.isEmpty())
        return user;
    if (const passwd* pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return {};
}

StartupConfig StartupConfig::load(const QString& programDir, const QString& logonName)
{
    StartupConfig config;
    Directories& dirs = config.dirs;
    dirs.ProgramDir = normalizeDir(programDir);
    const IniFile startup(joinPath(dirs.ProgramDir, QStringLiteral("startup.ini")));
    const bool marker = QFileInfo::exists(joinPath(dirs.ProgramDir, QStringLiteral("OHYEA.INI")));
    dirs.UserIniPath = userIniPath(
        resolveAgainst(dirs.ProgramDir, startup.value(directoriesSection, QStringLiteral("User"))),
        marker, logonName);
    readUserIni(dirs);

    const QString db = QStringLiteral("Database");
    // The defaults from DatabaseSettings stand when the section or key is absent.
    config.database.TablePassword
        = startup.value(db, QStringLiteral("TablePassword"), config.database.TablePassword);
    config.database.DefaultCodePage
        = startup.intValue(db, QStringLiteral("DefaultCodePage"), config.database.DefaultCodePage);
    return config;
}

StartupConfig StartupConfig::load(const QString& programDir)
{
    return load(programDir, currentLogonName());
}

const StartupConfig& currentConfig()
{
    return processConfig();
}

void setCurrentConfig(const StartupConfig& config)
{
    processConfig() = config;
}
