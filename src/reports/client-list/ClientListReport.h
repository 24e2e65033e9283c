#pragma once

#include "output/definitions/DefinitionPrinter.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

class ReportCanvas;
class ReportStatus;
struct ReportContext;

// The two styles, in the window's order.
enum class ClientListStyle { Simple, Quadrant };

namespace clientlist {

inline const QString ProjectFile = QStringLiteral("CReport.rav");
inline const QString JobTitle = QStringLiteral("Client List");
inline const QString ConnectionName = QStringLiteral("BrenvoxClientConnection");
// "ClientList" or "QuadReport".
QString definitionName(ClientListStyle style);
QString projectPath(const QString& programDir);

// The fields the lists offer, alphabetical.
const QStringList& sortFields();
const QStringList& whereFields();
// "Equals", "Greater Than", "Less Than" and the operators they give.
const QStringList& operatorCaptions();
QString operatorSymbol(const QString& caption); // empty for an unknown caption
// "From Least to Greatest", "From Greatest to Least".
const QStringList& directionCaptions();

// A condition as the list keeps it: field, blank, operator, blank, the value
// between double quotes exactly as typed.
QString conditionText(const QString& field, const QString& operatorCaption, const QString& value);

struct Condition {
    QString field; // one of whereFields(), as the list spells it
    QString op; // "=", ">" or "<"
    QString value;
};
// Reads a kept condition text back; nothing when it does not have that shape
// or names a field or operator outside the fixed lists.
std::optional<Condition> parseCondition(const QString& text);

// A stored sort field or condition that cannot be turned into a query.
class ClientListError : public std::runtime_error {
public:
    explicit ClientListError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    QString message() const { return message_; }

private:
    QString message_;
};

// The client query: its lines as the list builds them, with each value a
// bound parameter (":P1" ...) instead of text pasted between quotes.
struct ClientQuery {
    QString sql;
    QList<QPair<QString, QString>> params; // name without colon, value
};
// Throws ClientListError for a condition or sort field that cannot be read.
ClientQuery buildClientQuery(
    const QStringList& sortStrings, bool descending, const QStringList& whereStrings);

} // namespace clientlist

// The sort fields and conditions the user composes, with the lists' rules.
struct ClientListChoices {
    QStringList sortStrings; // in the order added
    QStringList whereStrings;

    // Appends the field unless exactly that text is there already.
    bool addSort(const QString& field);
    // Appends the condition; repeats and empty values are accepted.
    void addCondition(const QString& field, const QString& operatorCaption, const QString& value);
    void removeSort(int index); // nothing for an index outside the list
    void removeCondition(int index);
};

struct ClientListOptions {
    ClientListStyle style = ClientListStyle::Simple;
    QStringList sortStrings;
    bool descending = false; // "From Greatest to Least"
    QStringList whereStrings;
    QString include, exclude; // tag lists
};

// The rows of the client query that pass the tag filter, tested as they are
// offered; each step through the query adds 1 to the status progress.
class TagFilteredConnection : public DataConnection {
public:
    TagFilteredConnection(
        DataConnection& rows, QString include, QString exclude, ReportStatus* status);

    QStringList fieldNames() const override { return rows_.fieldNames(); }
    bool first() override;
    bool next() override;
    bool onRow() const override { return rows_.onRow(); }
    bool isEmpty(int field) const override { return rows_.isEmpty(field); }
    QString text(int field) const override { return rows_.text(field); }
    double number(int field) const override { return rows_.number(field); }
    QDate date(int field) const override { return rows_.date(field); }

    bool passes() const; // the current row's tags pass the filter

private:
    bool skipToPassing(bool onRow);

    DataConnection& rows_;
    QString include_, exclude_;
    ReportStatus* status_;
    int tagField_ = -1;
};

// The job's print event: the client query built from the options, the status
// progress set to its rows, the chosen definition over the filtered rows.
// Throws ClientListError or DatabaseError before anything is printed.
void printClientList(ReportCanvas& canvas, ReportContext& ctx,
    const rdef::ReportDefinition& definition, const ClientListOptions& options);
