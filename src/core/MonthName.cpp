/*
 * Returns the English month name for a month numbered from 1, guarding the table against any value
 * outside 1 to 12.
 */
#include "MonthName.h"

#include <array>

QString monthName(int month)
{
    static const std::array<const char*, 12> names = {"January", "February", "March", "April",
        "May", "June", "July", "August", "September", "October", "November", "December"};
    if (month < 1 || month > 12)
        return QStringLiteral("Error");
    return QString::fromLatin1(names[month - 1]);
}
