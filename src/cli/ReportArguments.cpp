/*
 * Parses and checks the flag values that several client report commands share: client keys,
 * --clients lists and MM/DD/YYYY period dates, plus an existence check of a person in LClient.
 */
#include "cli/ReportArguments.h"

#include "cli/CliOptions.h"
#include "compliance/ComplianceFrame.h" // parseBlotterDate: MM/DD/YYYY
#include "data/ClientDatabase.h"
#include "data/Query.h"

#include <QRegularExpression>

std::optional<ClientKey> parseClientKey(const QString& text)
{
    // The digit limits keep toInt inside int, since nine digits stay below 2^31; "42" gives {42,
    // 0}, "42/7" gives {42, 7}, and "42/" or " 42" give nullopt.
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,9})(?:/(\\d{1,5}))?$"));
    const auto m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return ClientKey {m.captured(1).toInt(), m.captured(2).isEmpty() ? 0 : m.captured(2).toInt()};
}

QStringList clientListItems(const QString& text)
{
    static const QRegularExpression separator(QStringLiteral("[;,]"));
    // "1;2,,3" gives "1", "2", "3"; blank items such as " " are kept and left for the caller to
    // skip.
    return text.split(separator, Qt::SkipEmptyParts);
}

bool clientExists(ClientDatabase& db, const ClientKey& key)
{
    Query q(db, QStringLiteral("SELECT 1 FROM LClient WHERE ClientID = :P1 AND DependentID = :P2"));
    q.bind(QStringLiteral("P1"), key.ClientID);
    q.bind(QStringLiteral("P2"), key.DependentID);
    // The existence test is whether the query yields any row; errors from the query are not caught
    // here.
    q.exec();
    return q.next();
}

QDate periodDate(const CliOptions& args, const QString& name)
{
    // The default follows the run's today, which is --today when given, not the system clock.
    if (!args.isSet(name))
        return args.today();
    const QDate date = parseBlotterDate(args.value(name));
    if (!date.isValid())
        throw CliError(QStringLiteral("bad value \"%1\" for --%2: a date MM/DD/YYYY is expected")
                           .arg(args.value(name), name));
    return date;
}
