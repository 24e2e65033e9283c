#pragma once

// Report definitions: page layouts kept in a project file beside the program
// (JSON, human-editable; the format is described in FORMAT.md next to this
// header), read once and laid out on a ReportCanvas by DefinitionPrinter.

#include "output/ReportCanvas.h"

#include <QList>
#include <QMap>
#include <QString>

#include <stdexcept>

namespace rdef {

// A project file that is missing, cannot be read or does not describe
// definitions, or a definition that does not fit its data. The message names
// the file and, for what is wrong inside it, the line.
class DefinitionError : public std::runtime_error {
public:
    explicit DefinitionError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    QString message() const { return message_; }

private:
    QString message_;
};

enum class BandKind {
    ReportHeader,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    PageFooter,
    Summary
};

enum class ItemKind { Text, Line, Box };
enum class Align { Left, Center, Right };

struct FontDef {
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// One piece of a text template.
struct Segment {
    enum Kind { Literal, Field, Page, Today, Count, Sum };
    Kind kind = Literal;
    QString text; // Literal: the text
    QString connection; // Field, Sum: the connection (the band's when none was written)
    QString field; // Field, Sum
    QString pattern; // number or date pattern; empty prints the field as it stands
};

struct Item {
    ItemKind kind = ItemKind::Text;
    QList<Segment> segments; // Text
    double x = 0, y = 0; // Text: start and baseline; Line: first end; Box: top left
    double x2 = 0, y2 = 0; // Line: second end
    double width = 0, height = 0; // Text: room (0: none); Box: size
    Align align = Align::Left;
    bool uncut = false; // Text wider than its room is printed smaller, never cut
    bool hideEmpty = false; // a Text whose fields are all empty prints nothing
    FontDef font;
    double lineWidth = 1; // points
};

struct Band {
    BandKind kind = BandKind::Detail;
    double height = 0;
    QString connection; // Detail: the rows it walks; others: where bare field names read
    QString groupBy; // GroupHeader, GroupFooter: the field whose change starts a group
    bool repeat = false; // ColumnHeader, GroupHeader: printed again on each new page
    int columns = 1; // Detail: rows across the page
    double columnWidth = 0; // Detail: 0 divides the room between the margins
    QList<Item> items;
    int line = 0; // where it starts in the project file, for messages
};

struct ReportDefinition {
    QString file; // the project file's name, for messages
    QString name;
    Orientation orientation = Orientation::Portrait;
    double marginTop = 0.5, marginBottom = 0.5, marginLeft = 0.5, marginRight = 0.5;
    QList<Band> bands; // in print order; page header and footer wherever they stand

    // Connections the definition reads (by name, as written).
    QStringList connections() const;
};

class ReportProject {
public:
    QString file; // path it was read from
    QMap<QString, ReportDefinition> reports; // by name, as written

    // The definition of that name; throws DefinitionError naming the file.
    const ReportDefinition& report(const QString& name) const;
};

// Reads a project file: a regular file (or a link to one) of at most a few
// MiB. Throws DefinitionError.
ReportProject loadReportProject(const QString& path);
// Reads a project from text; fileName is used in messages.
ReportProject parseReportProject(const QByteArray& json, const QString& fileName);

} // namespace rdef
