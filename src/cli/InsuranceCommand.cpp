/*
 * Defines the insurance command, which prints one client's policy list or projected values. The
 * client is parsed and checked against LClient, and --form picks a definition from the insurance
 * report project, which in turn sets the run's orientation. The print lambda keeps the project
 * alive through a shared pointer because it holds a reference to the definition inside it.
 */
#include "cli/ReportArguments.h"
#include "cli/ReportCommand.h"
#include "core/ProgramDir.h"
#include "data/ClientDatabase.h"
#include "output/ReportContext.h"
#include "reports/insurance/InsuranceReport.h"

#include <memory>

namespace {

// "ID" (the primary client) or "ID/DEP".
ClientKey parseClient(const CliOptions& args, ClientDatabase& db)
{
    // The flag is required, and leaving it out is a usage error with exit 2.
    if (!args.isSet(QStringLiteral("client")))
        throw CliError(QStringLiteral("insurance needs --client ID[/DEP]"));
    const QString text = args.value(QStringLiteral("client")).trimmed();
    // Unlike --clients, a dependent is allowed here: "12/3" selects dependent 3 of client 12, and
    // "12" selects dependent 0.
    const std::optional<ClientKey> key = parseClientKey(text);
    if (!key)
        throw CliError(
            QStringLiteral("bad value \"%1\" for --client: ID or ID/DEP is expected").arg(text));
    // A well-formed key that is not in LClient is a run failure with exit 1, not a usage error.
    if (!clientExists(db, *key))
        throw CliError(
            QStringLiteral("LClient has no client %1/%2").arg(key->ClientID).arg(key->DependentID),
            CliError::Failure);
    return *key;
}

InsuranceForm parseForm(const CliOptions& args)
{
    // Both an empty and an absent --form mean the policy list, and matching ignores case.
    const QString text = args.value(QStringLiteral("form")).toLower();
    if (text.isEmpty() || text == QLatin1String("list"))
        return InsuranceForm::PolicyList;
    if (text == QLatin1String("values"))
        return InsuranceForm::ProjectedValues;
    throw CliError(QStringLiteral("bad value \"%1\" for --form: list or values is expected")
                       .arg(args.value(QStringLiteral("form"))));
}

} // namespace

ReportCommand insuranceCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("insurance");
    c.description = QStringLiteral("one client's policies: policy list or projected values");
    c.title = insurance::JobTitle;
    c.options = {
        {QStringLiteral("client"),
            QStringLiteral("The client: ID, or ID/DEP for a dependent (required)."),
            QStringLiteral("ID[/DEP]")},
        {QStringLiteral("form"),
            QStringLiteral("list (Policy List, default) or values (Projected "
                           "Values)."),
            QStringLiteral("list|values")},
    };
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        InsuranceOptions o;
        o.client = parseClient(args, *ctx.database);
        o.form = parseForm(args);
        // The report project is read from the program directory at every prepare, so a missing or
        // broken project file fails here, before any print.
        const auto project = std::make_shared<rdef::ReportProject>(
            rdef::loadReportProject(insurance::projectPath(programDir())));
        const rdef::ReportDefinition& definition
            = project->report(insurance::definitionName(o.form));
        ReportRun run;
        run.orientation = definition.orientation;
        // Capturing project keeps the referenced definition valid; ctx is captured by reference
        // and must outlive the run.
        run.print = [&ctx, o, project, &definition](
                        ReportCanvas& canvas) { printInsuranceReport(canvas, ctx, definition, o); };
        return run;
    };
    return c;
}
