/*
 * Runs one report from the command line without a window. `runReportCli` rewrites `--print` so it
 * always carries a value. `dispatch` then parses once with only the common options, to answer
 * `--list` or general `--help` or to find the report. `runReport` parses again with that report's
 * own options, chooses exactly one destination and checks it. It loads the startup configuration,
 * opens the client database and has the report prepare a `ReportRun`, which `writeHtml`,
 * `writeRows` or `writePages` sends to the destination. Once the command line is accepted, the run
 * is logged as done or failed; any exception reaches the caller as one shortened error line on
 * err.
 */
#include "cli/ReportRunner.h"

#include "cli/CliOptions.h"
#include "cli/CliRunLog.h"
#include "cli/ReportCommand.h"
#include "core/AppLists.h"
#include "core/OutputGuard.h"
#include "core/ProgramDir.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "output/ConsoleStatus.h"
#include "output/HtmlCanvas.h"
#include "output/OutputFile.h"
#include "output/PdfRenderer.h"
#include "output/PngRenderer.h"
#include "output/ReportContext.h"
#include "output/TableExport.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it for preview()
#include "ui/ReportSystem.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <exception>
#include <memory>

namespace {

// Prefixes every error and warning line, and stands in for the executable's full path in help
// text.
const QString kProgram = QStringLiteral("merivane-report");

// The one output a run writes to, built by `chooseDestination`; `runReport` sets `archival`
// afterwards from `--pdfa`.
struct Destination {
    enum Kind {
        Pdf,
        Png,
        Html,
        Print,
        Csv,
        Xlsx,
        // Chosen only when no file or printer option is set and the report's own delivering option
        // is.
        None
    } kind
        = Pdf; // None: the report delivers itself
    QString path; // file, directory or printer (empty: the default printer)
    bool archival = false; // a PDF file as PDF/A-1b
};

// Converts to the local 8-bit encoding and flushes at once, so each line appears as soon as it is
// said.
void say(std::FILE* f, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), f);
    std::fflush(f);
}

// "--print" takes an optional printer name: give the parser a value either way.
QStringList normalizePrintArgument(const QStringList& arguments)
{
    // A word after `--print` that does not start with '-' is always taken as the printer, so the
    // report name must not follow it directly. A printer whose name starts with '-' needs the
    // `--print=NAME` form.
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a != QStringLiteral("--print")) {
            out << a;
        } else if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(u'-')) {
            // `--print HP4` becomes `--print=HP4`; `--print --pdf x` or a trailing `--print`
            // becomes `--print=`, whose empty value means the default printer.
            out << QStringLiteral("--print=") + arguments.at(++i);
        } else {
            out << QStringLiteral("--print=");
        }
    }
    return out;
}

QList<QCommandLineOption> commonOptions()
{
    // Every report accepts these, and they are all the first-pass parser knows. Options given a
    // third argument take a value; the others are flags.
    return {
        {QStringLiteral("list"), QStringLiteral("Names the reports.")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help.")},
        {QStringLiteral("program-dir"),
            QStringLiteral("Where startup.ini and the other program files are."),
            QStringLiteral("DIR")},
        {QStringLiteral("today"), QStringLiteral("Prints as if that were today's date."),
            QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("pdf"), QStringLiteral("Writes the report as a PDF file."),
            QStringLiteral("FILE")},
        {QStringLiteral("png"), QStringLiteral("Writes one PNG image per page into DIR."),
            QStringLiteral("DIR")},
        {QStringLiteral("print"),
            QStringLiteral("Prints on PRINTER (default: the default printer)."),
            QStringLiteral("PRINTER")},
        {QStringLiteral("pdfa"), QStringLiteral("Writes the PDF file as PDF/A-1b, for archiving.")},
    };
}

// Adds to the report's own options the destination and orientation options it offers.
// `chooseDestination` applies the same `hasHtmlEdition` and `hasExports` tests, so it only asks
// the parser about options registered here.
QList<QCommandLineOption> reportOptions(const ReportCommand& c)
{
    QList<QCommandLineOption> all = c.options;
    if (c.hasHtmlEdition)
        all.append({QStringLiteral("html"), QStringLiteral("Writes the HTML edition."),
            QStringLiteral("FILE")});
    if (c.hasExports) {
        all.append({QStringLiteral("csv"),
            QStringLiteral("Writes the rows as CSV files, one per section, into DIR."),
            QStringLiteral("DIR")});
        all.append({QStringLiteral("xlsx"),
            QStringLiteral("Writes the rows as an Excel workbook, one sheet per section."),
            QStringLiteral("FILE")});
    }
    if (c.orientationOpen) {
        all.append({QStringLiteral("landscape"), QStringLiteral("Prints across the paper.")});
        all.append({QStringLiteral("portrait"), QStringLiteral("Prints down the paper.")});
    }
    return all;
}

void setUp(QCommandLineParser& p, const ReportCommand* c)
{
    // Lets `-pdf FILE` be read as `--pdf FILE`.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOptions(commonOptions());
    // With no command (first pass, general help), only the common options are known and the
    // positional argument shows as REPORT.
    if (c)
        p.addOptions(reportOptions(*c));
    p.addPositionalArgument(QStringLiteral("report"), QStringLiteral("The report to run."),
        c ? c->name : QStringLiteral("REPORT"));
}

// The negative field width left-justifies each name in 16 columns. Engine demonstrations go under
// their own heading after the agency reports, and that heading is omitted when there are none.
QString listText(const QList<ReportCommand>& commands)
{
    QString reports, demos;
    for (const ReportCommand& c : commands)
        (c.engineDemo ? demos : reports)
            += QStringLiteral("%1  %2\n").arg(c.name, -16).arg(c.description);
    if (demos.isEmpty())
        return reports;
    return reports + QStringLiteral("\nPage engine demonstration (not an agency report):\n")
        + demos;
}

QString helpText(const ReportCommand* c, const QList<ReportCommand>& commands)
{
    // A fresh parser is built only to get Qt's generated help for exactly the options this report
    // accepts.
    QCommandLineParser p;
    setUp(p, c);
    QString text = c ? QStringLiteral("%1: %2\n\n").arg(c->name, c->description)
                     : QStringLiteral("Runs a report without a window.\n\n");
    // Qt's help text names the executable by its full path; it is replaced by the program name.
    text += p.helpText().replace(QCoreApplication::applicationFilePath(), kProgram);
    // Only general help lists the reports; report help is called with an empty list.
    if (!c)
        text += QStringLiteral("\nReports:\n") + listText(commands);
    return text;
}

Destination chooseDestination(const QCommandLineParser& p, const ReportCommand& c)
{
    // Every offered destination option that is set is collected, so two of them, such as `--pdf
    // a.pdf --print`, are refused rather than one winning.
    QList<Destination> chosen;
    const std::pair<const char*, Destination::Kind> kinds[]
        = {{"pdf", Destination::Pdf}, {"png", Destination::Png}, {"html", Destination::Html},
            {"print", Destination::Print}, {"csv", Destination::Csv}, {"xlsx", Destination::Xlsx}};
    for (const auto& [name, kind] : kinds) {
        const QString option = QString::fromLatin1(name);
        // Options the report does not offer were never added to the parser and are not asked
        // about.
        const bool offered = kind == Destination::Html              ? c.hasHtmlEdition
            : kind == Destination::Csv || kind == Destination::Xlsx ? c.hasExports
                                                                    : true;
        if (offered && p.isSet(option))
            chosen.append({kind, p.value(option)});
    }
    const QString& self = c.deliveringOption;
    // The report's delivering option (trade-blotter's `email`) yields `None` only when no
    // destination was chosen; with `--pdf` as well, the PDF is written.
    if (chosen.isEmpty() && !self.isEmpty() && p.isSet(self))
        return {Destination::None, {}};
    if (chosen.size() != 1)
        throw CliError(
            QStringLiteral("choose one destination: --pdf FILE, --png DIR%1%2 or "
                           "--print [PRINTER]")
                .arg(c.hasHtmlEdition ? QStringLiteral(", --html FILE") : QString(),
                    c.hasExports ? QStringLiteral(", --csv DIR, --xlsx FILE") : QString()));
    // A path of only spaces counts as none. The printer is exempt, since its empty path means the
    // default printer.
    if (chosen[0].kind != Destination::Print && chosen[0].path.trimmed().isEmpty())
        throw CliError(QStringLiteral("the destination needs a file or directory name"));
    return chosen[0];
}

// A file's directory must be there: better to say so before a long run.
// (Whether it can be written is found when the file is opened, also before
// the report is built.)
void checkWritable(const Destination& d)
{
    // CSV output goes into a directory, so that directory itself must already exist.
    if (d.kind == Destination::Csv) {
        if (!QFileInfo(d.path).isDir())
            throw CliError(QStringLiteral("cannot write into \"%1\": the directory does not exist")
                               .arg(d.path),
                CliError::Failure);
        return;
    }
    // PNG directories and printers are not checked here.
    if (d.kind != Destination::Pdf && d.kind != Destination::Html && d.kind != Destination::Xlsx)
        return;
    const QFileInfo file(d.path);
    // A PDF, HTML or XLSX path naming an existing directory is refused before the run starts.
    if (file.isDir())
        throw CliError(QStringLiteral("cannot write \"%1\": it is a directory").arg(d.path),
            CliError::Failure);
    // For `--pdf out/r.pdf` with no `out`, the message names the directory by its absolute native
    // path.
    if (!file.absoluteDir().exists())
        throw CliError(QStringLiteral("cannot write \"%1\": the directory \"%2\" does not exist")
                           .arg(d.path, QDir::toNativeSeparators(file.absolutePath())),
            CliError::Failure);
}

// Returns the matching file name, or an empty string when the directory has none.
QString findStartupIni(const QString& dir)
{
    const QStringList found = QDir(dir).entryList({QStringLiteral("startup.ini")}, QDir::Files);
    return found.isEmpty() ? QString() : found.first();
}

// Reads the configuration, refuses a destination among the agency's own
// files and opens the client database.
std::unique_ptr<ClientDatabase> startUp(
    const QString& programDir, const Destination& dest, ConsoleStatus& status)
{
    // The directory and `startup.ini` are checked before loading, so a wrong `--program-dir` gets
    // a message naming it rather than a failure from inside the loader.
    if (!QFileInfo(programDir).isDir())
        throw CliError(QStringLiteral("the program directory \"%1\" %2 (see --program-dir)")
                           .arg(programDir,
                               QFileInfo::exists(programDir) ? QStringLiteral("is not a directory")
                                                             : QStringLiteral("does not exist")),
            CliError::Failure);
    if (findStartupIni(programDir).isEmpty())
        throw CliError(QStringLiteral("no startup.ini in the program directory \"%1\" (see "
                                      "--program-dir)")
                           .arg(programDir),
            CliError::Failure);
    // Sets the process-wide configuration; everything below reads it through `currentConfig()`.
    setCurrentConfig(StartupConfig::load(programDir));
    // Only file destinations are tested against the configured directories, and that test needs
    // the configuration loaded first.
    if (dest.kind != Destination::Print && dest.kind != Destination::None)
        if (const QString refusal = outputRefusal(dest.path, currentConfig().dirs);
            !refusal.isEmpty())
            throw CliError(refusal, CliError::Failure);
    // A cache another run is preparing is waited for; the status line says
    // so instead of standing still.
    auto db = std::make_unique<ClientDatabase>(currentConfig().dirs, currentConfig().database,
        [&status](const QString& message) { status.setStatusInfo(message); });
    // One report a process: a client report may read its client's rows
    // straight from tables the cache has no copy of yet.
    db->allowSlices();
    // Fills the shared lists that `runReport` copies into the report context after this returns.
    appLists().loadDisclaimer(programDir);
    return db;
}

// True also for a document with no pages at all.
bool blank(const PageDocument& doc)
{
    for (const Page& page : doc.pages())
        if (!page.ops.empty())
            return false;
    return true;
}

// Every `ReportAborted` from printing or exporting becomes this failure.
CliError cancelled()
{
    return CliError(
        QStringLiteral("the report was cancelled; nothing was written"), CliError::Failure);
}

// The HTML edition goes to the file as it is printed; the file takes the
// target's place only when complete.
QStringList writeHtml(const ReportCommand& c, const ReportRun& run, const Destination& d)
{
    // Opening before printing means an unwritable target fails before the report is generated.
    OutputFile file(d.path);
    file.open();
    HtmlCanvas canvas(c.title);
    canvas.setOutput(file.device());
    canvas.setStyleSheet(c.htmlStyleSheet);
    canvas.setPageHeaderEvent(run.pageHeader);
    canvas.setPageFooterEvent(run.pageFooter);
    try {
        canvas.beginReport();
        (run.printHtml ? run.printHtml : run.print)(canvas);
        canvas.endReport();
    } catch (const ReportAborted&) {
        throw cancelled();
    }
    // Reached only after `endReport`; an exception before this point leaves any existing target
    // file in place.
    file.commit();
    return {d.path};
}

// The printout's rows as data: every file is written whole or not at all.
QStringList writeRows(
    const ReportCommand& c, const ReportRun& run, const Destination& d, const RunRecord& record)
{
    // CSV writes into the directory `d.path`; XLSX writes the file `d.path`.
    std::unique_ptr<TableExport> out
        = d.kind == Destination::Csv ? makeCsvExport(d.path, c.title) : makeXlsxExport(d.path);
    // The run's options text travels with the rows as their description.
    out->setDescription(c.title, record.optionsText());
    try {
        run.exportRows(*out);
    } catch (const ReportAborted&) {
        throw cancelled();
    }
    // The list of files actually written comes from the exporter, not from `d.path`.
    return out->finish();
}

// A PDF or PNG pages are written page by page as the report is recorded, so
// memory does not grow with the page count; a printer gets the whole document.
QStringList writePages(const ReportCommand& c, const ReportRun& run, const Destination& d,
    Orientation orientation, ConsoleStatus& status, RunRecord& record)
{
    ReportRecording rec;
    rec.orientation = orientation;
    rec.pageFooter = run.pageFooter;
    // The status line shows each page number before the report's own header, if any, is drawn.
    rec.pageHeader = [&run, &status](ReportCanvas& canvas) {
        status.showPageNumber(canvas.currentPage());
        if (run.pageHeader)
            run.pageHeader(canvas);
    };
    std::unique_ptr<PdfRenderer> pdf;
    std::unique_ptr<PngRenderer> png;
    bool printed = false;
    int streamed = 0;
    if (d.kind == Destination::Pdf)
        pdf = std::make_unique<PdfRenderer>(
            d.path, PdfRenderer::Info {c.title, d.archival, record.optionsText()});
    else if (d.kind == Destination::Png)
        png = std::make_unique<PngRenderer>(d.path);
    // Only file renderers get the sink; each page is handed on as it is recorded, and `printed`
    // notes whether any page had drawing operations.
    if (pdf || png)
        rec.pageSink = [&](const PageDocument& doc, const Page& page) {
            printed = printed || !page.ops.empty();
            ++streamed;
            if (pdf)
                pdf->addPage(doc, page);
            else
                png->addPage(doc, page);
        };
    // An empty result means the report was cancelled.
    std::optional<PageDocument> doc = ReportSystem::record(run.print, rec);
    if (!doc)
        throw cancelled();
    // Without a sink, no page was seen yet, so blankness is judged from the whole document.
    if (!(pdf || png) && !blank(*doc))
        printed = true;
    // A run whose pages are all empty writes nothing and fails, rather than producing empty
    // output.
    if (!printed)
        throw CliError(
            QStringLiteral("the report printed nothing; nothing was written"), CliError::Failure);
    // File output counts the pages streamed; for a printer, the recorded document's page count is
    // used.
    const int pages = (pdf || png) ? streamed : doc->pageCount();
    status.setStatusInfo(pages == 1 ? QStringLiteral("Writing 1 page")
                                    : QStringLiteral("Writing %1 pages").arg(pages));
    record.pages = pages;
    if (pdf) {
        pdf->finish();
        return {d.path};
    }
    if (png)
        return png->finish();
    // The printer name may be empty, meaning the default printer. Nothing is returned, since no
    // file was written.
    ReportSystem::write(*doc, {ReportTarget::Printer, d.path}, c.title);
    return {};
}

// Where a run went, for the run log.
QString describe(const Destination& d)
{
    switch (d.kind) {
    case Destination::Pdf:
        return d.archival ? QStringLiteral("PDF/A file") : QStringLiteral("PDF file");
    case Destination::Png:
        return QStringLiteral("PNG images");
    case Destination::Html:
        return QStringLiteral("HTML file");
    case Destination::Csv:
        return QStringLiteral("CSV files");
    case Destination::Xlsx:
        return QStringLiteral("XLSX file");
    case Destination::Print:
        return d.path.isEmpty() ? QStringLiteral("Printer (default)")
                                : QStringLiteral("Printer ") + d.path;
    case Destination::None:
        break;
    }
    // Reached only for `None`, whose case breaks out of the switch.
    return QStringLiteral("Delivered by the report");
}

QDate todayOption(const QCommandLineParser& p)
{
    // Without `--today`, the system date is used.
    if (!p.isSet(QStringLiteral("today")))
        return QDate::currentDate();
    const QDate d = parseIsoDate(p.value(QStringLiteral("today")));
    // An unparsable value is an error naming the value as typed.
    if (!d.isValid())
        throw CliError(QStringLiteral("bad value \"%1\" for --today: a date YYYY-MM-DD is expected")
                           .arg(p.value(QStringLiteral("today"))));
    return d;
}

Orientation orientationOption(const QCommandLineParser& p, const ReportCommand& c)
{
    // A report with a fixed orientation ignores the flags, which it does not offer anyway.
    if (!c.orientationOpen)
        return c.orientation;
    const bool landscape = p.isSet(QStringLiteral("landscape"));
    if (landscape && p.isSet(QStringLiteral("portrait")))
        throw CliError(QStringLiteral("choose --landscape or --portrait, not both"));
    if (landscape)
        return Orientation::Landscape;
    // Neither flag given: the report's default orientation.
    return p.isSet(QStringLiteral("portrait")) ? Orientation::Portrait : c.orientation;
}

// The report's own command line, checked before anything is opened. An
// option that takes one value given twice is an error: silently taking the
// last could write or send somewhere the user did not mean.
void parseReportLine(QCommandLineParser& p, const ReportCommand& c, const QStringList& args)
{
    setUp(p, &c);
    // Now the report's options are registered, so an unknown option fails here, unlike in the
    // first pass.
    if (!p.parse(args))
        throw CliError(p.errorText());
    // The first positional argument is the report name; any second one is an error.
    if (p.positionalArguments().size() > 1)
        throw CliError(
            QStringLiteral("unexpected argument \"%1\"").arg(p.positionalArguments().at(1)));
    QList<QCommandLineOption> all = commonOptions();
    all += reportOptions(c);
    // Only options taking a value are checked, and each is looked up by its last (long) name.
    // `--pdf a --pdf b` fails, while trade-blotter's `--client` may repeat.
    for (const QCommandLineOption& o : all) {
        const QString name = o.names().constLast();
        if (o.valueName().isEmpty() || c.repeatableOptions.contains(name))
            continue;
        if (p.values(name).size() > 1)
            throw CliError(QStringLiteral("--%1 is given more than once: give it once").arg(name));
    }
}

int runReport(const ReportCommand& c, const QStringList& args, std::FILE* out, std::FILE* err)
{
    QCommandLineParser p;
    parseReportLine(p, c, args);
    // Report help is answered before a destination is required, so `REPORT --help` alone works.
    if (p.isSet(QStringLiteral("help"))) {
        say(out, helpText(&c, {}));
        return 0;
    }
    Destination dest = chooseDestination(p, c);
    dest.archival = p.isSet(QStringLiteral("pdfa"));
    // `--pdfa` is refused with any destination but a PDF file.
    if (dest.archival && dest.kind != Destination::Pdf)
        throw CliError(QStringLiteral("--pdfa goes with --pdf FILE"));
    const QDate today = todayOption(p);
    Orientation orientation = orientationOption(p, c);
    // Must come before `startUp`, which reads `programDir()`. Errors above this point are not
    // logged as runs.
    if (p.isSet(QStringLiteral("program-dir")))
        setProgramDir(p.value(QStringLiteral("program-dir")));
    // From here on the run is on record, whether it is written or fails.
    RunRecord record = commandLineRun(c.title, p);
    ConsoleStatus status(err);
    std::unique_ptr<ClientDatabase> db;
    ReportContext ctx;
    QStringList written;
    try {
        checkRunLog();
        // Destination and line checks run before the database is opened, so a mistake fails before
        // the slow part of the run.
        checkWritable(dest);
        const CliOptions options(p, today, orientation);
        // A report-specific check of the option combination.
        if (c.checkLine)
            c.checkLine(options);
        status.setStatusInfo(QStringLiteral("Opening the client database"));
        db = startUp(programDir(), dest, status);
        ctx.database = db.get();
        ctx.DisclaimerLines = appLists().DisclaimerLines;
        ctx.status = &status;
        ctx.today = today;
        ctx.WarningList = &appLists().WarningList;
        ctx.runRecord = &record;
        // `ctx` holds pointers into `db`, `status`, `record` and `appLists()`, all of which
        // outlive the run. The returned run may capture `ctx` by reference.
        const ReportRun run = c.prepare(options, ctx);
        // The report may fix the orientation while preparing, overriding the command line.
        orientation = run.orientation.value_or(orientation);
        // An edition the report mailed while preparing is on record by its
        // file; the rows counted are those of what is written now.
        if (dest.kind != Destination::None)
            record.rows.clear();

        status.setStatusInfo(QStringLiteral("Generating %1").arg(c.title));
        // `None` writes nothing here, so `written` stays empty and the log shows it as delivered
        // by the report.
        if (dest.kind == Destination::Html)
            written = writeHtml(c, run, dest);
        else if (dest.kind == Destination::Csv || dest.kind == Destination::Xlsx)
            written = writeRows(c, run, dest, record);
        else if (dest.kind != Destination::None)
            written = writePages(c, run, dest, orientation, status, record);
    } catch (const std::exception& e) {
        // Only a `CliError` from logging is swallowed; the original exception is then rethrown
        // unchanged.
        try {
            logFailedCommandLineRun(record, describe(dest), QString::fromUtf8(e.what()));
        } catch (const CliError&) {
            // The run's own failure is the one to report.
        }
        throw;
    }
    // The run is logged, and the status line closed, before warnings and paths are printed, so
    // they do not mix with progress output.
    logCommandLineRun(record, describe(dest), written);
    status.closeStatus();
    for (const QString& w : appLists().WarningList)
        say(err,
            QStringLiteral("%1: warning: %2\n").arg(kProgram, w.trimmed())); // lines end in CR LF
    // One written path per line on out, for scripts to read; a printed or self-delivered run
    // prints none.
    for (const QString& w : written)
        say(out, w + u'\n');
    return 0;
}

int dispatch(const QStringList& args, std::FILE* out, std::FILE* err)
{
    const QList<ReportCommand> commands = allReportCommands();
    // First pass: only to find the report; its own flags are not known yet.
    QCommandLineParser first;
    setUp(first, nullptr);
    // Parse errors are ignored here because the report's own options are not registered yet.
    first.parse(args);
    const QStringList positional = first.positionalArguments();
    // `--list` needs nothing else: a mistyped option or a report name with it is refused.
    if (first.isSet(QStringLiteral("list"))) {
        // --list takes nothing else: a typing error is not a listing.
        if (!first.unknownOptionNames().isEmpty())
            throw CliError(
                QStringLiteral("unknown option \"%1\"").arg(first.unknownOptionNames().first()));
        if (!positional.isEmpty())
            throw CliError(QStringLiteral("--list takes no report name"));
        say(out, listText(commands));
        return 0;
    }
    // `--help` without a report gives general help. With a report, it falls through to
    // `runReport`, which shows that report's options.
    if (positional.isEmpty()) {
        if (first.isSet(QStringLiteral("help"))) {
            say(out, helpText(nullptr, commands));
            return 0;
        }
        throw CliError(QStringLiteral("name a report (merivane-report --list names them)"));
    }
    const ReportCommand* c = findReportCommand(commands, positional.first());
    if (!c)
        throw CliError(QStringLiteral("unknown report \"%1\" (merivane-report --list names "
                                      "the reports)")
                           .arg(positional.first()));
    // The full argument list goes on, to be parsed again with the report's options.
    return runReport(*c, args, out, err);
}

// A word too long to read (a pasted or generated argument) is shown by its
// ends: an error message never echoes a whole megabyte back.
QString shortened(const QString& text)
{
    // For a whitespace-free run of 1000 characters, the output is its first 120, then "…(1000
    // characters)…", then its last 40. Runs of 240 or fewer are kept whole, and whitespace is
    // copied as it stands.
    const qsizetype longest = 240;
    QString out;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const qsizetype length = end - start;
        if (length > longest)
            out += text.mid(start, 120) + QStringLiteral("…(%1 characters)…").arg(length)
                + text.mid(end - 40, 40);
        else
            out += text.mid(start, length);
        // Only a long word is shortened; the spaces and short words around it are kept.
        while (end < text.size() && text.at(end).isSpace())
            out += text.at(end++);
        start = end;
    }
    return out;
}

// One line, whatever the message held.
QString oneLine(QString text)
{
    // CR LF is replaced first so it becomes one "; ": "a\r\nb" gives "a; b", whereas replacing
    // '\n' first would leave "a\r; b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("; "));
    text.replace(u'\n', QStringLiteral("; "));
    return shortened(text.trimmed());
}

} // namespace

int runReportCli(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    try {
        // `CliError` carries its own exit code; any other exception exits with 1.
        return dispatch(normalizePrintArgument(arguments), out, err);
    } catch (const CliError& e) {
        say(err, QStringLiteral("%1: error: %2\n").arg(kProgram, oneLine(e.message())));
        return e.exitCode();
    } catch (const std::exception& e) {
        say(err,
            QStringLiteral("%1: error: %2\n").arg(kProgram, oneLine(QString::fromUtf8(e.what()))));
        return 1;
    }
}
