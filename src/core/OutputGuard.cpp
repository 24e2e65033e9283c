#include "core/OutputGuard.h"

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

} // namespace

QString outputRefusal(const QString& path, const Directories& dirs)
{
    const QString target = resolved(path);
    const struct {
        const QString& dir;
        const char* name;
    } clientDirs[] = {{dirs.DataDir, "data"}, {dirs.SystemDir, "system"},
        {dirs.SharedDir, "shared"}, {dirs.NetworkDir, "network"}};
    for (const auto& [dir, name] : clientDirs) {
        if (dir.isEmpty() || !QFileInfo(dir).isDir())
            continue;
        const QString client = resolved(dir);
        if (within(target, client))
            return QStringLiteral("refusing to write \"%1\": it is in the client %2 directory "
                                  "\"%3\", which reports never change")
                .arg(QDir::toNativeSeparators(path), QString::fromLatin1(name),
                    QDir::toNativeSeparators(dir));
    }
    QStringList configFiles;
    if (!dirs.UserIniPath.isEmpty())
        configFiles << dirs.UserIniPath;
    if (!dirs.ProgramDir.isEmpty())
        for (const char* name : {"startup.ini", "OHYEA.INI", "Disclaim.txt", "email.ini"})
            configFiles << QDir(dirs.ProgramDir).filePath(QString::fromLatin1(name));
    const QFileInfo targetInfo(target);
    for (const QString& file : configFiles) {
        const QString config = resolved(file);
        // Names are matched without regard to case: the program finds them so.
        const QFileInfo configInfo(config);
        if (targetInfo.absolutePath() == configInfo.absolutePath()
            && targetInfo.fileName().compare(configInfo.fileName(), Qt::CaseInsensitive) == 0)
            return QStringLiteral("refusing to write \"%1\": it is the program's configuration "
                                  "file \"%2\"")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(file));
    }
    return {};
}
