#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Read-only INI file: "[Section]" lines, then "key = value" lines. Sections
// and keys match without regard to case; values are trimmed. Lines starting
// with ';' or '#' are comments. The first occurrence of a key wins.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path) { load(path); }

    bool load(const QString& path); // false when the file cannot be read
    void parse(const QString& text);

    bool exists() const { return loaded_; }
    bool contains(const QString& section, const QString& key) const;
    // The value, or defaultValue when the key is missing or empty.
    QString value(
        const QString& section, const QString& key, const QString& defaultValue = {}) const;
    int intValue(const QString& section, const QString& key, int defaultValue) const;
    QStringList sections() const;

private:
    QHash<QString, QHash<QString, QString>> sections_;
    bool loaded_ = false;
};
