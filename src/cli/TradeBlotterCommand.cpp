#include "cli/ReportCommand.h"
#include "compliance/BlotterEmail.h"
#include "compliance/TradeBlotterReport.h"
#include "core/AppLists.h"
#include "core/ProgramDir.h"
#include "data/ClientDatabase.h"
#include "output/ReportContext.h"

namespace {

QDate blotterDate(const CliOptions& args, const QString& name)
{
    if (!args.isSet(name))
        throw CliError(QStringLiteral("--%1 MM/DD/YYYY is required").arg(name));
    const QDate date = parseBlotterDate(args.value(name));
    if (!date.isValid())
        throw CliError(QStringLiteral("bad value \"%1\" for --%2: a date MM/DD/YYYY is expected")
                           .arg(args.value(name), name));
    return date;
}

// "A;B;C" as the user typed it, or everything the window's grid would hold.
QStringList nameList(const CliOptions& args, const QString& name, const QStringList& all)
{
    if (!args.isSet(name))
        return all;
    QStringList names = args.value(name).split(u';');
    for (QString& n : names)
        n = n.trimmed();
    names.removeAll(QString());
    return names;
}

// The clients the user named: a name that matches no client is a warning,
// and no match at all an error (a blotter of nobody is never what was meant).
QStringList chosenClients(const CliOptions& args, ClientDatabase& db, ReportContext& ctx)
{
    const QStringList all = allClientNames(db);
    const QStringList names = nameList(args, QStringLiteral("clients"), all);
    if (!args.isSet(QStringLiteral("clients")))
        return names;
    const NameList known(all);
    QStringList unknown;
    for (const QString& name : names)
        if (!known.contains(name))
            unknown << name;
    if (!unknown.isEmpty() && unknown.size() == names.size())
        throw CliError(QStringLiteral("no client matches --clients: %1")
                           .arg(unknown.join(QStringLiteral("; "))),
            CliError::Failure);
    for (const QString& name : unknown)
        if (ctx.WarningList)
            ctx.WarningList->append(
                QStringLiteral("no client is named \"%1\" (--clients)").arg(name));
    return names;
}

AgentInfo chosenAgent(const CliOptions& args, ClientDatabase& db)
{
    const QString name = args.value(QStringLiteral("agent"));
    if (name.isEmpty())
        throw CliError(tradeblotter::NoAgent + QStringLiteral(" (--agent NAME)"));
    AgentInfo agent = loadAgent(db, name);
    if (agent.Name.isEmpty())
        throw CliError(
            QStringLiteral("no agent \"%1\" in ComAgent (names compare exactly)").arg(name),
            CliError::Failure);
    return agent;
}

TradeBlotterOptions readOptions(const CliOptions& args, ClientDatabase& db, ReportContext& ctx)
{
    TradeBlotterOptions o;
    o.agent = chosenAgent(args, db);
    o.dateStart = blotterDate(args, QStringLiteral("from"));
    o.dateEnd = blotterDate(args, QStringLiteral("to"));
    o.SelectedClients = chosenClients(args, db, ctx);
    o.SelectedProductTypes = nameList(args, QStringLiteral("product-types"), allProductTypes(db));
    o.chkStocks = !args.isSet(QStringLiteral("no-stocks"));
    o.chkvann = !args.isSet(QStringLiteral("no-vann"));
    o.chkVLife = !args.isSet(QStringLiteral("no-vlife"));
    return o;
}

// Writes the HTML edition into the private directory and sends it.
void emailEdition(const CliOptions& args, ReportContext& ctx, const TradeBlotterOptions& options)
{
    const QString programDir = ProgramDir();
    if (!EmailSettings::exists(programDir))
        throw CliError(QStringLiteral("no e-mail settings (email.ini) in \"%1\": set them up "
                                      "with Email Setup first")
                           .arg(programDir),
            CliError::Failure);
    const QString file = htmlEditionPath(ctx.database->directories().PrivateDir);
    writeHtmlEdition([&](ReportCanvas& canvas) { HTMFilerPrint(canvas, ctx, options); },
        tradeblotter::Title, file);
    appLists().EmailAttachments = {file};
    const QString failure = sendBlotterMail(EmailSettings::load(programDir),
        args.value(QStringLiteral("email")), args.value(QStringLiteral("subject")),
        args.value(QStringLiteral("message")), appLists().EmailAttachments);
    if (!failure.isEmpty())
        throw CliError(QStringLiteral("the e-mail was not sent: ") + failure, CliError::Failure);
    if (ctx.status)
        ctx.status->SetStatusInfo(
            QStringLiteral("Email Sent to ") + args.value(QStringLiteral("email")));
}

} // namespace

ReportCommand tradeBlotterCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("trade-blotter");
    c.description = QStringLiteral("every trade of one agent in a date range, in date order");
    c.title = tradeblotter::Title;
    c.hasHtmlEdition = true;
    c.htmlStyleSheet = blotterHtmlStyle();
    c.orientation = Orientation::Landscape;
    c.deliveringOption = QStringLiteral("email");
    c.options = {
        {QStringLiteral("agent"), QStringLiteral("The agent / rep (ComAgent name, exact)."),
            QStringLiteral("NAME")},
        {QStringLiteral("from"), QStringLiteral("First transaction date."),
            QStringLiteral("MM/DD/YYYY")},
        {QStringLiteral("to"), QStringLiteral("Last transaction date."),
            QStringLiteral("MM/DD/YYYY")},
        {QStringLiteral("clients"),
            QStringLiteral("Search names of the clients, separated by ';' (default: all)."),
            QStringLiteral("NAME;NAME")},
        {QStringLiteral("product-types"),
            QStringLiteral("Product types, separated by ';' (default: all)."),
            QStringLiteral("NAME;NAME")},
        {QStringLiteral("no-stocks"), QStringLiteral("Leaves out stocks and mutual funds.")},
        {QStringLiteral("no-vann"), QStringLiteral("Leaves out variable annuities.")},
        {QStringLiteral("no-vlife"), QStringLiteral("Leaves out variable life.")},
        {QStringLiteral("email"),
            QStringLiteral("Also sends the HTML edition to ADDRESS with the e-mail settings."),
            QStringLiteral("ADDRESS")},
        {QStringLiteral("subject"), QStringLiteral("Subject of the e-mail."),
            QStringLiteral("TEXT")},
        {QStringLiteral("message"), QStringLiteral("Message of the e-mail."),
            QStringLiteral("TEXT")},
    };
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        ctx.fonts = FontRoles::compliance();
        const TradeBlotterOptions options = readOptions(args, *ctx.database, ctx);
        if (args.isSet(QStringLiteral("email")))
            emailEdition(args, ctx, options);
        ReportRun run;
        run.print
            = [&ctx, options](ReportCanvas& canvas) { PrintTransactions(canvas, ctx, options); };
        run.printHtml
            = [&ctx, options](ReportCanvas& canvas) { HTMFilerPrint(canvas, ctx, options); };
        return run;
    };
    return c;
}
