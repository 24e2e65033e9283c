#include "output/OutputFile.h"

#include "output/Renderer.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

OutputFile::OutputFile(const QString& path)
    : path_(path)
    , file_(path)
{
}

void OutputFile::open()
{
    if (!file_.open(QIODevice::WriteOnly))
        throw RenderError(QStringLiteral("Cannot create file %1: %2")
                              .arg(QDir::toNativeSeparators(path_), file_.errorString()));
}

QString OutputFile::failureReason(const QString& reported) const
{
    if (!reported.isEmpty() && reported != QLatin1String("Unknown error"))
        return reported;
    // A write the disk cut short leaves Qt without the system's reason.
    // (The file's size is asked of the system: Qt answers 0 while its
    // buffer cannot be written.)
    rlimit limit {};
    struct stat file { };
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && ::fstat(file_.handle(), &file) == 0 && file.st_size >= off_t(limit.rlim_cur))
        return systemMessage(EFBIG);
    struct statvfs disk { };
    const QByteArray dir = QFile::encodeName(QFileInfo(path_).absolutePath());
    if (::statvfs(dir.constData(), &disk) == 0 && disk.f_bavail == 0)
        return systemMessage(ENOSPC);
    return reported.isEmpty() ? QStringLiteral("the data could not be written") : reported;
}

void OutputFile::fail(const QString& reported) const
{
    throw RenderError(QStringLiteral("Cannot write file %1: %2")
                          .arg(QDir::toNativeSeparators(path_), failureReason(reported)));
}

void OutputFile::flush()
{
    if (file_.error() != QFileDevice::NoError || !file_.flush())
        fail(file_.errorString());
}

void OutputFile::commit()
{
    // A failed write is remembered by the save file; commit then refuses.
    flush();
    if (!file_.commit())
        fail(file_.errorString());
}
