/*
 * Defines the cross-posting command on top of the shared blotter machinery in BlotterCommand. Its
 * flag list is the common blotter run options, then its own product-types, companies and kind
 * flags, then the email options, and the email flag delivers the report without a file
 * destination. At prepare time the compliance fonts are set on the context, the options are read
 * against the open database, and blotterRun binds the cross-posting print, HTML and export
 * routines. The command is landscape only, and it accepts --html as well as --csv and --xlsx.
 */
#include "cli/BlotterCommand.h"
#include "compliance/BlotterLookups.h"
#include "compliance/CrossPostingReport.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/FontRole.h"
#include "output/ReportContext.h"

namespace {

TradeSection kindOf(const CliOptions& args)
{
    return blotterChoice<TradeSection>(args, QStringLiteral("kind"),
        {{QStringLiteral("stocks"), TradeSection::Stocks},
            {QStringLiteral("vann"), TradeSection::Vann},
            {QStringLiteral("vlife"), TradeSection::VLife}},
        QStringLiteral("stocks, vann or vlife"));
}

CrossPostingOptions readOptions(const CliOptions& args, ClientDatabase& db)
{
    CrossPostingOptions o;
    // The fields common to every blotter report are filled in first, and only then the lists and
    // kind that belong to cross-posting.
    readBlotterRun(args, db, o);
    // Each list falls back to every name the database holds when its flag is not given, which
    // makes the default cover all clients, all product types and all companies.
    o.SelectedClients = blotterNameList(args, QStringLiteral("clients"), allClientNames(db));
    o.SelectedProductTypes
        = blotterNameList(args, QStringLiteral("product-types"), allProductTypes(db));
    o.SelectedCompanies = blotterNameList(args, QStringLiteral("companies"), allCompanies(db));
    o.kind = kindOf(args);
    return o;
}

} // namespace

ReportCommand crossPostingCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("cross-posting");
    c.description
        = QStringLiteral("every trade in chosen companies and product types, for all clients");
    c.title = crossposting::Title;
    c.hasHtmlEdition = true;
    c.hasExports = true;
    c.orientation = Orientation::Landscape;
    c.deliveringOption = QStringLiteral("email");
    c.options = blotterRunOptions();
    c.options += {
        {QStringLiteral("product-types"),
            QStringLiteral("Product types, separated by ';' (default: all)."),
            QStringLiteral("NAME;NAME")},
        {QStringLiteral("companies"), QStringLiteral("Companies, separated by ';' (default: all)."),
            QStringLiteral("NAME;NAME")},
        {QStringLiteral("kind"),
            QStringLiteral("The product kind: stocks (default), vann or vlife."),
            QStringLiteral("KIND")},
    };
    c.options += blotterEmailOptions();
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        // Fonts are set before the options are read, so the routines that blotterRun binds print
        // with the compliance roles.
        ctx.fonts = FontRoles::compliance();
        const CrossPostingOptions options = readOptions(args, *ctx.database);
        return blotterRun(args, ctx, options,
            BlotterRoutines<CrossPostingOptions> {crossposting::printTransactions,
                crossposting::printHtmlEdition, crossposting::exportTransactions,
                crossposting::Title});
    };
    return c;
}
