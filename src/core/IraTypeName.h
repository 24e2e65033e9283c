#pragma once

#include <QString>

// Name of an IRA type code ("0".."9", "A".."K", any case): "" for an empty
// code, "error" for a code not in the table.
QString iraTypeName(const QString& code);
