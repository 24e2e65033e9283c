/*
 * Maps one-character IRA type codes to display names by a case-insensitive linear scan of a fixed
 * table of 21 entries.
 */
#include "IraTypeName.h"

#include <array>

namespace {

struct IraType {
    const char* code;
    const char* name;
};

constexpr std::array<IraType, 21> iraTypes = {{
    {"0", "Not An IRA"},
    {"1", "Traditional"},
    {"2", "Traditional Jumbo"},
    {"3", "Traditional Rollover"},
    {"4", "Roth"},
    {"5", "Roth Conversion"},
    {"6", "Education"},
    {"7", "SEP"},
    {"8", "SARSEP"},
    {"9", "Simple"},
    {"A", "Other"},
    {"B", "TSA - 403(b)"},
    {"C", "401k Profit Sharing EE"},
    {"D", "401k Profit Sharing ER"},
    {"E", "401k Profit Sharing ER Forfeiture"},
    {"F", "Profit Sharing"},
    {"G", "Defined Contribution"},
    {"H", "Defined Benefit"},
    {"I", "Severence Benefit"},
    {"J", "Individual"},
    {"K", "Joint"},
}};

} // namespace

QString iraTypeName(const QString& code)
{
    if (code.isEmpty())
        return {};
    for (const IraType& type : iraTypes) {
        // The whole string is compared, so " 1" or "1a" matches no entry and the result is
        // "error".
        if (code.compare(QLatin1String(type.code), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(type.name);
    }
    return QStringLiteral("error");
}
