/*
 * Builds the asset-allocation and combined-asset-allocation commands. Each prepare lambda reads
 * the --client key and the kind flags, confirms the client exists, resolves --dependents for the
 * combined form, then loads the window's stored graph strings into the options and its fonts into
 * the context. bind wraps the finished options in a ReportRun whose print calls
 * printAssetAllocation, so every argument error is thrown as CliError before anything prints.
 */
#include "cli/ReportArguments.h"
#include "cli/ReportCommand.h"
#include "data/ClientDatabase.h"
#include "output/ReportContext.h"
#include "output/SettingsStore.h"
#include "reports/asset-allocation/AssetAllocationReport.h"

namespace {

// Accepts "ID" always and "ID/DEP" only when dependentAllowed; an unreadable key or a ClientID
// below 1 is refused, naming the expected form. For example, "12/3" passes for asset-allocation
// but fails for the combined command because it contains '/'.
ClientKey parseClient(const CliOptions& args, const QString& command, bool dependentAllowed)
{
    const QString form = dependentAllowed ? QStringLiteral("ID or ID/DEP") : QStringLiteral("ID");
    if (!args.isSet(QStringLiteral("client")))
        throw CliError(QStringLiteral("%1 needs --client %2").arg(command, form));
    const QString text = args.value(QStringLiteral("client"));
    const std::optional<ClientKey> key = parseClientKey(text);
    if (!key || key->ClientID < 1 || (!dependentAllowed && text.contains(u'/')))
        throw CliError(
            QStringLiteral("bad value \"%1\" for --client: %2 is expected").arg(text, form));
    return *key;
}

// "all", "none" (the default) or DependentIDs of the client's own dependents.
QList<int> parseDependents(const CliOptions& args, ReportContext& ctx, int clientId)
{
    const QString text = args.value(QStringLiteral("dependents")).trimmed();
    // held is both the answer to "all" and the set each listed ID is checked against.
    const QList<int> held = dependentsInGridOrder(*ctx.database, clientId);
    if (text.isEmpty() || text.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0)
        return {};
    if (text.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0)
        return held;
    QList<int> chosen;
    QStringList unknown;
    // Every bad part is collected before throwing, so the error names them all: with dependents
    // {3, 5}, "3, x, 9" fails listing "x, 9".
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok && held.contains(id))
            chosen << id;
        else
            unknown << part.trimmed();
    }
    if (!unknown.isEmpty())
        throw CliError(QStringLiteral("client %1 has no dependent %2")
                           .arg(clientId)
                           .arg(unknown.join(QStringLiteral(", "))));
    return chosen;
}

// Thrown as CliError::Failure, unlike the one-argument errors above, for a well-formed key that
// names no client in the database.
void checkClient(ReportContext& ctx, const ClientKey& client)
{
    if (!clientExists(*ctx.database, client))
        throw CliError(
            QStringLiteral("there is no client %1/%2").arg(client.ClientID).arg(client.DependentID),
            CliError::Failure);
}

// The graph options and fonts the user keeps for the window.
void readUserSettings(const QString& window, AssetAllocationOptions& o, ReportContext& ctx)
{
    const SettingsStore store;
    const QString section = storeSection(window).section;
    // An empty stored list falls back to defaultGraphOptionStrings, so o.graph is always filled
    // from some list of strings.
    QStringList lines = store.readStrings(section, QStringLiteral("strChart.Strings"));
    if (lines.isEmpty())
        lines = defaultGraphOptionStrings();
    stringsToGraphOptions(lines, o.graph);
    // Fonts are read into ctx.fonts, so they reach the print through the context rather than
    // through o.
    store.readFontRoles(section, ctx.fonts);
}

// Both commands add these six flags; each switches a part off, so by default readKinds leaves
// every kind and the chart on.
QList<QCommandLineOption> kindFlags()
{
    const auto flag = [](const char* name, const char* help) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help));
    };
    return {
        flag("no-stocks", "Leaves out mutual funds."),
        flag("no-vann", "Leaves out variable annuities."),
        flag("no-fann", "Leaves out fixed annuities."),
        flag("no-vlife", "Leaves out variable life."),
        flag("no-oassets", "Leaves out other assets."),
        flag("no-graph", "Leaves out the class chart."),
    };
}

void readKinds(const CliOptions& args, AssetAllocationOptions& o)
{
    o.stocks = !args.isSet(QStringLiteral("no-stocks"));
    o.vann = !args.isSet(QStringLiteral("no-vann"));
    o.fann = !args.isSet(QStringLiteral("no-fann"));
    o.vlife = !args.isSet(QStringLiteral("no-vlife"));
    o.oassets = !args.isSet(QStringLiteral("no-oassets"));
    o.showGraph = !args.isSet(QStringLiteral("no-graph"));
}

// ctx is captured by reference and o by copy, so the ReportContext must outlive the returned run,
// while later changes to the caller's options do not reach it.
ReportRun bind(ReportContext& ctx, const AssetAllocationOptions& o)
{
    ReportRun run;
    run.print = [&ctx, o](ReportCanvas& canvas) { printAssetAllocation(canvas, ctx, o); };
    return run;
}

} // namespace

ReportCommand assetAllocationCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("asset-allocation");
    c.description
        = QStringLiteral("one person's holdings by investment class, with shares of the total");
    c.title = assetallocation::Title;
    c.options = {{QStringLiteral("client"), QStringLiteral("The client, ID or ID/DEP (required)."),
        QStringLiteral("ID[/DEP]")}};
    c.options << kindFlags();
    // The key is parsed before any database access, and checkClient runs before the settings store
    // is read, so a missing client fails without reading settings.
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        AssetAllocationOptions o;
        o.client = parseClient(args, QStringLiteral("asset-allocation"), true);
        readKinds(args, o);
        checkClient(ctx, o.client);
        readUserSettings(QStringLiteral("Asset Allocation"), o, ctx);
        return bind(ctx, o);
    };
    return c;
}

ReportCommand combinedAssetAllocationCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("combined-asset-allocation");
    c.description
        = QStringLiteral("a client's and chosen dependents' active holdings against one total");
    c.title = assetallocation::CombinedTitle;
    c.options = {{QStringLiteral("client"), QStringLiteral("The primary client's ID (required)."),
                     QStringLiteral("ID")},
        {QStringLiteral("dependents"),
            QStringLiteral("all, none (default) or DependentIDs, comma-separated."),
            QStringLiteral("IDS")}};
    c.options << kindFlags();
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        AssetAllocationOptions o;
        o.combined = true;
        o.client = parseClient(args, QStringLiteral("combined-asset-allocation"), false);
        readKinds(args, o);
        checkClient(ctx, o.client);
        // Dependents are parsed only after checkClient has confirmed the primary client; the key
        // itself may not carry a dependent here because dependents come from --dependents.
        o.dependents = parseDependents(args, ctx, o.client.ClientID);
        readUserSettings(QStringLiteral("Combined Asset Allocation"), o, ctx);
        return bind(ctx, o);
    };
    return c;
}
