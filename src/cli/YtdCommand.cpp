/*
 * Builds the "ytd" command. Its prepare step fills YtdOptions from the client, product family,
 * current month and year, year-end range, four on/off switches for tables and graphs, and product
 * keys. It then returns a run whose print calls printYtd with the context by reference and the
 * options by copy. The client's existence is checked against the database before its products are
 * read, so an unknown client gets its own message instead of a complaint about products. Product
 * keys are accepted only if the client holds them in the chosen family.
 */
#include "cli/ReportArguments.h"
#include "cli/ReportCommand.h"
#include "output/ReportContext.h"
#include "reports/ytd/YtdReport.h"

#include <QRegularExpression>

namespace {

ClientKey parseClient(const CliOptions& args)
{
    if (!args.isSet(QStringLiteral("client")))
        throw CliError(QStringLiteral("ytd needs --client ID[/DEP]"));
    const QString text = args.value(QStringLiteral("client"));
    const std::optional<ClientKey> key = parseClientKey(text);
    // ClientID must be at least 1; DependentID is not range-checked here.
    if (!key || key->ClientID < 1)
        throw CliError(
            QStringLiteral("bad value \"%1\" for --client: ID or ID/DEP is expected").arg(text));
    return *key;
}

// Said before the products: a client that is not there holds none.
void checkClientExists(ReportContext& ctx, const ClientKey& client)
{
    // The message shows the bare ID when DependentID is 0 and ID/DEP otherwise, e.g. "42" or
    // "42/1".
    if (!clientExists(*ctx.database, client))
        throw CliError(
            QStringLiteral("the client %1 does not exist (no such client in LClient)")
                .arg(client.DependentID == 0
                        ? QString::number(client.ClientID)
                        : QStringLiteral("%1/%2").arg(client.ClientID).arg(client.DependentID)),
            CliError::Failure);
}

ProductFamily parseFamily(const CliOptions& args)
{
    const QString text = args.value(QStringLiteral("family"));
    // The list's positions become ProductFamily values (funds 0, vann 1, fann 2, vlife 3), so its
    // order must match the enum.
    static const QStringList names = {QStringLiteral("funds"), QStringLiteral("vann"),
        QStringLiteral("fann"), QStringLiteral("vlife")};
    // A missing or empty value gives mutual funds; the text is lowercased but not trimmed before
    // lookup.
    if (text.isEmpty())
        return ProductFamily::MutualFunds;
    const qsizetype i = names.indexOf(text.toLower());
    if (i < 0)
        throw CliError(QStringLiteral("bad value \"%1\" for --family: one of %2 is expected")
                           .arg(text, names.join(QStringLiteral(", "))));
    return ProductFamily(int(i));
}

void parseYears(const CliOptions& args, YtdOptions& o)
{
    // As the window opens: eight years back from today's year to today's year.
    o.yearFrom = args.today().year() - 8;
    o.yearTo = args.today().year();
    if (!args.isSet(QStringLiteral("years")))
        return;
    const QString text = args.value(QStringLiteral("years"));
    // The whole value must be two four-digit numbers joined by a hyphen; anything else, including
    // spaces, is rejected.
    const auto m = QRegularExpression(QStringLiteral("^(\\d{4})-(\\d{4})$")).match(text);
    if (!m.hasMatch())
        throw CliError(
            QStringLiteral("bad value \"%1\" for --years: FROM-TO (YYYY-YYYY) is expected")
                .arg(text));
    o.yearFrom = m.captured(1).toInt();
    o.yearTo = m.captured(2).toInt();
}

// "all" (the default) or keys from the client's own holdings of the family.
QStringList parseProducts(const CliOptions& args, ReportContext& ctx, const YtdOptions& o)
{
    // The client's holdings are read first; with no value or "all", every held key is reported.
    const QStringList held = ytdClientProducts(*ctx.database, o.client, o.family);
    const QString text = args.value(QStringLiteral("products")).trimmed();
    QStringList keys = held;
    if (!text.isEmpty() && text.compare(QStringLiteral("all"), Qt::CaseInsensitive) != 0) {
        keys.clear();
        QStringList unknown;
        // Empty items are skipped. The match is case-insensitive, but each key is kept as typed,
        // not as the holdings spell it.
        for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString key = part.trimmed();
            (held.contains(key, Qt::CaseInsensitive) ? keys : unknown) << key;
        }
        // All unknown keys are reported together in one error.
        if (!unknown.isEmpty())
            throw CliError(
                QStringLiteral("the client holds no %1 with key %2")
                    .arg(productFamilyName(o.family), unknown.join(QStringLiteral(", "))));
    }
    // Fails both when the client holds nothing in the family and when the list, e.g. "--products
    // ,", yields no keys.
    if (keys.isEmpty())
        throw CliError(QStringLiteral("You must select at least one product to report on."),
            CliError::Failure);
    return keys;
}

} // namespace

ReportCommand ytdCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("ytd");
    c.description = QStringLiteral("Year to Date report of one client's product family");
    c.title = QStringLiteral("Year to Date Report");
    // Builds a switch that takes no value, from Latin-1 name and help strings.
    const auto flag = [](const char* name, const char* help) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help));
    };
    c.options = {
        {QStringLiteral("client"), QStringLiteral("The client, ID or ID/DEP (required)."),
            QStringLiteral("ID[/DEP]")},
        {QStringLiteral("family"), QStringLiteral("funds, vann, fann or vlife (default funds)."),
            QStringLiteral("F")},
        {QStringLiteral("month"), QStringLiteral("Current month 1-12 (default: today's)."),
            QStringLiteral("M")},
        {QStringLiteral("year"), QStringLiteral("Current year (default: today's)."),
            QStringLiteral("YYYY")},
        {QStringLiteral("years"),
            QStringLiteral("Year-end range (default: eight years back to today's year)."),
            QStringLiteral("FROM-TO")},
        flag("no-month-table", "Leaves out the month-end balances."),
        flag("no-year-table", "Leaves out the year-end balances."),
        flag("no-month-graph", "Leaves out the month-end graph."),
        flag("no-year-graph", "Leaves out the year-end graph."),
        {QStringLiteral("products"),
            QStringLiteral("all (default) or the chosen holdings' keys, comma-separated."),
            QStringLiteral("KEYS")},
    };
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        YtdOptions o;
        o.client = parseClient(args);
        o.family = parseFamily(args);
        // Each value is read with its default from today's date and bounds of 1–12 and 1900–9999.
        o.month = args.integer(QStringLiteral("month"), args.today().month(), 1, 12);
        o.year = args.integer(QStringLiteral("year"), args.today().year(), 1900, 9999);
        parseYears(args, o);
        o.monthTable = !args.isSet(QStringLiteral("no-month-table"));
        o.yearTable = !args.isSet(QStringLiteral("no-year-table"));
        o.monthGraph = !args.isSet(QStringLiteral("no-month-graph"));
        o.yearGraph = !args.isSet(QStringLiteral("no-year-graph"));
        // Runs after all option parsing, so option errors are reported before the database is
        // touched.
        checkClientExists(ctx, o.client);
        o.selectedProducts = parseProducts(args, ctx, o);
        ReportRun run;
        run.print = [&ctx, o](ReportCanvas& canvas) { printYtd(canvas, ctx, o); };
        return run;
    };
    return c;
}
