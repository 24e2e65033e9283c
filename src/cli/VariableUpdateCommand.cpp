/*
 * Builds the two command-line report commands for variable annuity and variable life update
 * statements. Each command's prepare step parses --clients into a set of keys or "all" and reads
 * the matching LClient rows. It sorts them by search name or by key, with rowid breaking ties, and
 * checks that every requested key was found and that the include/exclude tags still leave someone
 * to report. The resulting UpdateOptions is copied into the run's print callback, which passes it
 * with the context to the report's print function. The context is held by reference, so it must
 * outlive the run.
 */
#include "cli/ReportArguments.h"
#include "cli/ReportCommand.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/ReportContext.h"
#include "reports/variable-updates/VariableUpdateReports.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

// "all" or ID[/DEP] keys separated by commas.
std::optional<QSet<ClientKey>> parseClients(const CliOptions& args, const QString& command)
{
    // --clients is required; leaving it out is an error and is not read as "all".
    if (!args.isSet(QStringLiteral("clients")))
        throw CliError(command + QStringLiteral(" needs --clients ID[/DEP],... or --clients all"));
    const QString text = args.value(QStringLiteral("clients")).trimmed();
    // "all" is matched case-insensitively after trimming, and returning nullopt means no key
    // filter at all.
    if (text.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    QSet<ClientKey> keys;
    // Each item is trimmed before parsing, and the error message quotes the trimmed item.
    for (const QString& part : clientListItems(text)) {
        const std::optional<ClientKey> key = parseClientKey(part.trimmed());
        if (!key)
            throw CliError(QStringLiteral("bad value \"%1\" for --clients: ID or ID/DEP "
                                          "separated by commas, or all, is expected")
                               .arg(part.trimmed()));
        keys.insert(*key);
    }
    // A value whose list yields no items ends with the NoClient failure rather than an empty
    // selection.
    if (keys.isEmpty())
        throw CliError(variableupdate::NoClient, CliError::Failure);
    return keys;
}

// One LClient row as the window's grid lists it.
struct GridRow {
    ClientKey key;
    QString tag, searchName;
    // Breaks ties in both sort orders, so rows with equal names or keys keep their LClient order.
    qint64 rowid = 0;
};

GridRow gridRow(const Query& q)
{
    // Column positions must match GridColumns: 0 and 1 form the key, 2 is Tag, 3 is SearchName, 4
    // is rowid.
    return {{int(q.integer(0)), int(q.integer(1))}, q.text(2), q.text(3), q.integer(4)};
}

const QString GridColumns
    = QStringLiteral("SELECT ClientID, DependentID, Tag, SearchName, rowid FROM LClient");

// The rows of the chosen people: their client numbers looked up through the
// index, a bounded number of values per query; not a scan of every client.
QList<GridRow> chosenRows(ClientDatabase& db, const QSet<ClientKey>& wanted)
{
    // Only ClientID goes into the IN list, so a client's other dependents are fetched too and
    // dropped by the filter below.
    QSet<int> distinct;
    for (const ClientKey& k : wanted)
        distinct.insert(k.ClientID);
    const QList<int> ids = distinct.values();
    QList<GridRow> rows;
    // At most 500 bound values per query; for example, 1203 distinct IDs run as three queries of
    // 500, 500 and 203.
    constexpr qsizetype Chunk = 500;
    for (qsizetype at = 0; at < ids.size(); at += Chunk) {
        Query q(db);
        QStringList names;
        for (qsizetype i = at; i < std::min(ids.size(), at + Chunk); ++i) {
            // Placeholder numbers restart at :K1 in each chunk because every chunk uses a new
            // Query.
            names << QStringLiteral(":K%1").arg(i - at + 1);
            q.bind(names.last(), ids[i]);
        }
        q.setSql(GridColumns + QStringLiteral(" WHERE ClientID IN (%1)").arg(names.join(u',')));
        q.exec();
        while (q.next()) {
            const GridRow row = gridRow(q);
            // Keeps only the exact ID/DEP pairs asked for; asking for 12/0 fetches 12/0 and 12/1
            // but keeps only 12/0.
            if (wanted.contains(row.key))
                rows << row;
        }
    }
    // The rows come back in no set order; readOptions sorts them.
    return rows;
}

// The chosen people in the order the window's grid lists them, with their tags.
UpdateOptions readOptions(const CliOptions& args, ClientDatabase& db, const QString& command)
{
    const std::optional<QSet<ClientKey>> wanted = parseClients(args, command);
    // Lowercased, so "ID" and "Name" are accepted; an empty value means name order.
    const QString order = args.value(QStringLiteral("order")).toLower();
    if (!order.isEmpty() && order != QStringLiteral("name") && order != QStringLiteral("id"))
        throw CliError(
            QStringLiteral("bad value \"%1\" for --order: name or id is expected").arg(order));
    const bool byId = order == QStringLiteral("id");
    QList<GridRow> rows;
    if (wanted) {
        rows = chosenRows(db, *wanted);
    } else {
        Query q(db, GridColumns + QStringLiteral(" ORDER BY rowid"));
        q.exec();
        while (q.next())
            rows << gridRow(q);
    }
    // By id, rows compare on key and then rowid; by name, SearchName is compared case-sensitively
    // and rowid breaks ties.
    std::sort(rows.begin(), rows.end(), [byId](const GridRow& a, const GridRow& b) {
        if (byId)
            return std::tie(a.key, a.rowid) < std::tie(b.key, b.rowid);
        const int c = a.searchName.compare(b.searchName);
        return c != 0 ? c < 0 : a.rowid < b.rowid;
    });
    UpdateOptions o;
    QSet<ClientKey> found;
    for (const GridRow& row : rows) {
        o.people.append({row.key, row.tag});
        found.insert(row.key);
    }
    // Only an explicit list can miss keys. The missing keys are sorted as text, e.g. "10/0" before
    // "9/0", so the message does not depend on QSet iteration order.
    if (wanted) {
        QStringList missing;
        for (const ClientKey& k : *wanted)
            if (!found.contains(k))
                missing << QStringLiteral("%1/%2").arg(k.ClientID).arg(k.DependentID);
        if (!missing.isEmpty()) {
            missing.sort();
            throw CliError(
                QStringLiteral("no client %1 in LClient").arg(missing.join(QStringLiteral(", "))),
                CliError::Failure);
        }
    }
    // Reached with "all" when LClient has no rows.
    if (o.people.isEmpty())
        throw CliError(variableupdate::NoClient, CliError::Failure);
    o.include = args.value(QStringLiteral("include"));
    o.exclude = args.value(QStringLiteral("exclude"));
    // reportedPeople is given the tag filters; if it returns nobody, the command fails with
    // NoneTagged.
    if (reportedPeople(o).isEmpty())
        throw CliError(variableupdate::NoneTagged, CliError::Failure);
    return o;
}

ReportCommand updateCommand(const QString& name, const QString& description, const QString& title,
    FontRoleVariant fonts, int (*print)(ReportCanvas&, ReportContext&, const UpdateOptions&))
{
    ReportCommand c;
    c.name = name;
    c.description = description;
    c.title = title;
    c.options = {
        {QStringLiteral("clients"),
            QStringLiteral("The people, ID or ID/DEP separated by commas, or all (required)."),
            QStringLiteral("KEYS")},
        {QStringLiteral("order"),
            QStringLiteral("name (default) or id: the grid order the statements follow."),
            QStringLiteral("ORDER")},
        {QStringLiteral("include"),
            QStringLiteral("Include Tag: only people carrying every one of these tags."),
            QStringLiteral("TAGS")},
        {QStringLiteral("exclude"),
            QStringLiteral("Exclude Tag: leaves out people carrying every one of these tags."),
            QStringLiteral("TAGS")},
    };
    c.prepare = [name, fonts, print](const CliOptions& args, ReportContext& ctx) {
        // Fonts are set before the options are read, so they are in place even when reading the
        // options throws.
        ctx.fonts = FontRoles::clientReport(fonts);
        const UpdateOptions o = readOptions(args, *ctx.database, name);
        ReportRun run;
        // The options are copied into the callback, the context is captured by reference, and
        // print's return value is discarded.
        run.print = [&ctx, o, print](ReportCanvas& canvas) { print(canvas, ctx, o); };
        return run;
    };
    return c;
}

} // namespace

// The two commands differ only in name, caption, font variant and print function.
ReportCommand vannUpdateCommand()
{
    return updateCommand(QStringLiteral("vann-update"),
        QStringLiteral("variable annuity statements of the chosen people"),
        variableupdate::VannCaption, FontRoleVariant::Standard, &printVannUpdate);
}

ReportCommand vlifeUpdateCommand()
{
    return updateCommand(QStringLiteral("vlife-update"),
        QStringLiteral("variable life statements of the chosen people"),
        variableupdate::VLifeCaption, FontRoleVariant::VariableLifeUpdate, &printVLifeUpdate);
}
