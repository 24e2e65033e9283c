/*
 * Builds the trade-blotter command on the shared blotter helpers. It offers an HTML edition, CSV
 * and XLSX exports, landscape pages, and `--email`, which lets the report deliver itself instead
 * of writing a destination. Its `prepare` step sets compliance fonts, checks the mail settings,
 * reads the options, and lets `blotterRun` assemble the print, HTML and export routines.
 */
#include "cli/BlotterCommand.h"
#include "compliance/BlotterLookups.h"
#include "compliance/TradeBlotterReport.h"
#include "data/ClientDatabase.h"
#include "output/FontRole.h"
#include "output/ReportContext.h"

namespace {

TradeBlotterOptions readOptions(const CliOptions& args, ClientDatabase& db, ReportContext& ctx)
{
    TradeBlotterOptions o;
    readBlotterRun(args, db, o);
    // Clients come from `--clients` and the repeatable `--client`, read through the shared blotter
    // helper.
    o.SelectedClients = blotterClients(args, db, ctx);
    // Product type names are checked against every product type in the database, which is also the
    // default.
    o.SelectedProductTypes
        = blotterNameList(args, QStringLiteral("product-types"), allProductTypes(db));
    o.chkStocks = !args.isSet(QStringLiteral("no-stocks"));
    o.chkvann = !args.isSet(QStringLiteral("no-vann"));
    o.chkVLife = !args.isSet(QStringLiteral("no-vlife"));
    return o;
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
    // `--email` with no file or printer option makes the destination `None`.
    c.deliveringOption = QStringLiteral("email");
    c.options = blotterRunOptions(
        QStringLiteral("First transaction date."), QStringLiteral("Last transaction date."));
    c.options += {
        {QStringLiteral("client"),
            QStringLiteral("Search name of one client, taken whole (may contain ';'); may be "
                           "given more than once, with or without --clients."),
            QStringLiteral("NAME")},
        {QStringLiteral("product-types"),
            QStringLiteral("Product types, separated by ';' (default: all)."),
            QStringLiteral("NAME;NAME")},
    };
    c.options += tradeSectionOptions();
    c.options += blotterEmailOptions();
    // Exempt from the given-once check, since each `--client` adds one whole name.
    c.repeatableOptions = {QStringLiteral("client")};
    // Runs before the database is opened; `prepare` runs the same check again before reading
    // options.
    c.checkLine = checkBlotterMailLine;
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        ctx.fonts = FontRoles::compliance();
        // The mail settings are checked before the options are read.
        checkBlotterMailLine(args);
        const TradeBlotterOptions options = readOptions(args, *ctx.database, ctx);
        return blotterRun(args, ctx, options,
            BlotterRoutines<TradeBlotterOptions> {
                printTransactions, printHtmlEdition, exportTransactions, tradeblotter::Title});
    };
    return c;
}
