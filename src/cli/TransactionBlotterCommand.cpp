/*
 * Builds the transaction-blotter command, landscape with CSV and XLSX exports. Its `prepare` step
 * reads the date range, the family, client names, transaction type codes and an optional agent.
 * Clients and codes are filled in or checked against the database, and the agent must exist in
 * `ComAgent`. The returned run carries both a print routine and a row export over the same
 * options.
 */
#include "cli/BlotterCommand.h"
#include "cli/ReportCommand.h"
#include "compliance/BlotterLookups.h"
#include "compliance/ComplianceFrame.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/ReportContext.h"
#include "reports/transaction-blotter/TransactionBlotterReport.h"

namespace {

TransactionFamily parseFamily(const CliOptions& args)
{
    // The position in this list is converted to `TransactionFamily`, so its order must match the
    // enum's.
    static const QStringList names
        = {QStringLiteral("stocks"), QStringLiteral("vann"), QStringLiteral("vlife")};
    const QString text = args.value(QStringLiteral("family"));
    if (text.isEmpty())
        return TransactionFamily::Stocks;
    // Matching ignores case: "VANN" selects vann.
    const qsizetype i = names.indexOf(text.toLower());
    if (i < 0)
        throw CliError(QStringLiteral("bad value \"%1\" for --family: one of %2 is expected")
                           .arg(text, names.join(QStringLiteral(", "))));
    return TransactionFamily(int(i));
}

// "A;B" as typed, or every client as the window's list holds them.
QStringList clientNames(const CliOptions& args, ClientDatabase& db)
{
    if (!args.isSet(QStringLiteral("clients")))
        return allClientNames(db);
    // Each name is trimmed and empty items are dropped: " A ; ;B" gives A and B.
    QStringList names = args.value(QStringLiteral("clients")).split(u';');
    for (QString& n : names)
        n = n.trimmed();
    names.removeAll(QString());
    return names;
}

// Codes of RECCODE, separated by commas; absent: every type.
QStringList transactionTypes(const CliOptions& args, ClientDatabase& db)
{
    // An empty list stands for every type.
    if (!args.isSet(QStringLiteral("types")))
        return {};
    QStringList codes;
    // A value such as ", ," yields no codes and is refused.
    for (const QString& part : args.value(QStringLiteral("types")).split(u',', Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            codes << part.trimmed();
    if (codes.isEmpty())
        throw CliError(transactionblotter::NoType, CliError::Failure);
    const QStringList all = allTransactionTypes(db);
    QStringList unknown;
    // Codes are checked without regard to case but kept as typed; all unknown codes are named
    // together with the valid ones.
    for (const QString& code : codes)
        if (!all.contains(code, Qt::CaseInsensitive))
            unknown << code;
    if (!unknown.isEmpty())
        throw CliError(QStringLiteral("no transaction type %1 in RECCODE (codes: %2)")
                           .arg(unknown.join(u','), all.join(u',')),
            CliError::Failure);
    return codes;
}

QString agentName(const CliOptions& args, ClientDatabase& db)
{
    const QString name = args.value(QStringLiteral("agent"));
    if (name.isEmpty())
        throw CliError(QStringLiteral("--agent needs a name"));
    // The name must match a row exactly, so case and spacing count.
    Query q(db, QStringLiteral("SELECT Name FROM Comagent WHERE Name = :P1"));
    q.bind(QStringLiteral("P1"), name);
    q.exec();
    if (!q.next())
        throw CliError(
            QStringLiteral("no agent \"%1\" in ComAgent (names compare exactly)").arg(name),
            CliError::Failure);
    return name;
}

} // namespace

ReportCommand transactionBlotterCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("transaction-blotter");
    c.description
        = QStringLiteral("the chosen clients' transactions of one family in a date range");
    c.title = transactionblotter::WindowTitle;
    c.orientation = Orientation::Landscape;
    c.hasExports = true;
    c.options = {
        {QStringLiteral("from"), QStringLiteral("First transaction date."),
            QStringLiteral("MM/DD/YYYY")},
        {QStringLiteral("to"), QStringLiteral("Last transaction date."),
            QStringLiteral("MM/DD/YYYY")},
        {QStringLiteral("family"), QStringLiteral("stocks (default), vann or vlife."),
            QStringLiteral("F")},
        {QStringLiteral("clients"),
            QStringLiteral("Search names of the clients, separated by ';' (default: all)."),
            QStringLiteral("NAME;NAME")},
        {QStringLiteral("types"),
            QStringLiteral("Transaction type codes, separated by ',' (default: all)."),
            QStringLiteral("CODE,CODE")},
        {QStringLiteral("agent"),
            QStringLiteral("Only the transactions of this agent / representative (exact name)."),
            QStringLiteral("NAME")},
        {QStringLiteral("separate-pages"),
            QStringLiteral("Prints each client on a page of its own.")},
    };
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        TransactionBlotterOptions o;
        const BlotterRange range = blotterRange(args);
        o.StartDate = range.from;
        o.EndDate = range.to;
        o.family = parseFamily(args);
        o.selectedNames = clientNames(args, *ctx.database);
        o.txTypes = transactionTypes(args, *ctx.database);
        // The agent is looked up only when `--agent` is given; otherwise no agent filter applies.
        o.chkUseAgent = args.isSet(QStringLiteral("agent"));
        if (o.chkUseAgent)
            o.agentName = agentName(args, *ctx.database);
        o.chkSeperate = args.isSet(QStringLiteral("separate-pages"));
        ReportRun run;
        // Both routines copy the options, and `ctx` is captured by reference for the duration of
        // the run.
        run.print = [&ctx, o](ReportCanvas& canvas) { printTransactionBlotter(canvas, ctx, o); };
        run.exportRows = [&ctx, o](TableExport& out) { exportTransactionBlotter(out, ctx, o); };
        return run;
    };
    return c;
}
