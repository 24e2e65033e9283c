/*
 * Reads INI text into a two-level hash keyed by lowercased section and key names. Each load clears
 * the contents and resets the loaded flag before parse refills them, and lookups lowercase their
 * arguments to match. Keys that appear before any section header go under the empty section name.
 */
#include "IniFile.h"

#include "TextFile.h"

bool IniFile::load(const QString& path)
{
    bool ok = false;
    const QString text = readTextFile(path, &ok);
    sections_.clear();
    loaded_ = ok;
    if (ok)
        parse(text);
    return ok;
}

void IniFile::parse(const QString& text)
{
    QString section;
    const auto lines = QStringView(text).split(QLatin1Char('\n'));
    for (QStringView raw : lines) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))
            || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // A header without ']' takes the rest of the line, and "[ Main ]" becomes "main".
            section = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toString().toLower();
            // Touching the entry records the section even when it holds no keys, so sections()
            // lists it.
            sections_[section];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines with no '=', or with '=' first and so an empty key, are skipped.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString().toLower();
        auto& keys = sections_[section];
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed().toString());
    }
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    const auto it = sections_.constFind(section.toLower());
    return it != sections_.constEnd() && it->contains(key.toLower());
}

QString IniFile::value(
    const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto it = sections_.constFind(section.toLower());
    if (it == sections_.constEnd())
        return defaultValue;
    const QString v = it->value(key.toLower());
    return v.isEmpty() ? defaultValue : v;
}

int IniFile::intValue(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // An empty or non-numeric value makes toInt fail, which yields the default.
    const int v = value(section, key).toInt(&ok);
    return ok ? v : defaultValue;
}

QStringList IniFile::sections() const
{
    return sections_.keys();
}
