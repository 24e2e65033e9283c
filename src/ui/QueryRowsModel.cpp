/*
 * Turns one query into a read-only table model by reading it once into a flat vector of strings.
 * Each row holds stride_ cells: the shown columns, formatted by their Kind, followed by the extra
 * fields as plain text. data() serves the shown part, extra() serves the tail, and the headers
 * come from the Column titles with an optional font and color.
 */
#include "QueryRowsModel.h"

#include "core/Format.h"
#include "data/Query.h"

#include <QColor>
#include <QFont>

namespace {

// A field index of -1 (not returned by the query) and an empty value both give empty text. Money
// and Date values are formatted by the patterns below, and Text reads the raw text.
QString cellText(const Query& query, int index, QueryRowsModel::Kind kind)
{
    if (index < 0 || query.isEmpty(index))
        return {};
    switch (kind) {
    case QueryRowsModel::Kind::Integer:
        return QString::number(query.integer(index));
    case QueryRowsModel::Kind::Money:
        return formatNumber(QStringLiteral("#,##0.00"), query.number(index));
    case QueryRowsModel::Kind::Date:
        return formatDate(QStringLiteral("m/d/yyyy"), query.date(index));
    case QueryRowsModel::Kind::Text:
        break;
    }
    return query.text(index);
}

} // namespace

QueryRowsModel::QueryRowsModel(QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns))
{
}

void QueryRowsModel::load(Query& query, const QStringList& extraFields)
{
    beginResetModel();
    cells_.clear();
    rows_ = 0;
    // For example, four columns and one extra field give a stride of 5. Row 2's extra field then
    // sits at cell 2 * 5 + 4 = 14.
    stride_ = int(columns_.size() + extraFields.size());
    query.exec();
    // Field positions are looked up once here rather than for every row.
    std::vector<int> shown;
    for (const Column& column : std::as_const(columns_))
        shown.push_back(query.fieldIndex(column.field));
    std::vector<int> extras;
    for (const QString& field : extraFields)
        extras.push_back(query.fieldIndex(field));
    while (query.next()) {
        for (int i = 0; i < int(shown.size()); ++i)
            cells_.push_back(cellText(query, shown[i], columns_[i].kind));
        for (int index : extras)
            cells_.push_back(cellText(query, index, Kind::Text));
        ++rows_;
    }
    endResetModel();
}

void QueryRowsModel::clear()
{
    beginResetModel();
    cells_.clear();
    rows_ = 0;
    endResetModel();
}

QString QueryRowsModel::extra(int row, int index) const
{
    // The extra fields start after the shown columns within each row's stride.
    return cells_[size_t(row) * size_t(stride_) + size_t(columns_.size() + index)];
}

int QueryRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int QueryRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant QueryRowsModel::data(const QModelIndex& index, int role) const
{
    // Indexes outside the loaded rows or the shown columns give an empty QVariant, so the extra
    // fields never reach a view.
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return cells_[size_t(index.row()) * size_t(stride_) + size_t(index.column())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[index.column()].alignment);
    return {};
}

QVariant QueryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and unknown sections fall back to the base class numbering.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_[section].title;
    if (role == Qt::FontRole)
        return headerFont_;
    if (role == Qt::ForegroundRole)
        return headerColor_;
    return {};
}

void QueryRowsModel::setHeaderFont(const QFont& font, const QColor& color)
{
    headerFont_ = font;
    headerColor_ = color;
    // Covers every column; with no columns the range is 0 to 0.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, int(columns_.size()) - 1));
}
