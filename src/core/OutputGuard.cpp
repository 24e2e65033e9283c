#include "core/OutputGuard.h"

#include "core/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path with every symbolic link resolved, also when the file itself does
// not exist yet (its directory is resolved) or is a link to nowhere.
QString resolved(const QString& path)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString dir = QFileInfo(info.absolutePath()).canonicalFilePath();
    return dir.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                         : QDir(dir).filePath(info.fileName());
}

bool within(const QString& path, const QString& dir)
{
    return path == dir || path.startsWith(dir + QLatin1Char('/'));
}

// Files matched by directory and name, the name without regard to case: the
// program finds them so.
bool sameFile(const QFileInfo& target, const QString& file)
{
    const QFileInfo info(resolved(file));
    return target.absolutePath() == info.absolutePath()
        && target.fileName().compare(info.fileName(), Qt::CaseInsensitive) == 0;
}

QString refusal(const QString& path, const QString& why)
{
    return QStringLiteral("refusing to write \"%1\": %2").arg(QDir::toNativeSeparators(path), why);
}

QString clientDirRefusal(const QString& path, const QString& target, const Directories& dirs)
{
    const struct {
        const QString& dir;
        const char* name;
    } clientDirs[] = {{dirs.DataDir, "data"}, {dirs.SystemDir, "system"},
        {dirs.SharedDir, "shared"}, {dirs.NetworkDir, "network"}};
    for (const auto& [dir, name] : clientDirs) {
        if (dir.isEmpty() || !QFileInfo(dir).isDir())
            continue;
        if (within(target, resolved(dir)))
            return refusal(path,
                QStringLiteral("it is in the client %1 directory \"%2\", which reports never "
                               "change")
                    .arg(QString::fromLatin1(name), QDir::toNativeSeparators(dir)));
    }
    return {};
}

QString configFileRefusal(const QString& path, const QFileInfo& target, const Directories& dirs)
{
    QStringList configFiles;
    if (!dirs.UserIniPath.isEmpty())
        configFiles << dirs.UserIniPath;
    if (!dirs.ProgramDir.isEmpty())
        for (const char* name : {"startup.ini", "OHYEA.INI", "Disclaim.txt", "email.ini"})
            configFiles << QDir(dirs.ProgramDir).filePath(QString::fromLatin1(name));
    for (const QString& file : configFiles)
        if (sameFile(target, file))
            return refusal(path,
                QStringLiteral("it is the program's configuration file \"%1\"")
                    .arg(QDir::toNativeSeparators(file)));
    // The report definitions the windows read beside the program.
    if (!dirs.ProgramDir.isEmpty() && target.absolutePath() == resolved(dirs.ProgramDir)
        && target.suffix().compare(QLatin1String("rav"), Qt::CaseInsensitive) == 0)
        return refusal(path, QStringLiteral("it is a report definition file of the program"));
    return {};
}

// The settings, the run log (the compliance record of every run), the
// cache and the runs' scratch stores.
QString ownFileRefusal(const QString& path, const QString& target, const Directories& dirs)
{
    const QFileInfo info(target);
    const QString settings = settingsFilePath();
    for (const QString& file : {settings, settings + QStringLiteral(".lock"), runLogFilePath()})
        if (sameFile(info, file))
            return refusal(path,
                QStringLiteral("it is the program's own file \"%1\"")
                    .arg(QDir::toNativeSeparators(file)));
    const QString privateDir = privateDirOrFallback(dirs.PrivateDir);
    for (const QString& dir : {cacheDirectory(privateDir), scratchDirectory(privateDir)})
        if (within(target, resolved(dir)))
            return refusal(path,
                QStringLiteral("it is in the program's own directory \"%1\"")
                    .arg(QDir::toNativeSeparators(dir)));
    // The scratch store earlier versions shared between runs.
    const QString oldScratch = privateDir + QStringLiteral("/merivane-scratch.sqlite");
    if (within(target, resolved(oldScratch)) || target.startsWith(resolved(oldScratch) + u'-'))
        return refusal(path,
            QStringLiteral("it is the program's own file \"%1\"")
                .arg(QDir::toNativeSeparators(oldScratch)));
    return {};
}

} // namespace

QString outputRefusal(const QString& path, const Directories& dirs)
{
    const QString target = resolved(path);
    if (QString why = clientDirRefusal(path, target, dirs); !why.isEmpty())
        return why;
    const QFileInfo targetInfo(target);
    if (QString why = configFileRefusal(path, targetInfo, dirs); !why.isEmpty())
        return why;
    if (QString why = ownFileRefusal(path, target, dirs); !why.isEmpty())
        return why;
    // A device, a pipe or a socket would be replaced by a regular file (or,
    // written in place, fed the report): neither is what was asked.
    if (targetInfo.exists() && !targetInfo.isFile() && !targetInfo.isDir())
        return refusal(path, QStringLiteral("it is not a regular file"));
    return {};
}
