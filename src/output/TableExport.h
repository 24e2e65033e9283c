#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// A column of an exported table: its heading, the kind of its cells and, for
// numbers, the pattern the printout uses (also the spreadsheet's format).
struct ExportColumn {
    enum Kind { Text, Date, Number };
    QString heading;
    Kind kind = Text;
    QString pattern; // number pattern, e.g. "\"$\"#,##0.00;(\"$\"#,##0.00)"
    int decimals = 0; // of the plain number in CSV
};

// The rows of a report as data, section by section, fed by the same row
// source and selection as the printout. One exporter serves every report.
class TableExport {
public:
    virtual ~TableExport() = default;
    virtual void beginSection(const QString& name, const QList<ExportColumn>& columns) = 0;
    // One value per column: QDate for Date, double for Number, QString for Text.
    virtual void row(const QVariantList& cells) = 0;
    // Writes what is left; answers the files written. Throws std::runtime_error.
    virtual QStringList finish() = 0;
    void setDescription(const QString& title, const QString& subject)
    {
        title_ = title;
        subject_ = subject;
    }

protected:
    QString title_, subject_;
};

// One CSV file per section in a directory: "<base> - <section>.csv", RFC 4180,
// UTF-8, a heading line, dates as YYYY-MM-DD, numbers plain with the printed
// decimals. A text that a spreadsheet would take for a formula is prefixed
// with an apostrophe. The files take their places together at finish(), or
// none does (see OutputFile).
std::unique_ptr<TableExport> makeCsvExport(const QString& directory, const QString& baseName);
// One workbook, one sheet per section, typed cells in the printout's formats;
// written whole or not at all.
std::unique_ptr<TableExport> makeXlsxExport(const QString& file);

// The CSV text of one cell (exposed for tests).
QString csvCell(const QVariant& value, const ExportColumn& column);
// A section name as a file name part or sheet name: no / \ : * ? [ ] characters.
QString exportName(const QString& section, int maxLength);
