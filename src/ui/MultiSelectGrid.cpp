#include "ui/MultiSelectGrid.h"

#include "data/Query.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kUsableRows = 6; // rows a grid keeps visible at its smallest

// Paints the current row bold with a frame in the text colour, focus or not:
// with every row marked, the marks alone would hide where the search went.
class CurrentRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        const auto* view = qobject_cast<const QAbstractItemView*>(o.widget);
        const bool current
            = view && view->currentIndex().isValid() && view->currentIndex().row() == index.row();
        if (current)
            o.font.setBold(true);
        QStyledItemDelegate::paint(painter, o, index);
        if (!current)
            return;
        painter->save();
        const QColor ink = (o.state & QStyle::State_Selected)
            ? o.palette.color(QPalette::HighlightedText)
            : o.palette.color(QPalette::Text);
        painter->setPen(QPen(ink, 2));
        const QRect r = o.rect.adjusted(0, 1, 0, -1);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};

} // namespace

MultiSelectGrid::MultiSelectGrid(const QString& title, const QString& field, QWidget* parent)
    : MultiSelectGrid(QList<QueryRowsModel::Column> {{title, field}}, parent)
{
}

MultiSelectGrid::MultiSelectGrid(QList<QueryRowsModel::Column> columns, QWidget* parent)
    : QTableView(parent)
    , model_(new QueryRowsModel(std::move(columns), this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    const int rowHeight = fontMetrics().height() + 4;
    verticalHeader()->setDefaultSectionSize(rowHeight);
    setItemDelegate(new CurrentRowDelegate(this));
    setMinimumSize(160, horizontalHeader()->sizeHint().height() + kUsableRows * rowHeight + 4);
    // The current row moves without the grid's focus: repaint both rows.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex&, const QModelIndex&) { viewport()->update(); });
}

void MultiSelectGrid::load(ClientDatabase& db, const QString& sql)
{
    Query q(db, sql);
    model_->load(q);
    // The widest text, measured once (in bold, as the current row shows).
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    textWidth_ = 0;
    for (int row = 0; row < rows(); ++row)
        textWidth_ = qMax(textWidth_, metrics.horizontalAdvance(textAt(row)));
    textWidth_ += 16; // the cell's margins
    fitColumns();
}

// One column takes the width less 20 pixels; with more, the others fit
// their contents and the last one takes what they leave.
void MultiSelectGrid::fitColumns()
{
    // The first column's texts are never cut ("Guaranteed Fixe…"): the grid
    // scrolls instead.
    const int columns = model_->columnCount();
    int left = width() - 20;
    for (int c = 0; c + 1 < columns; ++c) {
        resizeColumnToContents(c);
        if (c == 0 && columnWidth(0) < textWidth_)
            setColumnWidth(0, textWidth_);
        left -= columnWidth(c);
    }
    setColumnWidth(columns - 1, qMax(columns == 1 ? textWidth_ : 40, left));
}

int MultiSelectGrid::rows() const
{
    return model_->rowCount();
}

QString MultiSelectGrid::textAt(int row) const
{
    return model_->data(model_->index(row, 0)).toString();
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
    const QItemSelection all(model_->index(0, 0), model_->index(rows() - 1, 0));
    selectionModel()->select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void MultiSelectGrid::unselectAllRows()
{
    selectionModel()->clearSelection();
}

void MultiSelectGrid::setRowSelected(int row, bool on)
{
    selectionModel()->select(model_->index(row, 0),
        (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
            | QItemSelectionModel::Rows);
}

int MultiSelectGrid::moveToPrefix(const QString& prefix)
{
    for (int row = 0; row < rows(); ++row) {
        if (textAt(row).startsWith(prefix, Qt::CaseInsensitive)) {
            const QModelIndex index = model_->index(row, 0);
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            scrollTo(index, QAbstractItemView::PositionAtCenter);
            return row;
        }
    }
    return -1;
}

int MultiSelectGrid::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void MultiSelectGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}
