/*
 * Copies a report file in 8192-byte blocks through a QSaveFile. copyTargetPath decides where the
 * copy goes; copyReportFile opens the source, returns early when both names reach the same file,
 * and otherwise streams the data and commits it.
 */
#include "mail/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qint64 kBlockSize = 8192;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// canonicalFilePath is empty for a file that does not exist, so a target not yet created never
// counts as the same file.
bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString copyTargetPath(const QString& source, const QString& target)
{
    const QFileInfo info(target);
    QString path = info.absoluteFilePath();
    if (info.isDir())
        path = QDir(path).filePath(QFileInfo(source).fileName());
    return path;
}

bool copyReportFile(const QString& source, const QString& target, QString* error)
{
    const QString to = copyTargetPath(source, target);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Cannot open file %1").arg(native(source)));
    // Creating the target would empty the source first.
    if (sameFile(source, to))
        return true;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Cannot create file %1").arg(native(to)));
    // Each early return drops the uncommitted QSaveFile, so the target keeps its old contents. A
    // read error reuses the "Cannot open file" text, one of the three messages callers expect.
    char block[kBlockSize];
    for (;;) {
        const qint64 n = in.read(block, kBlockSize);
        if (n < 0)
            return fail(error, QStringLiteral("Cannot open file %1").arg(native(source)));
        if (n == 0)
            break;
        if (out.write(block, n) != n)
            return fail(error, QStringLiteral("Cannot write file %1").arg(native(to)));
    }
    if (!out.commit())
        return fail(error, QStringLiteral("Cannot write file %1").arg(native(to)));
    return true;
}
