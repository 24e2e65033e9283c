#pragma once

#include "cli/CliOptions.h"
#include "output/ReportCanvas.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct ReportContext;
class TableExport;

// One prepared run of a report: its print routine bound to the options the
// command line gave, and the page events it wants.
struct ReportRun {
    std::function<void(ReportCanvas&)> print;
    std::function<void(ReportCanvas&)> printHtml; // the HTML edition; empty: print
    ReportCanvas::PageEvent pageHeader;
    ReportCanvas::PageEvent pageFooter;
    std::optional<Orientation> orientation; // chosen by the options (a style), else the command's
    // The printout's rows as data, for --csv / --xlsx.
    std::function<void(TableExport&)> exportRows;
};

// A report merivane-report can run. Each report has one file
// src/cli/<Name>Command.cpp with a function returning its command, listed in
// allReportCommands() (ReportCommands.cpp).
struct ReportCommand {
    QString name; // what the user types: "sample", "ytd", "trade-blotter"
    QString description; // one line for --list
    QString title; // the document title (PDF metadata, print job, HTML title)
    bool hasHtmlEdition = false; // accepts --html FILE
    QString htmlStyleSheet; // of the HTML edition's head
    bool hasExports = false; // accepts --csv DIR and --xlsx FILE
    bool orientationOpen = false; // accepts --landscape / --portrait
    Orientation orientation = Orientation::Portrait; // fixed, or the default when open
    QList<QCommandLineOption> options; // the report's own flags
    // A flag of the report's own that delivers it (the blotter's "email"): with
    // it, no file or printer destination is needed.
    QString deliveringOption;
    // Options that may be given more than once; any other option given twice
    // is an error.
    QStringList repeatableOptions;
    // Checks the command line before anything is opened (optional). Throws
    // CliError.
    std::function<void(const CliOptions& args)> checkLine;
    // The engine's own demonstration, listed apart from the agency's reports.
    bool engineDemo = false;

    // Reads the report's flags into its options struct and binds the print
    // routine to it. The context is started up: database open, disclaimer
    // read, today set. Throws CliError for a bad value, DatabaseError for a
    // database problem.
    std::function<ReportRun(const CliOptions& args, ReportContext& ctx)> prepare;
};

// Every report of the command line, in --list order.
QList<ReportCommand> allReportCommands();
// The command of that name, or null.
const ReportCommand* findReportCommand(const QList<ReportCommand>& commands, const QString& name);
