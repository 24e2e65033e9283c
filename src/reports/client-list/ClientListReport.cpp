/*
 * Turns the client list's sort fields and conditions into one query over LCLIENT and prints its
 * rows through a report definition. ClientListChoices keeps conditions as display text built by
 * conditionText. buildClientQuery reads each one back with parseCondition, checks field names
 * against fixed lists before placing them in the SQL, and binds every value as a parameter.
 * printClientList counts the query's rows to set the progress range, runs the query, and offers
 * its rows to the definition through TagFilteredConnection, which skips rows whose Tag field fails
 * the include or exclude list.
 */
#include "reports/client-list/ClientListReport.h"

#include "core/MatchTags.h"
#include "data/Query.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"

#include <QDir>

namespace clientlist {

QString definitionName(ClientListStyle style)
{
    return style == ClientListStyle::Quadrant ? QStringLiteral("QuadReport")
                                              : QStringLiteral("ClientList");
}

QString projectPath(const QString& programDir)
{
    return QDir(programDir).filePath(ProjectFile);
}

const QStringList& sortFields()
{
    static const QStringList f = {"AgentName", "AgentNo", "City", "ClientID", "DependentID",
        "FirstName", "LastName", "State", "ZipCode"};
    return f;
}

const QStringList& whereFields()
{
    static const QStringList f
        = {"AgentName", "AgentNo", "City", "FirstName", "LastName", "State", "ZipCode"};
    return f;
}

const QStringList& operatorCaptions()
{
    static const QStringList c = {"Equals", "Greater Than", "Less Than"};
    return c;
}

QString operatorSymbol(const QString& caption)
{
    static const QStringList symbols = {"=", ">", "<"};
    // symbols runs parallel to operatorCaptions. An unknown caption gives an empty string, and
    // conditionText then yields text such as City  "x", which parseCondition rejects because the
    // operator position holds a blank.
    const qsizetype i = operatorCaptions().indexOf(caption);
    return i < 0 ? QString() : symbols[i];
}

const QStringList& directionCaptions()
{
    static const QStringList c = {"From Least to Greatest", "From Greatest to Least"};
    return c;
}

QString conditionText(const QString& field, const QString& operatorCaption, const QString& value)
{
    return field + u' ' + operatorSymbol(operatorCaption) + QStringLiteral(" \"") + value + u'"';
}

std::optional<Condition> parseCondition(const QString& text)
{
    // Field and operator are fixed words; the value is everything between the
    // first and the last double quote, quotes in it included.
    const qsizetype blank = text.indexOf(u' ');
    // Needs room for the operator, a blank and two quotes after the first blank, so the closing
    // quote can't also be the opening one. For City = "Austin" (15 characters), blank is 4, op is
    // "=", and the value is mid(8, 6), Austin.
    if (blank < 0 || text.size() < blank + 5)
        return std::nullopt;
    Condition c;
    c.field = text.left(blank);
    if (!whereFields().contains(c.field))
        return std::nullopt;
    c.op = text.mid(blank + 1, 1);
    if (c.op != u"=" && c.op != u">" && c.op != u"<")
        return std::nullopt;
    if (text.mid(blank + 2, 2) != QStringLiteral(" \"") || !text.endsWith(u'"'))
        return std::nullopt;
    // The length size-blank-5 drops everything up to the opening quote and also the closing quote;
    // City = "" gives an empty value.
    c.value = text.mid(blank + 4, text.size() - blank - 5);
    return c;
}

ClientQuery buildClientQuery(
    const QStringList& sortStrings, bool descending, const QStringList& whereStrings)
{
    QStringList lines = {QStringLiteral("SELECT * FROM LCLIENT ")};
    ClientQuery q;
    if (!whereStrings.isEmpty()) {
        lines << QStringLiteral("WHERE ");
        for (qsizetype i = 0; i < whereStrings.size(); ++i) {
            const std::optional<Condition> c = parseCondition(whereStrings[i]);
            if (!c)
                throw ClientListError(
                    QStringLiteral("The condition \"%1\" cannot be read, so the list was not "
                                   "printed. Remove it and add it again.")
                        .arg(whereStrings[i]));
            // Parameters are numbered by condition position, so the second condition binds :P2.
            const QString param = QStringLiteral("P%1").arg(i + 1);
            // For City = "" then State > "M", the lines are (City IS NULL OR City = :P1), AND,
            // State > :P2, with P1 empty and P2 set to M.
            if (i > 0)
                lines << QStringLiteral(" AND ");
            // A blank field is empty text to the user: "= empty" finds it.
            if (c->op == u"=" && c->value.isEmpty())
                lines << QStringLiteral("(%1 IS NULL OR %1 = :%2)").arg(c->field, param);
            else
                lines << QStringLiteral("%1 %2 :%3").arg(c->field, c->op, param);
            q.params << qMakePair(param, c->value);
        }
    }
    if (!sortStrings.isEmpty()) {
        lines << QStringLiteral("ORDER BY ");
        for (qsizetype i = 0; i < sortStrings.size(); ++i) {
            // Sort names go into the SQL unbound, so only names found in sortFields are let
            // through.
            if (!sortFields().contains(sortStrings[i]))
                throw ClientListError(
                    QStringLiteral("The sort field \"%1\" cannot be read, so the list was not "
                                   "printed. Remove it and add it again.")
                        .arg(sortStrings[i]));
            if (i > 0)
                lines << QStringLiteral(", ");
            lines << sortStrings[i];
        }
        lines << (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    // The pieces are joined with newlines, not blanks, so each clause keeps the trailing blank it
    // was built with.
    q.sql = lines.join(u'\n');
    return q;
}

} // namespace clientlist

bool ClientListChoices::addSort(const QString& field)
{
    // Rejects an empty field and exact repeats; the result tells whether the list grew.
    if (field.isEmpty() || sortStrings.contains(field))
        return false;
    sortStrings << field;
    return true;
}

void ClientListChoices::addCondition(
    const QString& field, const QString& operatorCaption, const QString& value)
{
    whereStrings << clientlist::conditionText(field, operatorCaption, value);
}

void ClientListChoices::removeSort(int index)
{
    if (index >= 0 && index < sortStrings.size())
        sortStrings.removeAt(index);
}

void ClientListChoices::removeCondition(int index)
{
    if (index >= 0 && index < whereStrings.size())
        whereStrings.removeAt(index);
}

TagFilteredConnection::TagFilteredConnection(
    DataConnection& rows, QString include, QString exclude, ReportStatus* status)
    : rows_(rows)
    , include_(std::move(include))
    , exclude_(std::move(exclude))
    , status_(status)
{
}

bool TagFilteredConnection::passes() const
{
    // tagField_ is -1 before first() or when the query has no Tag column, and the tags are then
    // empty text.
    const QString tags = tagField_ >= 0 ? rows_.text(tagField_) : QString();
    // An empty include list admits every row, and an empty exclude list removes none.
    return (include_.isEmpty() || matchTags(include_, tags))
        && (exclude_.isEmpty() || !matchTags(exclude_, tags));
}

bool TagFilteredConnection::skipToPassing(bool onRow)
{
    // Each rejected row adds 1 to the progress before the step past it.
    while (onRow && !passes()) {
        if (status_)
            status_->addProgress(1);
        onRow = rows_.next();
    }
    return onRow;
}

bool TagFilteredConnection::first()
{
    const bool on = rows_.first();
    // The Tag column is looked up here, so passes() sees real tags only after first().
    tagField_ = rows_.fieldIndex(QStringLiteral("Tag"));
    return skipToPassing(on);
}

bool TagFilteredConnection::next()
{
    // Counts the step off the current, already offered row; rows skipped after it are counted in
    // skipToPassing.
    if (status_)
        status_->addProgress(1);
    return skipToPassing(rows_.next());
}

void printClientList(ReportCanvas& canvas, ReportContext& ctx,
    const rdef::ReportDefinition& definition, const ClientListOptions& options)
{
    const clientlist::ClientQuery built = clientlist::buildClientQuery(
        options.sortStrings, options.descending, options.whereStrings);
    const auto bindAll = [&](Query& q) {
        for (const auto& [name, value] : built.params)
            q.bind(name, value);
    };
    if (ctx.status) {
        // Wraps the built SQL as a subquery and binds the same parameters, so the count matches
        // the query's rows before the tag filter.
        Query count(*ctx.database, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(built.sql));
        bindAll(count);
        count.exec();
        const qint64 rows = count.next() ? count.integer(0) : 0;
        ctx.status->setProgressMin(0);
        // Progress runs from 0 to rows-1: 10 rows give 0..9, and no rows give a maximum of -1.
        ctx.status->setProgressMax(rows - 1);
        ctx.status->setStatusInfo(QStringLiteral("Please Wait..."));
    }
    auto query = std::make_unique<Query>(*ctx.database, built.sql);
    bindAll(*query);
    query->exec();
    // rows owns the query; filtered and the connections map refer to these locals, which live
    // until executeDefinition returns.
    QueryConnection rows(std::move(query));
    TagFilteredConnection filtered(rows, options.include, options.exclude, ctx.status);
    rdef::Connections connections;
    connections.insert(clientlist::ConnectionName, &filtered);
    rdef::executeDefinition(canvas, definition, connections, ctx);
}
