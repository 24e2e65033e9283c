#include "cli/BlotterCommand.h"
#include "compliance/BlotterHtmlEdition.h"
#include "compliance/BlotterLookups.h"
#include "compliance/MailEdition.h"
#include "compliance/TradeBlotterReport.h"
#include "core/AppLists.h"
#include "core/ProgramDir.h"
#include "data/ClientDatabase.h"
#include "mail/SmtpMailer.h"
#include "output/ReportContext.h"
#include "output/RunLog.h"

namespace {

// "A;B;C" as the user typed it, plus each whole NAME of the repeatable
// option (a name may hold ';'), or everything the window's grid would hold.
QStringList nameList(
    const CliOptions& args, const QString& name, const QStringList& all, const QString& single = {})
{
    const bool listed = args.isSet(name);
    const bool named = !single.isEmpty() && args.isSet(single);
    if (!listed && !named)
        return all;
    QStringList names = listed ? args.value(name).split(u';') : QStringList();
    if (named)
        names += args.values(single);
    for (QString& n : names)
        n = n.trimmed();
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

// The clients the user named: a name that matches no client is a warning,
// and no match at all an error (a blotter of nobody is never what was meant).
QStringList chosenClients(const CliOptions& args, ClientDatabase& db, ReportContext& ctx)
{
    const QStringList all = allClientNames(db);
    const QStringList names
        = nameList(args, QStringLiteral("clients"), all, QStringLiteral("client"));
    if (!args.isSet(QStringLiteral("clients")) && !args.isSet(QStringLiteral("client")))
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

TradeBlotterOptions readOptions(const CliOptions& args, ClientDatabase& db, ReportContext& ctx)
{
    TradeBlotterOptions o;
    o.agent = blotterAgent(args, db);
    const BlotterRange range = blotterRange(args);
    o.dateStart = range.from;
    o.dateEnd = range.to;
    o.SelectedClients = chosenClients(args, db, ctx);
    o.SelectedProductTypes = nameList(args, QStringLiteral("product-types"), allProductTypes(db));
    o.chkStocks = !args.isSet(QStringLiteral("no-stocks"));
    o.chkvann = !args.isSet(QStringLiteral("no-vann"));
    o.chkVLife = !args.isSet(QStringLiteral("no-vlife"));
    return o;
}

// The e-mail settings, checked before any report is built.
EmailSettings mailSettings(const CliOptions& args)
{
    if (args.value(QStringLiteral("email")).trimmed().isEmpty())
        throw CliError(QStringLiteral("--email needs the recipient's address"));
    const QString programDir = ::programDir();
    if (!EmailSettings::exists(programDir))
        throw CliError(QStringLiteral("no e-mail settings (email.ini) in \"%1\": set them up "
                                      "with Email Setup first")
                           .arg(programDir),
            CliError::Failure);
    const EmailSettings settings = EmailSettings::load(programDir);
    if (settings.Address.trimmed().isEmpty())
        throw CliError(QStringLiteral("no sender address in \"%1\": set it with Email Setup")
                           .arg(EmailSettings::filePath(programDir)),
            CliError::Failure);
    if (const QString bad = SmtpMailer::checkHostName(settings.HostName); !bad.isEmpty())
        throw CliError(
            bad + QStringLiteral(" (in \"%1\")").arg(EmailSettings::filePath(programDir)),
            CliError::Failure);
    return settings;
}

// Writes the HTML edition into this run's own directory and sends it.
void emailEdition(const CliOptions& args, ReportContext& ctx, const TradeBlotterOptions& options,
    const EmailSettings& settings)
{
    const MailEdition edition(ctx.database->directories().PrivateDir);
    const QString file = edition.path();
    writeHtmlEdition([&](ReportCanvas& canvas) { hTMFilerPrint(canvas, ctx, options); },
        tradeblotter::Title, file);
    if (ctx.runRecord)
        ctx.runRecord->addFile(file);
    appLists().EmailAttachments = {file};
    const QString failure = sendBlotterMail(settings, args.value(QStringLiteral("email")),
        args.value(QStringLiteral("subject")), args.value(QStringLiteral("message")),
        appLists().EmailAttachments);
    if (!failure.isEmpty())
        throw CliError(QStringLiteral("the e-mail was not sent: ") + failure, CliError::Failure);
    if (ctx.status)
        ctx.status->setStatusInfo(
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
    c.hasExports = true;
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
        {QStringLiteral("client"),
            QStringLiteral("Search name of one client, taken whole (may contain ';'); may be "
                           "given more than once, with or without --clients."),
            QStringLiteral("NAME")},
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
    c.repeatableOptions = {QStringLiteral("client")};
    c.checkLine = [](const CliOptions& args) {
        if (args.isSet(QStringLiteral("email")))
            mailSettings(args);
    };
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        ctx.fonts = FontRoles::compliance();
        const bool mail = args.isSet(QStringLiteral("email"));
        const EmailSettings settings = mail ? mailSettings(args) : EmailSettings {};
        const TradeBlotterOptions options = readOptions(args, *ctx.database, ctx);
        if (mail)
            emailEdition(args, ctx, options, settings);
        ReportRun run;
        run.print
            = [&ctx, options](ReportCanvas& canvas) { printTransactions(canvas, ctx, options); };
        run.printHtml
            = [&ctx, options](ReportCanvas& canvas) { hTMFilerPrint(canvas, ctx, options); };
        run.exportRows
            = [&ctx, options](TableExport& out) { exportTransactions(out, ctx, options); };
        return run;
    };
    return c;
}
