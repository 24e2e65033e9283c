#pragma once

// Text of one stored value for the dump command, and CSV quoting.

#include "data/paradox/ParadoxTable.h"

namespace dbtool {

// Dates YYYY-MM-DD, times HH:MM:SS, timestamps "YYYY-MM-DD HH:MM:SS",
// logicals true/false, numbers in their shortest exact form, BCD with all
// its digits, memos as text, bytes as hex, blobs as their length; empty
// fields as "".
QString cellText(const paradox::Table& table, int field);

QString csvQuote(const QString& text);

// "Alpha(40)", "BCD(4)", "Long" ...
QString typeLabel(const paradox::FieldInfo& field);

} // namespace dbtool
