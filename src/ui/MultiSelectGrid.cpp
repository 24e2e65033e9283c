#include "ui/MultiSelectGrid.h"

#include "data/Query.h"

#include <QHeaderView>
#include <QItemSelectionModel>

MultiSelectGrid::MultiSelectGrid(const QString& title, const QString& field, QWidget* parent)
    : MultiSelectGrid(QList<QueryRowsModel::Column> {{title, field}}, parent)
{
}

MultiSelectGrid::MultiSelectGrid(QList<QueryRowsModel::Column> columns, QWidget* parent)
    : QTableView(parent)
    , m_model(new QueryRowsModel(std::move(columns), this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void MultiSelectGrid::load(ClientDatabase& db, const QString& sql)
{
    Query q(db, sql);
    m_model->load(q);
    fitColumns();
}

// One column takes the width less 20 pixels; with more, the others fit
// their contents and the last one takes what they leave.
void MultiSelectGrid::fitColumns()
{
    const int columns = m_model->columnCount();
    int left = width() - 20;
    for (int c = 0; c + 1 < columns; ++c) {
        resizeColumnToContents(c);
        left -= columnWidth(c);
    }
    setColumnWidth(columns - 1, qMax(40, left));
}

int MultiSelectGrid::rows() const
{
    return m_model->rowCount();
}

QString MultiSelectGrid::textAt(int row) const
{
    return m_model->data(m_model->index(row, 0)).toString();
}

QStringList MultiSelectGrid::selectedTexts() const
{
    QStringList texts;
    for (int row = 0; row < rows(); ++row)
        if (selectionModel()->isRowSelected(row, {}))
            texts << textAt(row);
    return texts;
}

void MultiSelectGrid::selectAllRows()
{
    if (rows() == 0)
        return;
    const QItemSelection all(m_model->index(0, 0), m_model->index(rows() - 1, 0));
    selectionModel()->select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void MultiSelectGrid::unselectAllRows()
{
    selectionModel()->clearSelection();
}

void MultiSelectGrid::setRowSelected(int row, bool on)
{
    selectionModel()->select(m_model->index(row, 0),
        (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
            | QItemSelectionModel::Rows);
}

int MultiSelectGrid::moveToPrefix(const QString& prefix)
{
    for (int row = 0; row < rows(); ++row) {
        if (textAt(row).startsWith(prefix, Qt::CaseInsensitive)) {
            const QModelIndex index = m_model->index(row, 0);
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            scrollTo(index);
            return row;
        }
    }
    return -1;
}

void MultiSelectGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}
