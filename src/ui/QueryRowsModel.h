#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <vector>

class Query;
class QColor;
class QFont;

// A read-only grid model over the rows of one query, loaded once. It keeps the
// shown columns as display text and, besides, the text of a few extra fields
// the owner needs per row (keys, tags), so large client lists cost no query
// per keystroke and no copy of every field.
class QueryRowsModel : public QAbstractTableModel {
public:
    enum class Kind { Text, Integer, Money, Date };
    struct Column {
        QString title;
        QString field;
        Kind kind = Kind::Text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit QueryRowsModel(QList<Column> columns, QObject* parent = nullptr);

    // Runs the query (already prepared and bound) and replaces the rows. A
    // field the query does not return reads as empty text.
    void load(Query& query, const QStringList& extraFields = {});
    void clear();

    const QList<Column>& columns() const { return columns_; }
    QString extra(int row, int index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setHeaderFont(const QFont& font, const QColor& color);

private:
    QList<Column> columns_;
    int stride_ = 0;
    int rows_ = 0;
    std::vector<QString> cells_; // rows_ * stride_: shown columns, then extra fields
    QVariant headerFont_;
    QVariant headerColor_;
};
