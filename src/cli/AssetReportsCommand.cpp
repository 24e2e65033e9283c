/*
 * Defines the asset-reports command, which turns --client, --dependents, --style, --registration
 * and the category flags into AssetReportsOptions. prepare checks the client against LClient,
 * resolves dependents in SearchName order, and builds the report totals at once with
 * buildReportData. The returned run's print, page header and footer reuse those totals and
 * options, and its page orientation follows the chosen style.
 */
#include "cli/ReportArguments.h"
#include "cli/ReportCommand.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/ReportContext.h"
#include "reports/asset-reports/AssetReportsReport.h"

namespace {

int parseClient(const CliOptions& args, ClientDatabase& db)
{
    if (!args.isSet(QStringLiteral("client")))
        throw CliError(QStringLiteral("asset-reports needs --client ID"));
    // isSet was checked first, so the fallback 0 is never returned; the lower bound 1 refuses zero
    // and negative IDs. DependentID 0 in the key marks the primary client.
    const int id = args.integer(QStringLiteral("client"), 0, 1);
    if (!clientExists(db, {id, 0}))
        throw CliError(
            QStringLiteral("LClient has no primary client %1").arg(id), CliError::Failure);
    return id;
}

// The client's dependents in the order the window's grid lists them.
QList<int> clientDependents(ClientDatabase& db, int clientId)
{
    // DependentID > 0 leaves out the client's own primary row.
    Query q(db,
        QStringLiteral("SELECT DependentID FROM LClient WHERE ClientID = :clientid "
                       "AND DependentID > 0 ORDER BY SearchName"));
    q.bind(QStringLiteral("clientid"), clientId);
    q.exec();
    QList<int> ids;
    while (q.next())
        ids << int(q.integer(0));
    return ids;
}

// "all", or DependentIDs of the client's own dependents, comma-separated.
QList<int> parseDependents(const CliOptions& args, ClientDatabase& db, int clientId)
{
    const QString text = args.value(QStringLiteral("dependents")).trimmed();
    // An empty value returns before any query. Only "all" is a word here: "none" fails toInt and
    // is reported as an unknown dependent.
    if (text.isEmpty())
        return {};
    const QList<int> held = clientDependents(db, clientId);
    if (text.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0)
        return held;
    QList<int> chosen;
    QStringList unknown;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        // A repeated ID is kept once, in the order first given: with dependents {2, 4}, "4,2,4"
        // gives [4, 2], and "4,7" fails naming 7.
        if (!ok || !held.contains(id))
            unknown << part.trimmed();
        else if (!chosen.contains(id))
            chosen << id;
    }
    if (!unknown.isEmpty())
        throw CliError(QStringLiteral("client %1 has no dependent %2 (all or the dependents' IDs "
                                      "are expected)")
                           .arg(clientId)
                           .arg(unknown.join(QStringLiteral(", "))));
    return chosen;
}

AssetReportStyle parseStyle(const CliOptions& args)
{
    const QString text = args.value(QStringLiteral("style")).toLower();
    static const QStringList names
        = {QStringLiteral("combined"), QStringLiteral("detailed"), QStringLiteral("performance")};
    if (text.isEmpty())
        return AssetReportStyle::CombinedAsset;
    const qsizetype i = names.indexOf(text);
    if (i < 0)
        throw CliError(
            QStringLiteral("bad value \"%1\" for --style: one of %2 is expected")
                .arg(args.value(QStringLiteral("style")), names.join(QStringLiteral(", "))));
    // The text was lowered, so "Detailed" matches; the list index is cast straight to
    // AssetReportStyle, so the list's order must match that enum's, with combined at 0 to agree
    // with the empty-value default.
    return AssetReportStyle(int(i));
}

// The flag that clears each category box, by AssetCategory.
const char* const categoryFlags[]
    = {"no-stocks", "no-annuities", "no-policies", "no-vann", "no-vlife", "no-other-assets"};

} // namespace

ReportCommand assetReportsCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("asset-reports");
    c.description
        = QStringLiteral("one client's assets (and dependents') by category, with the total");
    c.title = assetreports::JobTitle;
    const auto flag = [](const char* name, const char* help) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help));
    };
    c.options = {
        {QStringLiteral("client"), QStringLiteral("The primary client's ID (required)."),
            QStringLiteral("ID")},
        {QStringLiteral("dependents"),
            QStringLiteral("all, or the dependents' IDs, comma-separated (default: none)."),
            QStringLiteral("all|ID,...")},
        {QStringLiteral("style"),
            QStringLiteral("combined (portrait), detailed or performance (landscape); default "
                           "combined."),
            QStringLiteral("STYLE")},
        flag("registration", "Prints the registration (IRA type) instead of the owner."),
        flag("no-stocks", "Leaves out mutual funds and stocks."),
        flag("no-annuities", "Leaves out fixed annuities."),
        flag("no-policies", "Leaves out policies."),
        flag("no-vann", "Leaves out variable annuities."),
        flag("no-vlife", "Leaves out variable life."),
        flag("no-other-assets", "Leaves out other assets."),
    };
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        AssetReportsOptions o;
        o.clientId = parseClient(args, *ctx.database);
        o.dependents = parseDependents(args, *ctx.database, o.clientId);
        o.style = parseStyle(args);
        o.registration = args.isSet(QStringLiteral("registration"));
        // categoryFlags is indexed up to AssetCategoryCount, so it must hold one flag per category
        // in AssetCategory order; a flag that is set clears that category.
        for (int i = 0; i < AssetCategoryCount; ++i)
            o.categories[size_t(i)] = !args.isSet(QString::fromLatin1(categoryFlags[i]));
        // The totals are built once, during prepare; the print lambda holds its own copies of them
        // and of o, while ctx is held by reference and must outlive the run.
        const AssetTotals totals = buildReportData(*ctx.database, o);
        ReportRun run;
        // Orientation is chosen per style by assetStyleOrientation instead of being fixed on the
        // command.
        run.orientation = assetStyleOrientation(o.style);
        run.print = [&ctx, o, totals](
                        ReportCanvas& canvas) { printAssetReports(canvas, ctx, o, totals); };
        run.pageHeader
            = [&ctx, o](ReportCanvas& canvas) { reportSystemPrintHeader(canvas, ctx, o); };
        // The footer takes nothing from the options, so the function is assigned directly, while
        // the header captures o and ctx.
        run.pageFooter = reportSystemPrintFooter;
        return run;
    };
    return c;
}
