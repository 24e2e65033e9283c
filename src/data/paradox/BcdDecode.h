#pragma once

// Paradox BCD fields: 17 bytes, a sign/precision byte then 32 digit nibbles,
// the last `decimals` of them after the decimal point. Negative values store
// every nibble complemented.

#include <QString>

namespace paradox {

constexpr int kBcdBytes = 17;
constexpr int kBcdDigits = 32;
constexpr int kBcdTextMax = kBcdDigits + 4; // sign, digits, point, leading zero

bool bcdIsNull(const unsigned char* p);
// Writes the value as plain decimal text ("-12.5000") into out (at least
// kBcdTextMax bytes, not NUL-terminated); returns its length.
int bcdToText(const unsigned char* p, int decimals, char* out);
QString bcdToString(const unsigned char* p, int decimals);
double bcdToDouble(const unsigned char* p, int decimals);

} // namespace paradox
