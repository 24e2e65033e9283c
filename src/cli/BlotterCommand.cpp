/*
 * Holds the argument readers all blotter commands share: required MM/DD/YYYY dates and their
 * range, ';'-separated name lists, the ComAgent agent, and the e-mail of the HTML edition.
 * readBlotterRun fills the agent and the range of any blotter's options. blotterMailSettings
 * checks the mail setup up front, and emailBlotterEdition writes the HTML edition to a private
 * file and sends it.
 */
#include "cli/BlotterCommand.h"

#include "output/RunLog.h"

#include "compliance/BlotterHtmlEdition.h"
#include "compliance/BlotterLookups.h"
#include "compliance/ComplianceFrame.h"
#include "compliance/MailEdition.h"
#include "compliance/TradeBlotterReport.h"
#include "core/AppLists.h"
#include "core/ProgramDir.h"
#include "data/ClientDatabase.h"
#include "mail/EmailSettings.h"
#include "mail/SmtpMailer.h"
#include "output/ReportContext.h"

QDate blotterDate(const CliOptions& args, const QString& name)
{
    if (!args.isSet(name))
        throw CliError(QStringLiteral("--%1 MM/DD/YYYY is required").arg(name));
    // Any text that parseBlotterDate returns as an invalid date is refused, naming the option and
    // the MM/DD/YYYY form.
    const QDate date = parseBlotterDate(args.value(name));
    if (!date.isValid())
        throw CliError(QStringLiteral("bad value \"%1\" for --%2: a date MM/DD/YYYY is expected")
                           .arg(args.value(name), name));
    return date;
}

BlotterRange blotterRange(const CliOptions& args)
{
    // A braced initialiser evaluates its elements left to right, so a bad --from is reported
    // before --to is read.
    const BlotterRange range {
        blotterDate(args, QStringLiteral("from")), blotterDate(args, QStringLiteral("to"))};
    // Only a start after the end is refused, so equal dates give a one-day range; the message
    // quotes the trimmed text as typed, not the parsed dates.
    if (range.from > range.to)
        throw CliError(QStringLiteral("--from %1 is after --to %2: the range must not end before "
                                      "it starts")
                           .arg(args.value(QStringLiteral("from")).trimmed(),
                               args.value(QStringLiteral("to")).trimmed()));
    return range;
}

QStringList blotterNameList(const CliOptions& args, const QString& name, const QStringList& all)
{
    if (!args.isSet(name))
        return all;
    // Entries are trimmed and blanks dropped, so "A; ;B" gives [A, B]; a value made only of
    // separators gives an empty list, not all.
    QStringList names = args.value(name).split(u';');
    for (QString& n : names)
        n = n.trimmed();
    names.removeAll(QString());
    return names;
}

AgentInfo blotterAgent(const CliOptions& args, ClientDatabase& db)
{
    const QString name = args.value(QStringLiteral("agent"));
    if (name.isEmpty())
        throw CliError(tradeblotter::NoAgent + QStringLiteral(" (--agent NAME)"));
    AgentInfo agent = loadAgent(db, name);
    // A returned row with an empty Name is taken to mean that no agent has that name.
    if (agent.Name.isEmpty())
        throw CliError(
            QStringLiteral("no agent \"%1\" in ComAgent (names compare exactly)").arg(name),
            CliError::Failure);
    return agent;
}

void readBlotterRun(const CliOptions& args, ClientDatabase& db, BlotterOptions& options)
{
    // The agent is read first, so a missing --agent is reported before any date error.
    options.agent = blotterAgent(args, db);
    const BlotterRange range = blotterRange(args);
    options.dateStart = range.from;
    options.dateEnd = range.to;
}

QStringList blotterClients(const CliOptions& args, ClientDatabase& db, ReportContext& ctx)
{
    const QStringList all = allClientNames(db);
    const bool listed = args.isSet(QStringLiteral("clients"));
    const bool named = args.isSet(QStringLiteral("client"));
    if (!listed && !named)
        return all;
    // --clients is split on ';' but each --client value is taken whole; both are trimmed, blanks
    // are dropped and duplicates removed before matching.
    QStringList names = listed ? args.value(QStringLiteral("clients")).split(u';') : QStringList();
    if (named)
        names += args.values(QStringLiteral("client"));
    for (QString& n : names)
        n = n.trimmed();
    names.removeAll(QString());
    names.removeDuplicates();
    const NameList known(all);
    QStringList unknown;
    for (const QString& name : names)
        if (!known.contains(name))
            unknown << name;
    // The error comes only when every name is unknown: with clients Ann and Bob, "Ann;Zed" warns
    // about Zed and returns both names, while "Zed" alone fails. If trimming leaves no names, the
    // empty list is returned.
    if (!unknown.isEmpty() && unknown.size() == names.size())
        throw CliError(QStringLiteral("no client matches --clients: %1")
                           .arg(unknown.join(QStringLiteral("; "))),
            CliError::Failure);
    // Warnings are recorded only when a WarningList is attached to the context.
    for (const QString& name : unknown)
        if (ctx.WarningList)
            ctx.WarningList->append(
                QStringLiteral("no client is named \"%1\" (--clients)").arg(name));
    return names;
}

QList<QCommandLineOption> blotterRunOptions(const QString& fromHelp, const QString& toHelp)
{
    return {
        {QStringLiteral("agent"), QStringLiteral("The agent / rep (ComAgent name, exact)."),
            QStringLiteral("NAME")},
        {QStringLiteral("from"), fromHelp, QStringLiteral("MM/DD/YYYY")},
        {QStringLiteral("to"), toHelp, QStringLiteral("MM/DD/YYYY")},
        {QStringLiteral("clients"),
            QStringLiteral("Search names of the clients, separated by ';' (default: all)."),
            QStringLiteral("NAME;NAME")},
    };
}

QList<QCommandLineOption> tradeSectionOptions()
{
    return {
        {QStringLiteral("no-stocks"), QStringLiteral("Leaves out stocks and mutual funds.")},
        {QStringLiteral("no-vann"), QStringLiteral("Leaves out variable annuities.")},
        {QStringLiteral("no-vlife"), QStringLiteral("Leaves out variable life.")},
    };
}

QList<QCommandLineOption> blotterEmailOptions()
{
    return {
        {QStringLiteral("email"),
            QStringLiteral("Also sends the HTML edition to ADDRESS with the e-mail settings."),
            QStringLiteral("ADDRESS")},
        {QStringLiteral("subject"), QStringLiteral("Subject of the e-mail."),
            QStringLiteral("TEXT")},
        {QStringLiteral("message"), QStringLiteral("Message of the e-mail."),
            QStringLiteral("TEXT")},
    };
}

namespace {

// Thrown as CliError::Failure, naming the directory searched, when EmailSettings reports no
// settings there.
void requireMailSettings(const QString& programDir)
{
    if (!EmailSettings::exists(programDir))
        throw CliError(QStringLiteral("no e-mail settings (email.ini) in \"%1\": set them up "
                                      "with Email Setup first")
                           .arg(programDir),
            CliError::Failure);
}

} // namespace

EmailSettings blotterMailSettings(const CliOptions& args)
{
    // The recipient is checked first and needs no files; each later check names the settings
    // directory or file.
    if (args.value(QStringLiteral("email")).trimmed().isEmpty())
        throw CliError(QStringLiteral("--email needs the recipient's address"));
    const QString programDir = ::programDir();
    requireMailSettings(programDir);
    const EmailSettings settings = EmailSettings::load(programDir);
    if (settings.Address.trimmed().isEmpty())
        throw CliError(QStringLiteral("no sender address in \"%1\": set it with Email Setup")
                           .arg(EmailSettings::filePath(programDir)),
            CliError::Failure);
    // checkHostName gives an empty string for a usable host and otherwise the reason, which is
    // passed on with the settings file's path.
    if (const QString bad = SmtpMailer::checkHostName(settings.HostName); !bad.isEmpty())
        throw CliError(
            bad + QStringLiteral(" (in \"%1\")").arg(EmailSettings::filePath(programDir)),
            CliError::Failure);
    return settings;
}

void checkBlotterMailLine(const CliOptions& args)
{
    // Run only for the errors it throws; the settings it returns are discarded.
    if (args.isSet(QStringLiteral("email")))
        blotterMailSettings(args);
}

void emailBlotterEdition(const CliOptions& args, ReportContext& ctx,
    const std::function<void(ReportCanvas&)>& printHtml, const QString& title)
{
    const QString programDir = ::programDir();
    // The settings file is checked again at send time, and the settings are loaded afresh for the
    // send.
    requireMailSettings(programDir);
    // A directory of this run's own, so two runs at once each send their own.
    const MailEdition edition(ctx.database->directories().PrivateDir);
    const QString file = edition.path();
    writeHtmlEdition(printHtml, title, file);
    // The sent edition's hash is kept even though its file is not.
    if (ctx.runRecord)
        ctx.runRecord->addFile(file);
    // The shared attachment list is replaced by this one file before it is passed to the mailer,
    // so earlier attachments are dropped.
    appLists().EmailAttachments = {file};
    const QString failure = sendBlotterMail(EmailSettings::load(programDir),
        args.value(QStringLiteral("email")), args.value(QStringLiteral("subject")),
        args.value(QStringLiteral("message")), appLists().EmailAttachments);
    // An empty failure string means the mail was sent; the status line is set only after that.
    if (!failure.isEmpty())
        throw CliError(QStringLiteral("the e-mail was not sent: ") + failure, CliError::Failure);
    if (ctx.status)
        ctx.status->setStatusInfo(
            QStringLiteral("Email Sent to ") + args.value(QStringLiteral("email")));
}
