/*
 * Builds the tax-qualification command, fixed to landscape. Its `prepare` step reads a required
 * client list from the database opened before it, checks every named client against `LClient`, and
 * turns the three `--no-` flags into product switches. It returns a run that prints the report for
 * those clients.
 */
#include "cli/ReportArguments.h"
#include "cli/ReportCommand.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/ReportContext.h"
#include "reports/tax-qualification/TaxQualificationReport.h"

#include <QSet>

namespace {

// Every client as the window's list shows them: by SearchName.
QList<ClientKey> allClients(ClientDatabase& db)
{
    // `ClientID` and `DependentID` follow `SearchName` to break ties, so clients sharing a search
    // name keep a fixed order.
    Query q(db,
        QStringLiteral("SELECT ClientID, DependentID FROM LClient "
                       "ORDER BY SearchName, ClientID, DependentID"));
    q.exec();
    QList<ClientKey> keys;
    while (q.next())
        keys.append({int(q.integer(0)), int(q.integer(1))});
    return keys;
}

// "all", or ID[/DEP] items separated by commas, printed in the order given.
QList<ClientKey> parseClients(const CliOptions& args, ClientDatabase& db)
{
    // Unlike most options, this one is required, and its absence is refused before any query.
    if (!args.isSet(QStringLiteral("clients")))
        throw CliError(QStringLiteral("tax-qualification needs --clients all|ID[/DEP],..."));
    const QString text = args.value(QStringLiteral("clients")).trimmed();
    const QList<ClientKey> all = allClients(db);
    // "all" in any letter case selects every client in search-name order.
    if (text.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0)
        return all;
    // Holds the pairs already read from the table, so each given key is checked without another
    // query.
    QSet<QPair<int, int>> known;
    for (const ClientKey& k : all)
        known.insert({k.ClientID, k.DependentID});
    QList<ClientKey> keys;
    QStringList unknown;
    for (const QString& part : clientListItems(text)) {
        const std::optional<ClientKey> key = parseClientKey(part.trimmed());
        // A malformed item fails at once. Unknown but well-formed ones are collected, so one
        // message names all of them.
        if (!key)
            throw CliError(QStringLiteral("bad value \"%1\" for --clients: all, or ID or ID/DEP "
                                          "items separated by commas are expected")
                               .arg(part.trimmed()));
        if (!known.contains({key->ClientID, key->DependentID}))
            unknown << part.trimmed();
        // Keys keep the order given, and a key given twice stays twice.
        keys.append(*key);
    }
    if (!unknown.isEmpty())
        throw CliError(
            QStringLiteral("no client %1 in LClient").arg(unknown.join(u',')), CliError::Failure);
    // Reached when the text is empty or yields no items.
    if (keys.isEmpty())
        throw CliError(QStringLiteral("--clients names no client"));
    return keys;
}

} // namespace

ReportCommand taxQualificationCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("tax-qualification");
    c.description = QStringLiteral("qualified and non-qualified holdings of the chosen clients");
    c.title = taxqualification::Title;
    c.orientation = Orientation::Landscape;
    c.options = {
        {QStringLiteral("clients"),
            QStringLiteral("all, or the clients as ID or ID/DEP separated by commas (required)."),
            QStringLiteral("LIST")},
        {QStringLiteral("include"),
            QStringLiteral("Include Tag: only clients carrying every one of these tags."),
            QStringLiteral("TAGS")},
        {QStringLiteral("exclude"),
            QStringLiteral("Exclude Tag: leaves out clients carrying every one of these tags."),
            QStringLiteral("TAGS")},
        {QStringLiteral("no-stocks"), QStringLiteral("Leaves out mutual funds and stocks.")},
        {QStringLiteral("no-vann"), QStringLiteral("Leaves out variable annuities.")},
        {QStringLiteral("no-annuities"), QStringLiteral("Leaves out fixed annuities.")},
    };
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        TaxQualificationOptions o;
        // `ctx.database` is set, because `runReport` opens the database before calling `prepare`.
        o.clients = parseClients(args, *ctx.database);
        o.includeTags = args.value(QStringLiteral("include"));
        o.excludeTags = args.value(QStringLiteral("exclude"));
        // Each product family is included unless its `--no-` flag is set.
        o.chkStocks = !args.isSet(QStringLiteral("no-stocks"));
        o.chkVann = !args.isSet(QStringLiteral("no-vann"));
        o.chkAnnuities = !args.isSet(QStringLiteral("no-annuities"));
        ReportRun run;
        run.print = [&ctx, o](ReportCanvas& canvas) { printTaxQualification(canvas, ctx, o); };
        return run;
    };
    return c;
}
