/*
 * Builds the dialogs that list one client's rows of a holding table and let the user pick some of
 * them. A ProductDialogSpec supplies the caption, the SQL with :P1 and :P2 placeholders, the
 * columns, the widths and the key field. The constructor creates the model and grid, binds
 * ClientID and DependentID, and loads the rows with the key field as the model's only extra field.
 * It then widens the columns to their texts and selects every row. On OK, accept writes the keys
 * of the selected rows into the list the caller passed. The four subclasses differ only in the
 * spec they hand over.
 */
#include "ProductSelectDialog.h"

#include "data/Query.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using Column = QueryRowsModel::Column;
using Kind = QueryRowsModel::Kind;

namespace {

// Uses the name as both heading and field. Money is right-aligned and every other kind is
// left-aligned; for example, field("CurrentValue", Kind::Money) gives heading "CurrentValue",
// aligned right.
Column field(const char* name, Kind kind = Kind::Text)
{
    const Qt::Alignment align = kind == Kind::Money ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter;
    return {QString::fromLatin1(name), QString::fromLatin1(name), kind, align};
}

// Three of the dialogs show the same columns.
ProductDialogSpec holdingSpec(const char* caption, const char* table, const char* keyField)
{
    // The table name is spliced into the SQL text, and the only callers in this file pass the
    // fixed names Stock, Annuity and VLife. The client values go in as bound parameters instead.
    return {QString::fromLatin1(caption),
        QStringLiteral("SELECT * FROM %1\nWHERE\nClientID = :P1 AND DependentID = :P2")
            .arg(QString::fromLatin1(table)),
        {field("Number"), field("ProductType"), field("Company"),
            field("CurrentValue", Kind::Money)},
        {120, 119, 154, 120}, QString::fromLatin1(keyField), QStringLiteral("BitBtn1"),
        QStringLiteral("BitBtn2")};
}

ProductDialogSpec vannSpec()
{
    // A width of 0 takes the contents' width in the constructor and counts as 100 for the starting
    // size. This spec therefore opens at 40 + 100 + 202 + 116 + 100 = 558 pixels wide.
    return {QStringLiteral("Variable Annuity Select"),
        QStringLiteral("SELECT * FROM VANN WHERE\nClientId = :P1 AND DependentID = :P2"),
        {field("Number"), field("ProductType"), field("CurrentSV", Kind::Money),
            field("SVAsOf", Kind::Date)},
        {0, 202, 116, 0}, QStringLiteral("SequenceNo"), QStringLiteral("cmdSelectAll"),
        QStringLiteral("BitBtn1")};
}

} // namespace

ProductSelectDialog::ProductSelectDialog(ClientDatabase& db, const ClientKey& client,
    const ProductDialogSpec& spec, QStringList& selectedProducts, QWidget* parent)
    : QDialog(parent)
    , selectedProducts_(selectedProducts)
{
    setWindowTitle(spec.caption);
    // The model must exist before buildLayout, because the grid is given rows_ there.
    rows_ = new QueryRowsModel(spec.columns, this);
    buildLayout(spec);
    Query query(db, spec.sql);
    query.bind(QStringLiteral("P1"), client.ClientID);
    query.bind(QStringLiteral("P2"), client.DependentID);
    // keyField is the single extra field, so keyAt reads it as extra index 0.
    rows_->load(query, {spec.keyField});
    // Columns take their texts' width at least ("Pinecrest Balanc…" was cut);
    // the dialog grows to show them, up to the screen, and scrolls past that.
    int width = 40;
    // Each column gets the larger of its spec width and its content width. For example, Company's
    // 154 becomes 180 if the texts need 180, and width keeps the running total.
    for (int column = 0; column < rows_->columnCount(); ++column) {
        // A spec with fewer widths than columns treats the missing ones as 0, that is, content
        // width.
        const int wanted = column < spec.widths.size() ? spec.widths[column] : 0;
        grid_->resizeColumnToContents(column); // the texts and the heading
        const int w = std::max(wanted, grid_->columnWidth(column));
        grid_->setColumnWidth(column, w);
        width += w;
    }
    // Only grows the dialog; if the columns fit, buildLayout's size stays.
    if (width > this->width())
        resize(width, height());
    // NoUpdate places the current row on row 0 without touching the selection. An empty result
    // sets no current index.
    if (rowCount() > 0)
        grid_->selectionModel()->setCurrentIndex(rows_->index(0, 0), QItemSelectionModel::NoUpdate);
    // With every row selected, pressing OK at once returns every key.
    selectAll();
}

void ProductSelectDialog::buildLayout(const ProductDialogSpec& spec)
{
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(rows_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->verticalHeader()->hide();
    grid_->setWordWrap(false);
    auto* buttons = new QDialogButtonBox(this);
    auto* selectAllButton = buttons->addButton(tr("&Select All"), QDialogButtonBox::ActionRole);
    selectAllButton->setObjectName(spec.selectAllName);
    auto* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(spec.okName);
    ok->setDefault(true);
    connect(selectAllButton, &QPushButton::clicked, this, &ProductSelectDialog::selectAll);
    connect(buttons, &QDialogButtonBox::accepted, this, &ProductSelectDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(buttons);
    int width = 40;
    // For a holding spec this gives 40 + 120 + 119 + 154 + 120 = 553 by 300, before the
    // constructor widens it for the contents.
    for (int w : spec.widths)
        width += w > 0 ? w : 100;
    resize(width, 300);
}

int ProductSelectDialog::rowCount() const
{
    return rows_->rowCount();
}

QString ProductSelectDialog::keyAt(int row) const
{
    return rows_->extra(row, 0);
}

// selectedRows lists rows in the order they were selected. Sorting the row numbers makes the keys
// follow the list order, whatever order the user clicked them in.
QStringList ProductSelectDialog::selectedKeys() const
{
    QList<int> rows;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QStringList keys;
    for (int row : rows)
        keys.append(keyAt(row));
    return keys;
}

void ProductSelectDialog::selectAll()
{
    grid_->selectAll();
}

void ProductSelectDialog::accept()
{
    // Filled before QDialog::accept, so the list is ready by the time exec returns Accepted.
    selectedProducts_ = selectedKeys();
    QDialog::accept();
}

FundSelectDialog::FundSelectDialog(
    ClientDatabase& db, const ClientKey& client, QStringList& selectedProducts, QWidget* parent)
    : ProductSelectDialog(
        db, client, holdingSpec("Fund Selection", "Stock", "SequenceNo"), selectedProducts, parent)
{
}

VannSelectDialog::VannSelectDialog(
    ClientDatabase& db, const ClientKey& client, QStringList& selectedProducts, QWidget* parent)
    : ProductSelectDialog(db, client, vannSpec(), selectedProducts, parent)
{
}

AnnuitySelectDialog::AnnuitySelectDialog(
    ClientDatabase& db, const ClientKey& client, QStringList& selectedProducts, QWidget* parent)
    : ProductSelectDialog(
        db, client, holdingSpec("Annuity Selection", "Annuity", "Number"), selectedProducts, parent)
{
}

VLifeSelectDialog::VLifeSelectDialog(
    ClientDatabase& db, const ClientKey& client, QStringList& selectedProducts, QWidget* parent)
    : ProductSelectDialog(db, client, holdingSpec("Variable Life Select", "VLife", "SequenceNo"),
        selectedProducts, parent)
{
}
