/*
 * Builds the command for the page-engine demonstration report. It offers an HTML edition and both
 * orientations, and is listed among the demos. Its `prepare` step reads `--client`, `--dependent`
 * and `--rows` into `SampleOptions` and returns a run that prints the sample with its page footer.
 */
#include "cli/ReportCommand.h"
#include "output/ReportContext.h"
#include "reports/sample/SampleReport.h"

ReportCommand sampleCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("sample");
    c.description = QStringLiteral("what the page engine can do, with the furniture of a client");
    c.title = QStringLiteral("Merivane Sample Report");
    c.hasHtmlEdition = true;
    c.orientationOpen = true;
    c.engineDemo = true;
    c.options = {
        {QStringLiteral("client"), QStringLiteral("Client ID (default: the first client)."),
            QStringLiteral("ID")},
        {QStringLiteral("dependent"), QStringLiteral("Dependent ID of the client (default 0)."),
            QStringLiteral("ID")},
        {QStringLiteral("rows"), QStringLiteral("Rows of the long table (default 60)."),
            QStringLiteral("N")},
    };
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        SampleOptions options;
        options.clientId = args.integer(QStringLiteral("client"), 0, 1);
        options.dependentId = args.integer(QStringLiteral("dependent"), 0, 0);
        options.rows = args.integer(QStringLiteral("rows"), options.rows, 0, 100000);
        ReportRun run;
        // The options are copied into the lambda; `ctx` is captured by reference, so it must
        // outlive the run, as `runReport`'s context does.
        run.print = [&ctx, options](ReportCanvas& canvas) { printSample(canvas, ctx, options); };
        run.pageFooter = printSamplePageFooter;
        return run;
    };
    return c;
}
