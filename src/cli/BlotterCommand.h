#pragma once

#include "cli/ReportCommand.h"
#include "compliance/ComplianceFrame.h"
#include "mail/EmailSettings.h"
#include "output/Furniture.h"

#include <QCommandLineOption>
#include <QDate>
#include <QStringList>

#include <functional>
#include <utility>

class ClientDatabase;

// What the blotter commands share: their agent, date and list flags and the
// e-mail of the HTML edition.

// --NAME MM/DD/YYYY, required.
QDate blotterDate(const CliOptions& args, const QString& name);

struct BlotterRange {
    QDate from, to;
};
// --from and --to, both required; a range that ends before it starts is
// refused (a blotter of it would only say there is nothing).
BlotterRange blotterRange(const CliOptions& args);

// --NAME as one of its words, the first when the option is empty; any other
// value is refused with the words as listed.
template <class Value>
Value blotterChoice(const CliOptions& args, const QString& name,
    const QList<std::pair<QString, Value>>& words, const QString& listed)
{
    const QString value = args.value(name);
    if (value.isEmpty())
        return words.first().second;
    for (const auto& [word, v] : words)
        if (value == word)
            return v;
    throw CliError(QStringLiteral("bad value \"%1\" for --%2: %3").arg(value, name, listed));
}

// "A;B;C" as the user typed it, or everything the window's grid would hold.
QStringList blotterNameList(const CliOptions& args, const QString& name, const QStringList& all);

// The ComAgent row of --agent (names compare exactly).
AgentInfo blotterAgent(const CliOptions& args, ClientDatabase& db);

// --agent, then --from and --to, into what every blotter's options hold;
// the clients are left to the command.
void readBlotterRun(const CliOptions& args, ClientDatabase& db, BlotterOptions& options);

// The clients named by --clients and the repeatable --client (taken whole,
// it may hold ';'), or every client: a name that matches no client is a
// warning, and no match at all an error (a blotter of nobody is never what
// was meant).
QStringList blotterClients(const CliOptions& args, ClientDatabase& db, ReportContext& ctx);

// --agent, --from, --to, --clients, with the help texts of the dates.
QList<QCommandLineOption> blotterRunOptions(
    const QString& fromHelp = QStringLiteral("First date of the range."),
    const QString& toHelp = QStringLiteral("Last date of the range."));
// --no-stocks, --no-vann, --no-vlife.
QList<QCommandLineOption> tradeSectionOptions();
// --email, --subject, --message.
QList<QCommandLineOption> blotterEmailOptions();

// The e-mail settings, checked before any report is built: a recipient, the
// settings file, a sender address and a host name that can be used.
EmailSettings blotterMailSettings(const CliOptions& args);
// Checks the e-mail settings when --email is given.
void checkBlotterMailLine(const CliOptions& args);

// Writes the HTML edition into the private directory and sends it to --email.
void emailBlotterEdition(const CliOptions& args, ReportContext& ctx,
    const std::function<void(ReportCanvas&)>& printHtml, const QString& title);

// A blotter's print routines, all taking the blotter's own options.
template <class Options> struct BlotterRoutines {
    void (*print)(ReportCanvas&, ReportContext&, const Options&);
    void (*printHtml)(ReportCanvas&, ReportContext&, const Options&);
    void (*exportRows)(TableExport&, ReportContext&, const Options&);
    QString title;
};

// The run of a blotter: its printout, its HTML edition (sent first when
// --email is given) and its rows for --csv / --xlsx.
template <class Options>
ReportRun blotterRun(const CliOptions& args, ReportContext& ctx, const Options& options,
    const BlotterRoutines<Options>& routines)
{
    const auto html = [&ctx, options, f = routines.printHtml](
                          ReportCanvas& canvas) { f(canvas, ctx, options); };
    if (args.isSet(QStringLiteral("email")))
        emailBlotterEdition(args, ctx, html, routines.title);
    ReportRun run;
    run.print
        = [&ctx, options, f = routines.print](ReportCanvas& canvas) { f(canvas, ctx, options); };
    run.printHtml = html;
    run.exportRows
        = [&ctx, options, f = routines.exportRows](TableExport& out) { f(out, ctx, options); };
    return run;
}
