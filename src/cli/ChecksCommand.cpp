/*
 * Defines the checks command. The blotter agent and dates, client and company lists, five product
 * flags, a section order and a heading shade become ChecksOptions, which blotterRun binds to the
 * checks print, HTML and export routines. The compliance fonts are set first, since with --email
 * the HTML edition is printed during prepare.
 */
#include "cli/BlotterCommand.h"
#include "compliance/BlotterLookups.h"
#include "compliance/ChecksReport.h"
#include "data/ClientDatabase.h"
#include "output/FontRole.h"
#include "output/ReportContext.h"

namespace {

CheckSort sortOf(const CliOptions& args)
{
    // An empty --sort picks the first pair, DateReceived; words compare exactly, so "Sent" is
    // refused.
    return blotterChoice<CheckSort>(args, QStringLiteral("sort"),
        {{QStringLiteral("received"), CheckSort::DateReceived},
            {QStringLiteral("sent"), CheckSort::DateSent},
            {QStringLiteral("sent-to"), CheckSort::SentTo}},
        QStringLiteral("received, sent or sent-to"));
}

QColor shadeOf(const CliOptions& args)
{
    if (!args.isSet(QStringLiteral("shade")))
        return QColor(Qt::yellow);
    // An unset flag gives yellow without parsing; otherwise any text QColor cannot read, an empty
    // value included, gives an invalid colour and an error.
    const QColor colour(args.value(QStringLiteral("shade")));
    if (!colour.isValid())
        throw CliError(QStringLiteral("bad value \"%1\" for --shade: a colour name or #RRGGBB")
                           .arg(args.value(QStringLiteral("shade"))));
    return colour;
}

ChecksOptions readOptions(const CliOptions& args, ClientDatabase& db)
{
    ChecksOptions o;
    readBlotterRun(args, db, o);
    o.SelectedClients = blotterNameList(args, QStringLiteral("clients"), allClientNames(db));
    // With the flag absent, companies come from allCompanies just as clients come from
    // allClientNames; neither list is checked for unknown names here.
    o.SelectedCompanies = blotterNameList(args, QStringLiteral("companies"), allCompanies(db));
    o.chkStocks = !args.isSet(QStringLiteral("no-stocks"));
    o.chkVann = !args.isSet(QStringLiteral("no-vann"));
    o.chkVLife = !args.isSet(QStringLiteral("no-vlife"));
    // Each flag that is absent leaves its section on, so by default all five are true.
    o.chkAnnuities = !args.isSet(QStringLiteral("no-annuities"));
    o.chkPolicies = !args.isSet(QStringLiteral("no-policies"));
    o.sort = sortOf(args);
    o.shade = shadeOf(args);
    return o;
}

} // namespace

ReportCommand checksCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("checks");
    c.description = QStringLiteral("checks received and sent on for one agent, per product kind");
    c.title = checks::Title;
    c.hasHtmlEdition = true;
    c.hasExports = true;
    c.orientation = Orientation::Landscape;
    c.deliveringOption = QStringLiteral("email");
    c.options = blotterRunOptions();
    c.options += {
        {QStringLiteral("companies"), QStringLiteral("Companies, separated by ';' (default: all)."),
            QStringLiteral("NAME;NAME")},
        {QStringLiteral("no-stocks"), QStringLiteral("Leaves out stocks and funds.")},
        {QStringLiteral("no-vann"), QStringLiteral("Leaves out variable annuities.")},
        {QStringLiteral("no-vlife"), QStringLiteral("Leaves out variable life.")},
        {QStringLiteral("no-annuities"), QStringLiteral("Leaves out annuities.")},
        {QStringLiteral("no-policies"), QStringLiteral("Leaves out policies.")},
        {QStringLiteral("sort"),
            QStringLiteral("Order of each section: received (default), sent or sent-to."),
            QStringLiteral("ORDER")},
        {QStringLiteral("shade"),
            QStringLiteral("Colour of the headings' cells (default: yellow)."),
            QStringLiteral("COLOR")},
    };
    c.options += blotterEmailOptions();
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        ctx.fonts = FontRoles::compliance();
        const ChecksOptions options = readOptions(args, *ctx.database);
        return blotterRun(args, ctx, options,
            BlotterRoutines<ChecksOptions> {checks::printTransactions, checks::printHtmlEdition,
                checks::exportTransactions, checks::Title});
    };
    return c;
}
