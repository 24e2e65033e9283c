/*
 * Reads text files whose encoding is not declared: strict UTF-8 is tried first, with a fallback to
 * Windows-1252. It also keeps directory strings in one normal form, which joinPath builds on.
 */
#include "TextFile.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // One invalid UTF-8 sequence discards the whole UTF-8 result, so a file is always decoded with
    // a single encoding.
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252(bytes);
    // Reached only when the Qt build has no windows-1252 codec.
    return QString::fromLatin1(bytes);
}

} // namespace

QString readTextFile(const QString& path, bool* ok)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    if (!opened)
        return {};
    QString text = decode(file.readAll());
    // A UTF-8 byte order mark decodes to U+FEFF; dropping it lets the first line compare as
    // written.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList readTextLines(const QString& path, bool* ok)
{
    QString text = readTextFile(path, ok);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Example: "a\r\nb\n" becomes "a\nb\n", loses its final break and splits into two lines. An
    // empty or unreadable file gives no lines rather than one empty line.
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

QString normalizeDir(const QString& dir)
{
    QString result = dir;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The size check keeps a lone "/" as the root instead of chopping it to nothing.
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

QString joinPath(const QString& dir, const QString& name)
{
    QString base = normalizeDir(dir);
    if (base == QLatin1String("/"))
        base.clear();
    return base + QLatin1Char('/') + name;
}
