#pragma once

#include "output/FontRole.h"
#include "output/FontSpec.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

// Where a window was and how big, for the next time it opens.
struct WindowPlacement {
    QRect normalGeometry;
    bool maximized = false;
    bool operator==(const WindowPlacement&) const = default;
};

// The section of each window in the store, and the items it keeps besides
// its placement (component.property names). "fonts" stands for the fonts of
// the window's font roles.
struct StoreSection {
    QString window;
    QString section;
    QStringList items;
    bool fonts = false;
};
const QList<StoreSection>& storeSections();
const StoreSection& storeSection(const QString& window); // throws for an unknown window

// The per-user settings of the windows: one INI file in the user's
// configuration directory (MERIVANE_CONFIG_DIR when set), one section per
// window. Values that are missing or unreadable read as the caller's default.
class SettingsStore {
public:
    static QString defaultPath();

    explicit SettingsStore(const QString& path = defaultPath());
    ~SettingsStore();

    QString path() const;

    void writeBool(const QString& section, const QString& item, bool value);
    bool readBool(const QString& section, const QString& item, bool fallback) const;
    void writeInt(const QString& section, const QString& item, int value);
    int readInt(const QString& section, const QString& item, int fallback) const;
    void writeText(const QString& section, const QString& item, const QString& value);
    QString readText(const QString& section, const QString& item, const QString& fallback) const;
    void writeStrings(const QString& section, const QString& item, const QStringList& values);
    QStringList readStrings(const QString& section, const QString& item) const;
    void writeFont(const QString& section, const QString& item, const FontSpec& font);
    std::optional<FontSpec> readFont(const QString& section, const QString& item) const;

    // Role fonts are kept as "<role>.Font"; roles the store lacks keep their font.
    void writeFontRoles(const QString& section, const FontRoles& roles);
    void readFontRoles(const QString& section, FontRoles& roles) const;

    void writePlacement(const QString& section, const WindowPlacement& placement);
    std::optional<WindowPlacement> readPlacement(const QString& section) const;

    // Writes to disk; false when the file cannot be written.
    bool sync();

private:
    QString key(const QString& section, const QString& item) const;

    std::unique_ptr<QSettings> settings_;
};
