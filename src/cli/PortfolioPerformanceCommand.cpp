/*
 * Defines the portfolio-performance command, which reports allocation and return by class for the
 * named people over a period. Prepare first reads and orders the dates, then the percent-change
 * mode, then the client list checked against LClient, so a usage error in the flags is found
 * before the database is queried for clients. The warning list is cleared for the report to fill,
 * and the print lambda keeps a copy of the options along with a reference to the context.
 */
#include "cli/ReportArguments.h"
#include "cli/ReportCommand.h"
#include "data/ClientDatabase.h"
#include "output/ReportContext.h"
#include "reports/portfolio-performance/PortfolioPerformanceReport.h"

namespace {

// "ID/DEP;ID/DEP;..." in the order given; DEP defaults to 0.
QList<ClientKey> parseClients(const CliOptions& args, ClientDatabase& db)
{
    if (!args.isSet(QStringLiteral("clients")))
        throw CliError(
            portfolioperformance::NoClient + QStringLiteral(" (--clients ID/DEP;ID/DEP)"));
    QList<ClientKey> keys;
    QStringList missing;
    for (const QString& part : clientListItems(args.value(QStringLiteral("clients")))) {
        const QString text = part.trimmed();
        if (text.isEmpty())
            continue;
        // Each item may name a dependent: "12;12/3" selects client 12 with dependent 0, then
        // client 12 with dependent 3.
        const std::optional<ClientKey> key = parseClientKey(text);
        if (!key)
            throw CliError(QStringLiteral("bad value \"%1\" for --clients: ID or ID/DEP, "
                                          "separated by ';', is expected")
                               .arg(text));
        // Missing people are reported in their full form, so a missing "12" is shown as "12/0",
        // and all missing people are named in one message.
        if (!clientExists(db, *key))
            missing << QStringLiteral("%1/%2").arg(key->ClientID).arg(key->DependentID);
        keys << *key;
    }
    // Unknown people are a run failure with exit 1, while malformed text is a usage error with
    // exit 2.
    if (!missing.isEmpty())
        throw CliError(
            QStringLiteral("no client %1 in LClient").arg(missing.join(QStringLiteral(", "))),
            CliError::Failure);
    // An empty list can still come from a flag whose items are all blank, such as "--clients ' '".
    if (keys.isEmpty())
        throw CliError(portfolioperformance::NoClient, CliError::Failure);
    return keys;
}

PercentChange parsePercentChange(const CliOptions& args)
{
    const QString text = args.value(QStringLiteral("percent-change")).toLower();
    // Both an absent and an empty value mean auto, and matching ignores case.
    if (text.isEmpty() || text == QLatin1String("auto"))
        return PercentChange::AutoSelect;
    if (text == QLatin1String("history"))
        return PercentChange::BalanceHistory;
    throw CliError(QStringLiteral("bad value \"%1\" for --percent-change: auto or history is "
                                  "expected")
                       .arg(args.value(QStringLiteral("percent-change"))));
}

} // namespace

ReportCommand portfolioPerformanceCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("portfolio-performance");
    c.description
        = QStringLiteral("allocation and return of each person's funds over a period, by class");
    c.title = portfolioperformance::Caption;
    c.orientation = Orientation::Landscape;
    c.options = {
        {QStringLiteral("clients"),
            QStringLiteral("The people, ID or ID/DEP, separated by ';' (required)."),
            QStringLiteral("ID/DEP;ID/DEP")},
        {QStringLiteral("from"), QStringLiteral("First day of the period (default: today)."),
            QStringLiteral("MM/DD/YYYY")},
        {QStringLiteral("to"), QStringLiteral("Last day of the period (default: today)."),
            QStringLiteral("MM/DD/YYYY")},
        {QStringLiteral("percent-change"),
            QStringLiteral("auto (daily prices where a fund has them, the default) or history "
                           "(balance history only)."),
            QStringLiteral("auto|history")},
    };
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        PortfolioPerformanceOptions o;
        // Both dates default to the run's today, so a run with neither flag covers the single day
        // today; equal dates are allowed.
        o.dateStart = periodDate(args, QStringLiteral("from"));
        o.dateEnd = periodDate(args, QStringLiteral("to"));
        // Only an end strictly before the start is rejected, and it is a usage error.
        if (o.dateEnd < o.dateStart)
            throw CliError(portfolioperformance::ReversedPeriod);
        o.percentChange = parsePercentChange(args);
        o.clients = parseClients(args, *ctx.database);
        // The list is emptied so that warnings from any earlier use of the context do not carry
        // over into this run.
        if (ctx.WarningList)
            ctx.WarningList->clear();
        ReportRun run;
        run.print = [&ctx, o](ReportCanvas& canvas) { printPortfolioPerformance(canvas, ctx, o); };
        return run;
    };
    return c;
}
