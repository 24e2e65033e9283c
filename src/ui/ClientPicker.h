#pragma once

#include "PickerVariant.h"
#include "data/ClientKey.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <optional>
#include <vector>

class ClientDatabase;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// The client grid every report window carries, with its quick search, tag
// boxes, Select All / Deselect All and, on some windows, a dependents grid.
// One widget; a PickerVariant says how it looks and behaves on each window.
//
// The grid's rows are loaded once per query; searching moves the current row
// without querying again. Database failures of open() and reload() throw
// DatabaseError; failures inside the picker's own handlers (mode switch,
// dependents) are shown in a message box and leave the picker usable.
class ClientPicker : public QWidget {
    Q_OBJECT
public:
    enum class SearchMode { Name, ClientID };

    ClientPicker(ClientDatabase& db, const PickerVariant& variant, QWidget* parent = nullptr);
    ~ClientPicker() override;

    const PickerVariant& variant() const { return variant_; }

    // Runs the start query; the grid starts on its first row.
    void open();
    // Replaces the grid query (an agent filter, say); values are bound by name.
    void reload(const QString& sql, const QVariantMap& bindings = {});

    SearchMode searchMode() const;
    // Checks the radio button; a window restoring the stored mode calls this.
    void setSearchMode(SearchMode mode);

    int rowCount() const;
    int currentRow() const; // -1 on an empty grid
    std::optional<ClientKey> currentClient() const;
    ClientKey clientAt(int row) const;
    QString tagAt(int row) const; // "" when the grid query has no Tag
    // Single selection: the current row. Multi selection: the marked rows in grid order.
    QList<ClientKey> selectedClients() const;
    // The SearchName of each selected client, in grid order ("" where the grid has no such column).
    QStringList selectedNames() const;
    // The selected clients the tag boxes let through (all of them where tags are not used).
    QList<ClientKey> reportedClients() const;
    bool passesTagFilter(const QString& clientTags) const;

    void selectAll();
    void deselectAll();

    // The dependents grid (empty without one): its rows, and the marked ones in grid order.
    QList<ClientKey> dependents() const;
    QList<ClientKey> selectedDependents() const;
    void selectAllDependents();
    void selectNoDependents();

    QTableView* clientGrid() const { return clientGrid_; }
    QTableView* dependentGrid() const { return dependentGrid_; }
    QLineEdit* searchBox() const { return txtSearch_; }
    QLineEdit* includeTagBox() const { return txtInclude_; }
    QLineEdit* excludeTagBox() const { return txtExclude_; }

signals:
    void currentClientChanged();
    void selectionChanged();
    void dependentsSelectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* makeGrid(
        const PickerVariant::Grid& grid, QueryRowsModel* model, const QString& name);
    QWidget* makeSidePanel();
    QGroupBox* makeSearchGroup();
    QWidget* makeTagPanel();
    QWidget* makeSelectButtons();
    QWidget* makeDependentsPanel();
    void wireClientGrid();

    void load(const QString& sql, const QVariantMap& bindings);
    void modeChosen(SearchMode mode);
    void txtSearchChange(const QString& text);
    bool filterSearchKey(QKeyEvent* event);
    void moveTo(int row);
    void loadDependents();
    void applyWidths(QTableView* grid, const PickerVariant::Grid& spec);
    void showError(const QString& message);

    ClientDatabase& db_;
    PickerVariant variant_;
    QueryRowsModel* clients_ = nullptr;
    QueryRowsModel* dependentRows_ = nullptr;
    std::vector<ClientKey> keys_;
    QTableView* clientGrid_ = nullptr;
    QTableView* dependentGrid_ = nullptr;
    QRadioButton* chkName_ = nullptr;
    QRadioButton* chkClientID_ = nullptr;
    QLineEdit* txtSearch_ = nullptr;
    QLineEdit* txtInclude_ = nullptr;
    QLineEdit* txtExclude_ = nullptr;
    int dependentsOf_ = -1; // ClientID the dependents grid shows
};
