/*
 * Turns one field of a table's current row into text chosen by the field's type, quotes text for
 * CSV, and builds a type label that adds the size for sized types. Null fields become empty text
 * before any typed getter is called.
 */
#include "CellFormat.h"

#include <charconv>

namespace dbtool {

namespace {

using paradox::FieldType;

// Shortest text that reads back as the same double.
QString exactNumber(double value)
{
    // to_chars writes no terminating zero, so the length comes from result.ptr. 64 bytes holds the
    // shortest form of any double, e.g. 0.1 gives "0.1".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

QString dateText(const QDate& date)
{
    // For year -5, month 3, day 7 the branch below gives "-5-03-07".
    if (date.year() > 0)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    // Years before 1 exist in real tables; keep them readable and sortable.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QChar('0'))
        .arg(date.day(), 2, 10, QChar('0'));
}

} // namespace

QString cellText(const paradox::Table& table, int field)
{
    if (table.isNull(field))
        return {};
    // Timestamps reuse dateText so years before 1 keep the same form as Date fields.
    switch (table.fields()[size_t(field)].type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        return table.text(field);
    case FieldType::Date:
        return dateText(table.date(field));
    case FieldType::Time:
        return table.time(field).toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Timestamp: {
        const QDateTime ts = table.timestamp(field);
        return dateText(ts.date()) + ' ' + ts.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        return QString::number(table.integer(field));
    case FieldType::Number:
    case FieldType::Money:
        return exactNumber(table.number(field));
    case FieldType::Bcd:
        return table.decimal(field);
    case FieldType::Logical:
        return table.logical(field) ? QStringLiteral("true") : QStringLiteral("false");
    case FieldType::Bytes:
        return QString::fromLatin1(table.bytes(field).toHex());
    // Large objects are shown only by their byte count from blobSize.
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic:
        return QString::number(table.blobSize(field));
    }
    // Reached only for a type value not listed above, which then shows as empty.
    return {};
}

QString csvQuote(const QString& text)
{
    // Text with a comma, quote, CR or LF, or with leading or trailing whitespace, is quoted. For
    // example ` a"b` becomes `" a""b"`, and empty text stays empty.
    const bool plain = !text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')
        && !text.contains(u'\r') && text.trimmed().size() == text.size();
    if (plain)
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString typeLabel(const paradox::FieldInfo& field)
{
    const QString name = paradox::fieldTypeName(field.type);
    switch (field.type) {
    case FieldType::Alpha:
    case FieldType::Bytes:
    case FieldType::Bcd:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic:
        // The type name is followed by field.size in parentheses; other types show the bare name.
        return QStringLiteral("%1(%2)").arg(name).arg(field.size);
    default:
        return name;
    }
}

} // namespace dbtool
