/*
 * Maps each window to its section in a per-user INI file and reads and writes typed values under
 * "section/item" keys through one QSettings object. Each reader parses the stored text itself and
 * falls back to the caller's default when the value is missing or does not parse, so a hand-edited
 * or damaged file never fails a read. Lists, fonts and placements are spread over several sub-keys
 * beneath one item, and each reader checks the sub-keys it needs before it builds a value. Writes
 * stay in QSettings until sync() puts them on disk and reports whether that worked.
 */
#include "output/SettingsStore.h"

#include "core/ProgramFiles.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

// Built once on first call and shared after. The trailing true of an entry sets
// StoreSection::fonts, so that window's font roles are kept as well as the listed items.
const QList<StoreSection>& storeSections()
{
    static const QList<StoreSection> sections = {
        {"Main window", "Main Window Properties", {"lblGraphFormat.Caption"}},
        {"Year to Date", "Year To Date Report",
            {"prodGroup.ItemIndex", "chkGraph.Checked", "chkYearBalHst.Checked",
                "chkYearGraph.Checked", "chkBalHst.Checked"},
            true},
        // The registry kept this one as a subkey of the combined window's key.
        {"Asset Allocation", "JntAssetAllocFrm/TfrmAssetAlloc3",
            {"chkStocks.Checked", "chkVann.Checked", "chkVLife.Checked", "chkFann.Checked",
                "chkName.Checked", "chkClientID.Checked", "strChart.Strings"},
            true},
        {"Combined Asset Allocation", "JntAssetAllocFrm",
            {"chkStocks.Checked", "chkVann.Checked", "chkVLife.Checked", "chkFann.Checked",
                "chkName.Checked", "chkClientID.Checked", "strChart.Strings"},
            true},
        {"Portfolio Performance", "Portfolio Performance",
            {"chkName.Checked", "chkClientID.Checked", "dateEnd.Text", "dateStart.Text",
                "grpPercentChange.ItemIndex"},
            true},
        {"Tax Qualification", "Tax Qualification",
            {"chkName.Checked", "chkClientID.Checked", "chkStocks.Checked", "chkVann.Checked",
                "chkAnnuities.Checked"},
            true},
        {"Variable Annuity Update", "TfrmVannUpdate", {"chkClientID.Checked", "chkName.Checked"},
            true},
        {"Variable Life Update", "TfrmVLifeUpdate", {"chkName.Checked", "chkClientID.Checked"},
            true},
        {"Asset Reports", "Asset Reports",
            {"cbPolicy.Checked", "cbAnnuity.Checked", "cbStock.Checked", "cbVann.Checked",
                "cbVlife.Checked", "cbOassets.Checked", "GroupBoxDependentGrid.Width"}},
        {"Insurance Reports", "Insurance Reports",
            {"chkPolicyList.Checked", "RadioButton2.Checked"}},
        {"Client Lists", "Client List", {"lstSortStrings.Items", "lstWhereStrings.Items"}},
        {"Fund Comparison", "TfrmFundCompare",
            {"chkLegend.Checked", "startDate.Text", "endDate.Text", "ScrollBar1.Position"}},
        {"Transaction Blotter", "TfrmTransBlotter", {"EndDate.Text", "StartDate.Text"}},
        {"Trade Blotter", "TfrmTradeBlotter", {"dateEnd.Text", "dateStart.Text"}},
        {"Broker's Book", "TfrmBrokersBook",
            {"chkStocks.Checked", "chkVann.Checked", "chkVLife.Checked", "dateStart.Text",
                "dateEnd.Text"}},
        {"Cross Posting", "TfrmCrossPost", {"dateEnd.Text", "dateStart.Text"}},
        {"Check Receipts and Disbursements", "TfrmChecksAndDisbursements",
            {"chkAnnuities.Checked", "chkPolicies.Checked", "chkStocks.Checked", "chkVann.Checked",
                "chkVLife.Checked", "cboColor.ColorValue"},
            true},
    };
    return sections;
}

// Linear search by the window's display name; the first match wins. An unknown name throws
// std::out_of_range instead of returning a default section.
const StoreSection& storeSection(const QString& window)
{
    for (const StoreSection& s : storeSections())
        if (s.window == window)
            return s;
    throw std::out_of_range("No settings section for window " + window.toStdString());
}

// Takes the path from settingsFilePath(), which resolves where the user's configuration lives.
QString SettingsStore::defaultPath()
{
    return settingsFilePath();
}

SettingsStore::SettingsStore(const QString& path)
    : settings_(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::path() const
{
    return settings_->fileName();
}

// QSettings treats the slash as a group separator, so in the INI file the section becomes the
// [section] header and the item the key beneath it, e.g. "Tax Qualification/chkName.Checked".
QString SettingsStore::key(const QString& section, const QString& item) const
{
    return section + u'/' + item;
}

void SettingsStore::writeBool(const QString& section, const QString& item, bool value)
{
    settings_->setValue(key(section, item), value);
}

// The value is compared as lower-cased text, so "True", "TRUE" and "1" read true and "false" or
// "0" read false. Anything else, such as "yes", an empty value or a missing key, returns the
// fallback.
bool SettingsStore::readBool(const QString& section, const QString& item, bool fallback) const
{
    const QVariant v = settings_->value(key(section, item));
    const QString text = v.toString().toLower();
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    return fallback;
}

void SettingsStore::writeInt(const QString& section, const QString& item, int value)
{
    settings_->setValue(key(section, item), value);
}

// The value is parsed from its text, so "42" reads 42 while "4x", an empty value or a missing key
// returns the fallback.
int SettingsStore::readInt(const QString& section, const QString& item, int fallback) const
{
    bool ok = false;
    const int v = settings_->value(key(section, item)).toString().toInt(&ok);
    return ok ? v : fallback;
}

void SettingsStore::writeText(const QString& section, const QString& item, const QString& value)
{
    settings_->setValue(key(section, item), value);
}

// Only a missing key gives the fallback; a key present with an empty value reads as the empty
// string.
QString SettingsStore::readText(
    const QString& section, const QString& item, const QString& fallback) const
{
    const QVariant v = settings_->value(key(section, item));
    return v.isValid() ? v.toString() : fallback;
}

// Stored as "item/Count" followed by "item/Item0" to "item/ItemN-1". For example, {"a","b"} writes
// Count=2, Item0=a and Item1=b.
void SettingsStore::writeStrings(
    const QString& section, const QString& item, const QStringList& values)
{
    const QString base = key(section, item);
    // remove() also drops every sub-key of base, so a shorter list leaves no old Item2 for a
    // reader to find.
    settings_->remove(base); // no stale items past the new count
    settings_->setValue(base + QStringLiteral("/Count"), values.size());
    for (int i = 0; i < values.size(); ++i)
        settings_->setValue(base + QStringLiteral("/Item%1").arg(i), values[i]);
}

QStringList SettingsStore::readStrings(const QString& section, const QString& item) const
{
    const QString base = key(section, item);
    bool ok = false;
    // A missing or non-numeric Count gives an empty list, and so does a negative one, because the
    // loop never runs.
    const int count = settings_->value(base + QStringLiteral("/Count")).toString().toInt(&ok);
    QStringList values;
    for (int i = 0; ok && i < count; ++i) {
        const QVariant v = settings_->value(base + QStringLiteral("/Item%1").arg(i));
        if (!v.isValid())
            break; // a damaged list keeps the items it has
        values << v.toString();
    }
    return values;
}

void SettingsStore::writeFont(const QString& section, const QString& item, const FontSpec& font)
{
    const QString base = key(section, item) + u'/';
    settings_->setValue(base + QStringLiteral("Name"), font.name);
    settings_->setValue(base + QStringLiteral("Size"), font.size);
    // QColor::name() writes "#rrggbb", so any alpha is not kept.
    settings_->setValue(base + QStringLiteral("Color"), font.color.name());
    settings_->setValue(base + QStringLiteral("Bold"), font.bold);
    settings_->setValue(base + QStringLiteral("Italic"), font.italic);
    settings_->setValue(base + QStringLiteral("Underline"), font.underline);
    settings_->setValue(base + QStringLiteral("StrikeOut"), font.strikeOut);
}

// Name and Size decide whether a font was stored at all. An empty name, a size that does not
// parse, or one outside the range from 0 (exclusive) to 1000 gives nullopt, so the caller keeps
// its own font. The other fields are only defaulted.
std::optional<FontSpec> SettingsStore::readFont(const QString& section, const QString& item) const
{
    const QString name = readText(section, item + QStringLiteral("/Name"), {});
    bool ok = false;
    const double size
        = settings_->value(key(section, item) + QStringLiteral("/Size")).toString().toDouble(&ok);
    if (name.isEmpty() || !ok || size <= 0 || size > 1000)
        return std::nullopt;
    FontSpec font;
    font.name = name;
    font.size = size;
    // A missing or unreadable colour falls back to black instead of rejecting the whole font.
    const QColor color = QColor::fromString(readText(section, item + QStringLiteral("/Color"), {}));
    font.color = color.isValid() ? color : QColor(Qt::black);
    font.bold = readBool(section, item + QStringLiteral("/Bold"), false);
    font.italic = readBool(section, item + QStringLiteral("/Italic"), false);
    font.underline = readBool(section, item + QStringLiteral("/Underline"), false);
    font.strikeOut = readBool(section, item + QStringLiteral("/StrikeOut"), false);
    return font;
}

// Each role goes under "<role>.Font", so a role named Heading is stored as
// "section/Heading.Font/Name", "section/Heading.Font/Size" and so on.
void SettingsStore::writeFontRoles(const QString& section, const FontRoles& roles)
{
    for (const FontRole& role : roles.roles())
        writeFont(section, role.name + QStringLiteral(".Font"), role.font);
}

// Only roles whose stored font passes readFont's checks are changed; any other role keeps the font
// it already has.
void SettingsStore::readFontRoles(const QString& section, FontRoles& roles) const
{
    for (const FontRole& role : roles.roles())
        if (const auto font = readFont(section, role.name + QStringLiteral(".Font")))
            roles.setFont(role.name, *font);
}

void SettingsStore::writePlacement(const QString& section, const WindowPlacement& placement)
{
    // key() with a trailing slash makes base "section/Placement/", so the sub-keys come out as
    // "section/Placement/Left" and so on, as readPlacement reads them.
    const QString base = key(section, QStringLiteral("Placement/"));
    const QRect& r = placement.normalGeometry;
    settings_->setValue(base + QStringLiteral("Left"), r.x());
    settings_->setValue(base + QStringLiteral("Top"), r.y());
    settings_->setValue(base + QStringLiteral("Width"), r.width());
    settings_->setValue(base + QStringLiteral("Height"), r.height());
    settings_->setValue(base + QStringLiteral("State"),
        placement.maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
}

// Width and height must both be positive for a placement to count; otherwise there is none, and
// the window keeps its own size. A missing Left or Top reads as 0. Only the exact text "Maximized"
// sets maximized.
std::optional<WindowPlacement> SettingsStore::readPlacement(const QString& section) const
{
    const QString item = QStringLiteral("Placement/");
    const int w = readInt(section, item + QStringLiteral("Width"), -1);
    const int h = readInt(section, item + QStringLiteral("Height"), -1);
    if (w <= 0 || h <= 0)
        return std::nullopt;
    WindowPlacement p;
    p.normalGeometry = QRect(readInt(section, item + QStringLiteral("Left"), 0),
        readInt(section, item + QStringLiteral("Top"), 0), w, h);
    p.maximized = readText(section, item + QStringLiteral("State"), {}) == u"Maximized";
    return p;
}

// status() reports any error QSettings holds, including one from reading the file when it was
// opened, so false can also mean the file did not load.
bool SettingsStore::sync()
{
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}
