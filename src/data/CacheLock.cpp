/*
 * Serializes cache work between processes with flock on a lock file. The descriptor lives as long
 * as the CacheLock, and closing it in the destructor releases the lock. Lock files and private
 * files are created with owner-only permissions.
 */
#include "CacheLock.h"

#include "DatabaseError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

int CacheLock::openFile(const QString& lockPath)
{
    const int fd
        = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DatabaseError(
            QStringLiteral("Cannot open the lock file %1: %2").arg(lockPath, systemError()));
    return fd;
}

CacheLock::CacheLock(const QString& lockPath, const std::function<void()>& onWait)
    : fd_(openFile(lockPath))
{
    for (;;) {
        // Non-blocking attempts with a 100 ms sleep between them let onWait run while waiting,
        // which a blocking flock call would not allow.
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            locked_ = true;
            return;
        }
        // Only contention or an interrupted call is retried. Any other error closes the descriptor
        // first, because a constructor that throws gets no destructor call.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const QString error = systemError();
            ::close(fd_);
            throw DatabaseError(QStringLiteral("Cannot lock %1: %2").arg(lockPath, error));
        }
        if (onWait)
            onWait();
        ::usleep(100000);
    }
}

CacheLock::CacheLock(const QString& lockPath, std::nothrow_t)
{
    fd_ = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A failed open leaves fd_ negative and locked() false, and the destructor then skips the
    // close.
    locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

CacheLock::~CacheLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

bool makePrivateFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // fchmod is needed because the mode given to open applies only when the file is created; an
    // existing file would otherwise keep its old permissions.
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}
