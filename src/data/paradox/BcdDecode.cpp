#include "BcdDecode.h"

#include <charconv>

namespace paradox {

bool bcdIsNull(const unsigned char* p)
{
    // A negative value stores complemented digits, so "negative" with every
    // nibble zero is no number: Paradox writes it (or all zero) for an empty field.
    if (p[0] & 0x80)
        return false;
    for (int i = 1; i < kBcdBytes; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

int bcdToText(const unsigned char* p, int decimals, char* out)
{
    if (decimals < 0 || decimals > kBcdDigits)
        decimals = 0;
    const bool negative = (p[0] & 0x80) == 0;
    const unsigned flip = negative ? 0x0F : 0x00;
    char digits[kBcdDigits];
    bool valid = true;
    for (int i = 0; i < kBcdDigits; ++i) {
        const unsigned char byte = p[1 + i / 2];
        const unsigned nibble = ((i % 2) == 0 ? byte >> 4 : byte & 0x0F) ^ flip;
        // Paradox leaves stray nibbles after the digits it converted from a
        // binary float; the first one that is no digit ends the number.
        valid = valid && nibble <= 9;
        digits[i] = valid ? char('0' + nibble) : '0';
    }
    int intStart = 0;
    const int intEnd = kBcdDigits - decimals;
    while (intStart < intEnd && digits[intStart] == '0')
        ++intStart;
    int len = 0;
    if (negative)
        out[len++] = '-';
    if (intStart == intEnd)
        out[len++] = '0';
    for (int i = intStart; i < intEnd; ++i)
        out[len++] = digits[i];
    if (decimals > 0) {
        out[len++] = '.';
        for (int i = intEnd; i < kBcdDigits; ++i)
            out[len++] = digits[i];
    }
    return len;
}

QString bcdToString(const unsigned char* p, int decimals)
{
    char buf[kBcdTextMax];
    const int len = bcdToText(p, decimals, buf);
    return QString::fromLatin1(buf, len);
}

double bcdToDouble(const unsigned char* p, int decimals)
{
    char buf[kBcdTextMax];
    const int len = bcdToText(p, decimals, buf);
    double value = 0; // from_chars: independent of the C locale
    std::from_chars(buf, buf + len, value);
    return value;
}

} // namespace paradox
