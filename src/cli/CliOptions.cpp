/*
 * Reads typed values from the parsed command line. An option that is absent gives the caller's
 * fallback, and a malformed or out-of-range value throws a CliError that quotes the text and names
 * the option.
 */
#include "cli/CliOptions.h"

#include <QRegularExpression>

QDate parseIsoDate(const QString& text)
{
    // The pattern fixes the 4-2-2 digit shape and fromString then checks the calendar, so
    // "2024-2-3" and "2023-02-30" both give an invalid date.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(text).hasMatch())
        return {};
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

CliOptions::CliOptions(const QCommandLineParser& parser, QDate today, Orientation orientation)
    : parser_(parser)
    , today_(today)
    , orientation_(orientation)
{
}

int CliOptions::integer(const QString& name, int fallback, int min, int max) const
{
    // An absent option returns fallback without the min/max check.
    if (!parser_.isSet(name))
        return fallback;
    const QString text = parser_.value(name);
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < min || v > max)
        throw CliError(QStringLiteral("bad value \"%1\" for --%2: a whole number from %3 to %4 "
                                      "is expected")
                           .arg(text, name)
                           .arg(min)
                           .arg(max));
    return v;
}

QDate CliOptions::date(const QString& name, QDate fallback) const
{
    if (!parser_.isSet(name))
        return fallback;
    const QString text = parser_.value(name);
    const QDate d = parseIsoDate(text);
    if (!d.isValid())
        throw CliError(QStringLiteral("bad value \"%1\" for --%2: a date YYYY-MM-DD is expected")
                           .arg(text, name));
    return d;
}
