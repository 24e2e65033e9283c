/*
 * Defines the client-list command, which turns --style, --sort, --desc, --where, --include and
 * --exclude into ClientListOptions. Sort fields and conditions are matched case-insensitively
 * against clientlist's fixed field lists and passed through ClientListChoices, so they reach the
 * report in the same string form the window produces. At prepare time the report project is loaded
 * and the definition for the chosen style is picked, and that definition sets the run's
 * orientation. The query is built once, before printing, so that a bad combination fails early.
 */
#include "cli/ReportCommand.h"
#include "core/ProgramDir.h"
#include "output/ReportContext.h"
#include "reports/client-list/ClientListReport.h"

#include <QRegularExpression>

#include <memory>

namespace {

ClientListStyle parseStyle(const CliOptions& args)
{
    // Matching ignores case, but the error message quotes the value as it was typed.
    const QString text = args.value(QStringLiteral("style")).toLower();
    if (text.isEmpty() || text == QLatin1String("simple"))
        return ClientListStyle::Simple;
    if (text == QLatin1String("quadrant"))
        return ClientListStyle::Quadrant;
    throw CliError(QStringLiteral("bad value \"%1\" for --style: simple or quadrant is expected")
                       .arg(args.value(QStringLiteral("style"))));
}

// Sort fields as the window adds them: from the fixed list, a repeat ignored.
QStringList parseSort(const CliOptions& args)
{
    ClientListChoices choices;
    for (const QString& value : args.values(QStringLiteral("sort")))
        for (const QString& part : value.split(u',', Qt::SkipEmptyParts)) {
            const QString name = part.trimmed();
            QString field;
            for (const QString& f : clientlist::sortFields())
                if (f.compare(name, Qt::CaseInsensitive) == 0)
                    field = f;
            // The whole command fails on the first unknown field, and no partial sort is kept.
            if (field.isEmpty())
                throw CliError(QStringLiteral("bad sort field \"%1\": one of %2 is expected")
                                   .arg(name, clientlist::sortFields().join(QStringLiteral(", "))));
            choices.addSort(field);
        }
    return choices.sortStrings;
}

// "FIELD OP VALUE": a field of the fixed list, =, > or <, and the value (it
// may be empty). One pair of quotes around the value is taken off: the
// condition compares with the text inside them.
QStringList parseWhere(const CliOptions& args)
{
    ClientListChoices choices;
    for (const QString& text : args.values(QStringLiteral("where"))) {
        const QString t = text.trimmed();
        // The first of =, < or > splits the text, so "City = x=y" reads as field City, operator =,
        // value "x=y".
        const qsizetype opAt = t.indexOf(QRegularExpression(QStringLiteral("[=<>]")));
        // With no operator at all the name is empty, so no field matches and the error below is
        // thrown.
        const QString name = opAt < 0 ? QString() : t.left(opAt).trimmed();
        QString field;
        for (const QString& f : clientlist::whereFields())
            if (f.compare(name, Qt::CaseInsensitive) == 0)
                field = f;
        // ">=" and the like would otherwise read as ">" with a value "= ...".
        const bool twoCharacterOp
            = opAt >= 0 && opAt + 1 < t.size() && QStringLiteral("=<>").contains(t.at(opAt + 1));
        if (field.isEmpty() || twoCharacterOp)
            throw CliError(
                QStringLiteral("bad --where \"%1\": FIELD OP VALUE with FIELD one of %2 and OP "
                               "one of =, >, <")
                    .arg(text, clientlist::whereFields().join(QStringLiteral(", "))));
        const QString op = t.mid(opAt, 1);
        // The index into operatorCaptions follows the order =, >, <: for "State > 'NY'" the
        // operator ">" gives 1, and the value becomes NY once its quotes are taken off.
        const int caption = op == u"=" ? 0 : op == u">" ? 1 : 2;
        QString value = t.mid(opAt + 1).trimmed();
        // Only quotes that match at both ends are removed, so "'NY" keeps its single quote.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        choices.addCondition(field, clientlist::operatorCaptions()[caption], value);
    }
    return choices.whereStrings;
}

} // namespace

ReportCommand clientListCommand()
{
    ReportCommand c;
    c.name = QStringLiteral("client-list");
    c.description = QStringLiteral("the agency's clients, sorted and selected, simple or by "
                                   "quadrants");
    c.title = clientlist::JobTitle;
    c.options = {
        {QStringLiteral("style"), QStringLiteral("simple (default) or quadrant."),
            QStringLiteral("STYLE")},
        {QStringLiteral("sort"),
            QStringLiteral("Sort fields, comma-separated, in order (AgentName, AgentNo, City, "
                           "ClientID, DependentID, FirstName, LastName, State, ZipCode)."),
            QStringLiteral("FIELD,...")},
        {QStringLiteral("desc"),
            QStringLiteral("From Greatest to Least (governs the last sort field only).")},
        {QStringLiteral("where"),
            QStringLiteral("A condition \"FIELD OP VALUE\" (OP =, > or <; FIELD AgentName, "
                           "AgentNo, City, FirstName, LastName, State or ZipCode; VALUE may be "
                           "in quotes); repeat for more, all must hold."),
            QStringLiteral("CONDITION")},
        {QStringLiteral("include"), QStringLiteral("Only clients with all these tags."),
            QStringLiteral("TAGS")},
        {QStringLiteral("exclude"), QStringLiteral("Leaves out clients with all these tags."),
            QStringLiteral("TAGS")},
    };
    c.repeatableOptions = {QStringLiteral("sort"), QStringLiteral("where")};
    // Options are read and checked in order, so a bad --style is reported before a bad --sort, and
    // a bad --sort before a bad --where.
    c.prepare = [](const CliOptions& args, ReportContext& ctx) {
        ClientListOptions o;
        o.style = parseStyle(args);
        o.sortStrings = parseSort(args);
        o.descending = args.isSet(QStringLiteral("desc"));
        o.whereStrings = parseWhere(args);
        o.include = args.value(QStringLiteral("include"));
        o.exclude = args.value(QStringLiteral("exclude"));
        // The definition is a reference into the project, so the print lambda captures the shared
        // project to keep that reference valid after prepare returns.
        const auto project = std::make_shared<rdef::ReportProject>(
            rdef::loadReportProject(clientlist::projectPath(programDir())));
        const rdef::ReportDefinition& definition
            = project->report(clientlist::definitionName(o.style));
        // A condition that cannot be used is reported before any page is made.
        clientlist::buildClientQuery(o.sortStrings, o.descending, o.whereStrings);
        ReportRun run;
        run.orientation = definition.orientation;
        // ctx is captured by reference, so the context must outlive the returned run.
        run.print = [&ctx, o, project, &definition](
                        ReportCanvas& canvas) { printClientList(canvas, ctx, definition, o); };
        return run;
    };
    return c;
}
