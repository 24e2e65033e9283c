/*
 * Defines the brokers-book command: the shared blotter flags and the three trade-section flags
 * become BrokersBookOptions, which blotterRun binds to the brokersbook print, HTML and export
 * routines.
 */
#include "cli/BlotterCommand.h"
#include "compliance/BlotterLookups.h"
#include "compliance/BrokersBookReport.h"
#include "data/ClientDatabase.h"
#include "output/FontRole.h"
#include "output/ReportContext.h"

namespace {

BrokersBookOptions readOptions(const CliOptions& args, ClientDatabase& db)
{
    BrokersBookOptions o;
    readBlotterRun(args, db, o);
    // Client names are split and trimmed but not checked against the client list; with no
    // --clients every client is taken.
    o.SelectedClients = blotterNameList(args, QStringLiteral("clients"), allClientNames(db));
    o.chkStocks = !args.isSet(QStringLiteral("no-stocks"));
    o.chkVann = !args.isSet(QStringLiteral("no-vann"));
    o.chkVLife = !args.isSet(QStringLiteral("no-vlife"));
    return o;
}

} // namespace

ReportCommand brokersBookCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("brokers-book");
    c.description = QStringLiteral("every trade of one agent per client, in date order");
    c.title = brokersbook::Title;
    c.hasHtmlEdition = true;
    c.hasExports = true;
    c.orientation = Orientation::Landscape;
    c.deliveringOption = QStringLiteral("email");
    c.options = blotterRunOptions();
    c.options += tradeSectionOptions();
    c.options += blotterEmailOptions();
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        // Fonts are set before blotterRun because, with --email, it prints the HTML edition during
        // prepare.
        ctx.fonts = FontRoles::compliance();
        const BrokersBookOptions options = readOptions(args, *ctx.database);
        return blotterRun(args, ctx, options,
            BlotterRoutines<BrokersBookOptions> {brokersbook::printTransactions,
                brokersbook::printHtmlEdition, brokersbook::exportTransactions,
                brokersbook::Title});
    };
    return c;
}
