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
    : m_path(path)
    , m_file(path)
{
}

void OutputFile::open()
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw RenderError(QStringLiteral("Cannot create file %1: %2")
                              .arg(QDir::toNativeSeparators(m_path), m_file.errorString()));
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
        && ::fstat(m_file.handle(), &file) == 0 && file.st_size >= off_t(limit.rlim_cur))
        return systemMessage(EFBIG);
    struct statvfs disk { };
    const QByteArray dir = QFile::encodeName(QFileInfo(m_path).absolutePath());
    if (::statvfs(dir.constData(), &disk) == 0 && disk.f_bavail == 0)
        return systemMessage(ENOSPC);
    return reported.isEmpty() ? QStringLiteral("the data could not be written") : reported;
}

void OutputFile::fail(const QString& reported) const
{
    throw RenderError(QStringLiteral("Cannot write file %1: %2")
                          .arg(QDir::toNativeSeparators(m_path), failureReason(reported)));
}

void OutputFile::flush()
{
    if (m_file.error() != QFileDevice::NoError || !m_file.flush())
        fail(m_file.errorString());
}

void OutputFile::commit()
{
    // A failed write is remembered by the save file; commit then refuses.
    flush();
    if (!m_file.commit())
        fail(m_file.errorString());
}
