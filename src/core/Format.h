#pragma once

#include <QDate>
#include <QString>
#include <stdexcept>

// Number and date patterns of the printed reports.
//
// Number patterns: "0" a digit always printed, "#" a digit printed only when
// significant, "," anywhere in the integer part groups thousands, "." marks the
// decimals, text in double or single quotes is copied, any other character is
// copied as it stands. Up to three sections separated by ";": positive,
// negative (printed without a sign), zero. With one section a negative value
// gets a leading minus sign before everything else. The value is rounded half
// away from zero at the pattern's decimals, on its shortest decimal form (so
// 1.005 rounds to 1.01 as the user reads it). A value that rounds to zero is
// zero: it never gets a minus sign or the negative section.
//
// Date patterns: yyyy, yy, mmmm (English month name), mmm, mm, m, dddd, ddd,
// dd, d; "ddddd" is the user's short date form; quoted text is copied, "/" is
// the date separator, other characters are copied.
//
// A pattern we cannot read throws FormatError naming the pattern. Values that
// are not finite print as "NaN", "INF" or "-INF" instead of a number.

class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

QString formatNumber(const QString& pattern, double value);
QString formatDate(const QString& pattern, const QDate& date);

// The user's short date form (the system locale's), e.g. for "ddddd".
QString shortDate(const QDate& date);
