#pragma once

#include "QueryRowsModel.h"
#include "core/AppLists.h"
#include "data/ClientKey.h"

#include <QDialog>
#include <QStringList>

class ClientDatabase;
class QTableView;

// One holding table's dialog: its caption, query (":P1" ClientID, ":P2"
// DependentID), columns with widths in pixels (0 leaves the width alone) and
// the field whose text becomes the key of a chosen row.
struct ProductDialogSpec {
    QString caption;
    QString sql;
    QList<QueryRowsModel::Column> columns;
    QList<int> widths;
    QString keyField;
    QString selectAllName; // object names of the two buttons
    QString okName;
};

// Lists one client's rows of a holding table, all selected, and on OK puts
// the keys of the selected rows, in list order, into the chosen list
// (SelectedProducts unless a caller passes another). Closing the dialog any
// other way (close box, Escape) rejects it and leaves the list as it was: the
// caller then abandons the report instead of running it on an earlier choice.
// The constructor runs the query and throws DatabaseError when it fails.
class ProductSelectDialog : public QDialog {
    Q_OBJECT
public:
    ProductSelectDialog(ClientDatabase& db, const ClientKey& client, const ProductDialogSpec& spec,
        QStringList& selectedProducts, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    int rowCount() const;
    QString keyAt(int row) const;
    QStringList selectedKeys() const; // selected rows in list order

    void selectAll(); // the current row stays where it is
    void accept() override;

private:
    void buildLayout(const ProductDialogSpec& spec);

    QueryRowsModel* rows_ = nullptr;
    QTableView* grid_ = nullptr;
    QStringList& selectedProducts_;
};

// Mutual funds and stocks: keys are SequenceNo.
class FundSelectDialog : public ProductSelectDialog {
    Q_OBJECT
public:
    FundSelectDialog(ClientDatabase& db, const ClientKey& client,
        QStringList& selectedProducts = appLists().SelectedProducts, QWidget* parent = nullptr);
};

// Variable annuities: keys are SequenceNo.
class VannSelectDialog : public ProductSelectDialog {
    Q_OBJECT
public:
    VannSelectDialog(ClientDatabase& db, const ClientKey& client,
        QStringList& selectedProducts = appLists().SelectedProducts, QWidget* parent = nullptr);
};

// Fixed annuities: keys are the contract Number.
class AnnuitySelectDialog : public ProductSelectDialog {
    Q_OBJECT
public:
    AnnuitySelectDialog(ClientDatabase& db, const ClientKey& client,
        QStringList& selectedProducts = appLists().SelectedProducts, QWidget* parent = nullptr);
};

// Variable life: keys are SequenceNo.
class VLifeSelectDialog : public ProductSelectDialog {
    Q_OBJECT
public:
    VLifeSelectDialog(ClientDatabase& db, const ClientKey& client,
        QStringList& selectedProducts = appLists().SelectedProducts, QWidget* parent = nullptr);
};
