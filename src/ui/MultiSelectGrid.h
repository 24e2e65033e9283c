#pragma once

#include "ui/QueryRowsModel.h"

#include <QStringList>
#include <QTableView>

class ClientDatabase;

// A grid whose rows the user marks in any number (a click marks or unmarks a
// row). The current row is its own: moving it, as the quick search does,
// leaves the marks alone, and it is drawn bold with a frame so it shows among
// marked rows too. The first column's text names a row.
class MultiSelectGrid : public QTableView {
    Q_OBJECT
public:
    MultiSelectGrid(const QString& title, const QString& field, QWidget* parent = nullptr);
    // Several columns; the last one takes what is left of the width.
    explicit MultiSelectGrid(QList<QueryRowsModel::Column> columns, QWidget* parent = nullptr);

    // Loads the rows of sql (bound values only); throws DatabaseError.
    void load(ClientDatabase& db, const QString& sql);

    int rows() const;
    QString textAt(int row) const;
    // The marked rows' texts in grid order.
    QStringList selectedTexts() const;
    void selectAllRows();
    void unselectAllRows();
    void setRowSelected(int row, bool on);

    // Makes the first row whose text begins with prefix (ignoring case)
    // current and scrolls it into view; answers the row, or -1 when none does.
    int moveToPrefix(const QString& prefix);
    int currentRow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    QueryRowsModel* model_;
    int textWidth_ = 0; // of the widest first-column text
};
