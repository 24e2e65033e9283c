/*
 * Loads and saves the three mail settings kept in email.ini in the program directory. load reads
 * through IniFile. save rewrites the file through IniLines, which edits the text line by line so
 * other sections, keys and comments survive, and writes the result with QSaveFile.
 */
#include "mail/EmailSettings.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

const QString kSection = QStringLiteral("Settings");

// The file as lines, so a save can replace our keys and keep everything else
// (IniFile only reads).
// Sections and keys match without regard to case.
class IniLines {
public:
    // Splits on LF and drops a trailing CR, so CRLF and LF files read alike. The empty piece after
    // a final newline is removed so text() adds no blank line; an empty or missing file gives no
    // lines.
    explicit IniLines(const QString& text)
    {
        lines_ = text.split(QLatin1Char('\n'));
        for (QString& line : lines_)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        if (!lines_.isEmpty() && lines_.last().isEmpty())
            lines_.removeLast();
    }

    // Replaces the first matching key line in the section. Otherwise it inserts after the
    // section's last non-blank line, first appending a new [section] line at the end of the file
    // when none exists.
    void setValue(const QString& section, const QString& key, const QString& value)
    {
        const QString line = key + QLatin1Char('=') + value;
        const int at = keyLine(section, key);
        if (at >= 0) {
            lines_[at] = line;
            return;
        }
        int header = sectionLine(section);
        if (header < 0) {
            lines_ << QLatin1Char('[') + section + QLatin1Char(']');
            header = int(lines_.size()) - 1;
        }
        lines_.insert(sectionEnd(header), line);
    }

    QString text() const { return lines_.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

private:
    static QString sectionName(const QString& line)
    {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            return t.mid(1, t.size() - 2).trimmed();
        return {};
    }

    // Returns the first match only, so both lookup and insertion use the first section with this
    // name.
    int sectionLine(const QString& section) const
    {
        for (int i = 0; i < lines_.size(); ++i)
            if (sectionName(lines_[i]).compare(section, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // One past the last non-blank line of the section that starts at header.
    int sectionEnd(int header) const
    {
        // Blank lines do not move end, so a new key lands before the blank line that separates
        // this section from the next.
        int end = header + 1;
        for (int i = header + 1; i < lines_.size() && sectionName(lines_[i]).isEmpty(); ++i)
            if (!lines_[i].trimmed().isEmpty())
                end = i + 1;
        return end;
    }

    int keyLine(const QString& section, const QString& key) const
    {
        const int header = sectionLine(section);
        if (header < 0)
            return -1;
        for (int i = header + 1; i < lines_.size() && sectionName(lines_[i]).isEmpty(); ++i) {
            const QString& line = lines_[i];
            // Comment lines and lines without '=' are skipped; the key is the trimmed text before
            // the first '='.
            if (line.trimmed().startsWith(QLatin1Char(';')) || !line.contains(QLatin1Char('=')))
                continue;
            if (line.section(QLatin1Char('='), 0, 0).trimmed().compare(key, Qt::CaseInsensitive)
                == 0)
                return i;
        }
        return -1;
    }

    QStringList lines_;
};

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString EmailSettings::filePath(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("email.ini"));
}

bool EmailSettings::exists(const QString& programDir)
{
    return QFile::exists(filePath(programDir));
}

EmailSettings EmailSettings::load(const QString& programDir)
{
    const IniFile ini(filePath(programDir));
    return {ini.value(kSection, QStringLiteral("Address")),
        ini.value(kSection, QStringLiteral("HostName")),
        ini.value(kSection, QStringLiteral("UserName"))};
}

// Values are simplified first, which turns line breaks into spaces so a value cannot start a line
// of its own. A missing file reads as empty text and is created.
bool EmailSettings::save(const QString& programDir, QString* error) const
{
    const QString path = filePath(programDir);
    IniLines ini(readText(path));
    ini.setValue(kSection, QStringLiteral("Address"), Address.simplified());
    ini.setValue(kSection, QStringLiteral("HostName"), HostName.simplified());
    ini.setValue(kSection, QStringLiteral("UserName"), UserName.simplified());
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    if (file.open(QIODevice::WriteOnly) && file.write(ini.text().toUtf8()) >= 0 && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path));
    return false;
}
