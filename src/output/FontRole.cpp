/*
 * Builds the fixed default font lists of the client-report and compliance windows and looks roles
 * up by name. Each FontRoles holds two lists, defaults and current, that start equal. setFont
 * changes only a current font and never an entry, so an index found in one list is valid in the
 * other. Unknown names throw std::out_of_range.
 */
#include "output/FontRole.h"

#include <stdexcept>

namespace {

// Underline and strike-out keep FontSpec's false defaults, and the colour is black unless one is
// given.
FontSpec spec(
    const char* face, double size, bool bold = false, bool italic = false, QColor color = Qt::black)
{
    FontSpec f;
    f.name = QString::fromLatin1(face);
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    f.color = color;
    return f;
}

const QColor navy(0, 0, 128);

} // namespace

FontRoles::FontRoles(QList<FontRole> defaults)
    : defaults_(std::move(defaults))
    , roles_(defaults_)
{
}

FontRoles FontRoles::clientReport(FontRoleVariant variant)
{
    // Only the Variable Life Update variant colours the broker and agent blocks navy; subTotals
    // below is bold only for Year to Date.
    const QColor blockColor = variant == FontRoleVariant::VariableLifeUpdate ? navy : Qt::black;
    // This order is the order roles() returns and the order indexOf searches.
    return FontRoles({
        {RoleName::ReportTitle, spec("Arial", 14, true, true)},
        {RoleName::clientInformation, spec("Arial", 10, true)},
        {RoleName::brokerInformation, spec("Arial", 9, true, false, blockColor)},
        {RoleName::AgentInformation, spec("Arial", 9, true, false, blockColor)},
        {RoleName::BodyHeader, spec("Arial", 10, true)},
        {RoleName::Body, spec("Arial", 10)},
        {RoleName::Totals, spec("Arial", 10, true)},
        {RoleName::subTotals, spec("MS Sans Serif", 8, variant == FontRoleVariant::YearToDate)},
    });
}

FontRoles FontRoles::compliance()
{
    return FontRoles({
        {RoleName::reportheader, spec("Arial", 14, false, true, navy)},
        {RoleName::brokerinfo, spec("Times New Roman", 10, true, true)},
        {RoleName::agentinfo, spec("Times New Roman", 10, true, true)},
        {RoleName::bodyheader, spec("Arial", 10, true, false, QColor(0, 128, 128))},
        {RoleName::reportbody, spec("Arial", 8)},
        {RoleName::productHeader, spec("MS Sans Serif", 10, true, false, QColor(255, 0, 0))},
    });
}

int FontRoles::indexOf(const QString& name) const
{
    // A linear search by exact, case-sensitive name.
    for (int i = 0; i < roles_.size(); ++i)
        if (roles_[i].name == name)
            return i;
    return -1;
}

bool FontRoles::contains(const QString& name) const
{
    return indexOf(name) >= 0;
}

const FontSpec& FontRoles::font(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw std::out_of_range("No font role " + name.toStdString());
    return roles_[i].font;
}

const FontSpec& FontRoles::defaultFont(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw std::out_of_range("No font role " + name.toStdString());
    // The index found in roles_ is used for defaults_; both lists keep the same order because only
    // fonts change, never entries.
    return defaults_[i].font;
}

void FontRoles::setFont(const QString& name, const FontSpec& font)
{
    const int i = indexOf(name);
    if (i < 0)
        throw std::out_of_range("No font role " + name.toStdString());
    // Only the current list changes; resetToDefaults copies defaults_ back over it.
    roles_[i].font = font;
}

QString FontRoles::complianceListRole(int index)
{
    static const QString roles[] = {RoleName::reportheader, RoleName::brokerinfo,
        RoleName::agentinfo, RoleName::bodyheader, RoleName::reportbody, RoleName::productHeader};
    // Any index outside 0 to 5, negatives included, yields an empty string.
    return index >= 0 && index < 6 ? roles[index] : QString();
}

QString FontRoles::complianceListCaption(int index)
{
    static const char* const captions[] = {"Report Header", "Broker Info", "Agent Info",
        "Column Header", "Report Body", "Product Header"};
    // The captions run parallel to complianceListRole: index 3, "Column Header", labels the
    // bodyheader role.
    return index >= 0 && index < 6 ? QString::fromLatin1(captions[index]) : QString();
}

QString FontRoles::complianceCodeRole(int code)
{
    // The code order differs from the list order: code 2 is bodyheader and code 4 is agentinfo,
    // while list index 2 is agentinfo and index 3 is bodyheader.
    static const QString roles[] = {RoleName::reportheader, RoleName::brokerinfo,
        RoleName::bodyheader, RoleName::reportbody, RoleName::agentinfo, RoleName::productHeader};
    return code >= 0 && code < 6 ? roles[code] : QString();
}
