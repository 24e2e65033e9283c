#pragma once

#include "cli/ReportCommand.h"
#include "output/Furniture.h"

#include <QCommandLineOption>
#include <QDate>
#include <QStringList>

#include <functional>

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

// "A;B;C" as the user typed it, or everything the window's grid would hold.
QStringList blotterNameList(const CliOptions& args, const QString& name, const QStringList& all);

// The ComAgent row of --agent (names compare exactly).
AgentInfo blotterAgent(const CliOptions& args, ClientDatabase& db);

// --agent, --from, --to, --clients.
QList<QCommandLineOption> blotterRunOptions();
// --email, --subject, --message.
QList<QCommandLineOption> blotterEmailOptions();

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
