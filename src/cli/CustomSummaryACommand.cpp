/*
 * Defines the custom-summary-a command, which prints one landscape summary for each primary client
 * named in --clients, in the order given. Client IDs are parsed and checked against LClient before
 * the run is built, and the print lambda keeps its own copy of the option list.
 */
#include "cli/ReportArguments.h"
#include "cli/ReportCommand.h"
#include "data/ClientDatabase.h"
#include "output/ReportContext.h"
#include "reports/custom-summary-a/CustomSummaryAReport.h"

namespace {

// "ID;ID;..." in the order given; primary clients only.
QList<ClientKey> parsePrimaryClients(const CliOptions& args, ClientDatabase& db)
{
    // A missing flag is a usage error with exit 2, while IDs that are absent from the database or
    // an empty list are run failures with exit 1.
    if (!args.isSet(QStringLiteral("clients")))
        throw CliError(customsummarya::NoClient + QStringLiteral(" (--clients ID;ID)"));
    QList<ClientKey> keys;
    QStringList missing;
    for (const QString& part : clientListItems(args.value(QStringLiteral("clients")))) {
        const QString text = part.trimmed();
        if (text.isEmpty())
            continue;
        const std::optional<ClientKey> key = parseClientKey(text);
        // parseClientKey would accept "12/3", so the slash check is what restricts the list to
        // primary clients.
        if (!key || text.contains(u'/'))
            throw CliError(QStringLiteral("bad value \"%1\" for --clients: client IDs separated "
                                          "by ';' are expected")
                               .arg(text));
        // Missing IDs are collected instead of thrown at once, so one error names all of them:
        // "--clients 5;9" with neither present gives "no primary client 5, 9 in LClient".
        if (!clientExists(db, *key))
            missing << text;
        // Duplicates are kept, so a client named twice is printed twice.
        keys << *key;
    }
    if (!missing.isEmpty())
        throw CliError(QStringLiteral("no primary client %1 in LClient")
                           .arg(missing.join(QStringLiteral(", "))),
            CliError::Failure);
    // This is reached when every item is blank after trimming, for example "--clients ' ; '".
    if (keys.isEmpty())
        throw CliError(customsummarya::NoClient, CliError::Failure);
    return keys;
}

} // namespace

ReportCommand customSummaryACommand()
{
    ReportCommand c;
    c.name = QStringLiteral("custom-summary-a");
    c.description = QStringLiteral("one landscape summary per client: details, dependents, "
                                   "funds and variable annuities");
    c.title = customsummarya::Caption;
    c.orientation = Orientation::Landscape;
    c.options = {
        {QStringLiteral("clients"),
            QStringLiteral("The primary clients, by ID, separated by ';', printed in that order "
                           "(required)."),
            QStringLiteral("ID;ID")},
    };
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        CustomSummaryAOptions o;
        o.clients = parsePrimaryClients(args, *ctx.database);
        ReportRun run;
        run.print = [&ctx, o](ReportCanvas& canvas) { printCustomSummaryA(canvas, ctx, o); };
        return run;
    };
    return c;
}
