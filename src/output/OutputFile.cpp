#include "output/OutputFile.h"

#include "output/Renderer.h"

#include <QDir>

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

void OutputFile::commit()
{
    // A failed write is remembered by the save file; commit then refuses.
    const bool failed = m_file.error() != QFileDevice::NoError;
    const QString reason = m_file.errorString();
    if (failed || !m_file.commit())
        throw RenderError(
            QStringLiteral("Cannot write file %1: %2")
                .arg(QDir::toNativeSeparators(m_path), failed ? reason : m_file.errorString()));
}
