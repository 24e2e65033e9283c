#include "ScratchStore.h"

#include "DatabaseError.h"
#include "core/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString lockSuffix = QStringLiteral(".lock");
const QString storeSuffix = QStringLiteral(".sqlite");

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The store file and everything SQLite keeps beside it.
void removeStore(const QString& store)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(store + QLatin1String(suffix));
}

// Whether the descriptor still is the file at path (another run may have
// removed a lock file it found unheld, between our open and our flock).
bool stillNamed(int fd, const QString& path)
{
    struct stat byFd { };
    struct stat byName { };
    return ::fstat(fd, &byFd) == 0 && ::stat(QFile::encodeName(path).constData(), &byName) == 0
        && byFd.st_dev == byName.st_dev && byFd.st_ino == byName.st_ino;
}

// Removes the stores whose runs are gone: their lock is free (the system
// drops it however a process ends), or they have no lock file at all (a run
// removing its store takes the store first and the lock last).
void removeAbandonedStores(const QDir& dir)
{
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : entries) {
        if (name.endsWith(lockSuffix)) {
            const QString lock = dir.filePath(name);
            const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, lock)) {
                removeStore(dir.filePath(name.chopped(lockSuffix.size()) + storeSuffix));
                QFile::remove(lock);
            }
            ::close(fd);
        } else if (name.endsWith(storeSuffix)) {
            const QString stem = name.chopped(storeSuffix.size());
            if (!entries.contains(stem + lockSuffix) && !dir.exists(stem + lockSuffix))
                removeStore(dir.filePath(name));
        }
    }
}

} // namespace

ScratchStore::ScratchStore(const QString& privateDir)
{
    const QString dirPath = scratchDirectory(privateDir);
    if (!QDir().mkpath(dirPath)
        || !QFile::setPermissions(dirPath,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                | QFile::WriteUser | QFile::ExeUser))
        throw DatabaseError(QStringLiteral("Cannot create the scratch directory %1").arg(dirPath));
    const QDir dir(dirPath);
    removeAbandonedStores(dir);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString stem
            = QStringLiteral("%1-%2")
                  .arg(::getpid())
                  .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QString lock = dir.filePath(stem + lockSuffix);
        const int fd = ::open(
            QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            throw DatabaseError(
                QStringLiteral("Cannot create the scratch lock %1: %2").arg(lock, systemError()));
        if (::flock(fd, LOCK_EX) != 0 || !stillNamed(fd, lock)) {
            ::close(fd); // swept away by another run before we held it: take another name
            continue;
        }
        lockFd_ = fd;
        lockPath_ = lock;
        path_ = dir.filePath(stem + storeSuffix);
        return;
    }
    throw DatabaseError(QStringLiteral("Cannot create a scratch store in %1").arg(dirPath));
}

ScratchStore::~ScratchStore()
{
    removeStore(path_);
    QFile::remove(lockPath_);
    ::close(lockFd_);
}
