/*
 * Builds a client-choosing panel whose layout and behaviour come from a PickerVariant: a client
 * grid backed by a QueryRowsModel, an optional dependents grid, tag boxes, a search group and
 * select buttons. load() runs the client query, caches each row's ClientKey in keys_ and restores
 * earlier multi-selection marks. A change of current row reloads the dependents and emits the
 * change signals. Typing in the search box jumps to the first matching client. An event filter
 * restricts keys in Client ID mode and reapplies column widths on resize. keys_ must stay
 * row-aligned with the client model, because the lookup and selection methods index it by grid
 * row.
 */
#include "ClientPicker.h"

#include "core/MatchTags.h"
#include "data/DatabaseError.h"
#include "data/Query.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Hidden fields fetched with every row and read back through model.extra. The Extra values below
// are positions in this list, so the two must stay in the same order.
const QStringList keyFields = {QStringLiteral("ClientID"), QStringLiteral("DependentID"),
    QStringLiteral("SearchName"), QStringLiteral("Tag")};
enum Extra { ExtraClientID, ExtraDependentID, ExtraSearchName, ExtraTag };

// The hourglass while a query runs, on the windows that show it.
class WaitCursor {
public:
    // The override cursor is set only when on is true, and the destructor restores it only then.
    // Set and restore therefore pair even when the guarded query throws.
    explicit WaitCursor(bool on)
        : on_(on)
    {
        if (on_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (on_)
            QApplication::restoreOverrideCursor();
    }
    // Copying is disabled so that one set is never restored twice.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool on_;
};

ClientKey keyAt(const QueryRowsModel& model, int row)
{
    return {model.extra(row, ExtraClientID).toInt(), model.extra(row, ExtraDependentID).toInt()};
}

// Sorted ascending so that clients come back in grid order rather than in the order the rows were
// marked.
QList<int> markedRows(const QTableView* grid)
{
    QList<int> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The grid itself, or a group box of the given caption around it.
QWidget* captioned(QWidget* grid, const QString& caption)
{
    // An empty caption returns the grid itself with no box around it.
    if (caption.isEmpty())
        return grid;
    // The box takes the grid's current parent. Adding the grid to the box's layout then reparents
    // the grid into the box.
    auto* group = new QGroupBox(caption, grid->parentWidget());
    (new QVBoxLayout(group))->addWidget(grid);
    return group;
}

} // namespace

// In the left column the client grid gets 3 stretch parts and the dependents panel 2; the side
// panel sits to the right. wireClientGrid runs last because its handler reads dependentGrid_,
// which stays null when there are no dependents.
ClientPicker::ClientPicker(ClientDatabase& db, const PickerVariant& variant, QWidget* parent)
    : QWidget(parent)
    , db_(db)
    , variant_(variant)
{
    clients_ = new QueryRowsModel(variant_.clients.columns, this);
    clientGrid_ = makeGrid(variant_.clients, clients_, QStringLiteral("ClientGrid"));
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(captioned(clientGrid_, variant_.clients.caption), 3);
    if (variant_.dependents != PickerVariant::Dependents::None)
        left->addWidget(makeDependentsPanel(), 2);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addWidget(makeSidePanel());
    wireClientGrid();
}

ClientPicker::~ClientPicker() = default;

// Row height is the font height plus 4. The minimum height fits six rows plus 30 for the header
// and frame; for example, a font height of 14 gives 6*18+30 = 138.
QTableView* ClientPicker::makeGrid(
    const PickerVariant::Grid& spec, QueryRowsModel* model, const QString& name)
{
    auto* grid = new QTableView(this);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(spec.multiSelect ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    // Small enough for any window, large enough to pick from: six rows.
    grid->setMinimumSize(180, 6 * (grid->fontMetrics().height() + 4) + 30);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setWordWrap(false);
    if (spec.background.isValid()) {
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Base, spec.background);
        grid->setPalette(palette);
    }
    if (spec.navyBoldTitles) {
        QFont bold = grid->horizontalHeader()->font();
        bold.setBold(true);
        model->setHeaderFont(bold, QColor(0, 0, 128));
    }
    // The filter lets eventFilter see Resize events, so that percentage and fill widths follow the
    // grid's width.
    grid->installEventFilter(this);
    applyWidths(grid, spec);
    return grid;
}

QWidget* ClientPicker::makeSidePanel()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    // With Tags::Hidden the panel is still built (invisible), so txtInclude_ and txtExclude_
    // exist.
    if (variant_.tags != PickerVariant::Tags::Absent)
        column->addWidget(makeTagPanel());
    column->addWidget(makeSearchGroup());
    column->addStretch(1);
    if (variant_.selectButtons)
        column->addWidget(makeSelectButtons());
    return panel;
}

QGroupBox* ClientPicker::makeSearchGroup()
{
    // Both radio buttons are created even when hidden, because searchMode() reads chkClientID_.
    // Name is checked before the toggled connections exist, so this initial check starts no query.
    auto* group = new QGroupBox(variant_.groupCaption, this);
    auto* column = new QVBoxLayout(group);
    chkName_ = new QRadioButton(variant_.nameCaption, group);
    chkName_->setObjectName(QStringLiteral("chkName"));
    chkClientID_ = new QRadioButton(variant_.clientIdCaption, group);
    chkClientID_->setObjectName(QStringLiteral("chkClientID"));
    chkName_->setChecked(true);
    txtSearch_ = new QLineEdit(group);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    txtSearch_->installEventFilter(this);
    const bool modes = variant_.search == PickerVariant::Search::BothModes;
    chkName_->setVisible(modes);
    chkClientID_->setVisible(modes);
    if (!modes)
        group->setTitle(QString());
    column->addWidget(chkName_);
    column->addWidget(chkClientID_);
    column->addWidget(txtSearch_);
    // toggled fires for the button turning off as well. Acting only on the one turning on makes a
    // switch run a single load.
    connect(chkName_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            modeChosen(SearchMode::Name);
    });
    connect(chkClientID_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            modeChosen(SearchMode::ClientID);
    });
    // With Search::None the box stays but typing moves nothing.
    if (variant_.search != PickerVariant::Search::None)
        connect(txtSearch_, &QLineEdit::textChanged, this, &ClientPicker::txtSearchChange);
    return group;
}

QWidget* ClientPicker::makeTagPanel()
{
    auto* panel = new QWidget(this);
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(0, 0, 0, 0);
    txtInclude_ = new QLineEdit(panel);
    txtInclude_->setObjectName(QStringLiteral("txtInclude"));
    txtExclude_ = new QLineEdit(panel);
    txtExclude_->setObjectName(QStringLiteral("txtExclude"));
    form->addRow(tr("Include Tag:"), txtInclude_);
    form->addRow(tr("Exclude Tag:"), txtExclude_);
    panel->setVisible(variant_.tags != PickerVariant::Tags::Hidden);
    return panel;
}

QWidget* ClientPicker::makeSelectButtons()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* selectAllButton = new QPushButton(variant_.selectAllCaption, panel);
    selectAllButton->setObjectName(QStringLiteral("cmdSelectAll"));
    auto* deselectAllButton = new QPushButton(variant_.deselectAllCaption, panel);
    deselectAllButton->setObjectName(QStringLiteral("cmdDeselectAll"));
    column->addWidget(selectAllButton);
    column->addWidget(deselectAllButton);
    // Hidden buttons are left unconnected.
    panel->setVisible(!variant_.selectButtonsHidden);
    if (!variant_.selectButtonsHidden) {
        connect(selectAllButton, &QPushButton::clicked, this, &ClientPicker::selectAll);
        connect(deselectAllButton, &QPushButton::clicked, this, &ClientPicker::deselectAll);
    }
    return panel;
}

QWidget* ClientPicker::makeDependentsPanel()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    dependentRows_ = new QueryRowsModel(variant_.dependentsGrid.columns, this);
    dependentGrid_
        = makeGrid(variant_.dependentsGrid, dependentRows_, QStringLiteral("dependentGrid"));
    column->addWidget(captioned(dependentGrid_, variant_.dependentsGrid.caption));
    // Marking changes in the dependents grid are forwarded as the picker's
    // dependentsSelectionChanged signal.
    connect(dependentGrid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ClientPicker::dependentsSelectionChanged);
    if (variant_.dependentsContextSelectAll) {
        auto* action = new QAction(tr("&Select All"), dependentGrid_);
        connect(action, &QAction::triggered, this, &ClientPicker::selectAllDependents);
        dependentGrid_->addAction(action);
        dependentGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    if (variant_.dependentButtons) {
        auto* row = new QHBoxLayout;
        auto* all = new QPushButton(tr("&All Dependents"), panel);
        all->setObjectName(QStringLiteral("cmdAllDependents"));
        auto* none = new QPushButton(tr("&No Dependents"), panel);
        none->setObjectName(QStringLiteral("cmdNoDependents"));
        connect(all, &QPushButton::clicked, this, &ClientPicker::selectAllDependents);
        connect(none, &QPushButton::clicked, this, &ClientPicker::selectNoDependents);
        row->addWidget(all);
        row->addWidget(none);
        row->addStretch(1);
        column->addLayout(row);
    }
    return panel;
}

void ClientPicker::wireClientGrid()
{
    QItemSelectionModel* selection = clientGrid_->selectionModel();
    // Dependents are reloaded before currentClientChanged is emitted, so listeners already see the
    // new client's dependents. In single-selection mode the current row is the selection, so
    // selectionChanged is emitted here; in multi-selection mode it comes from the selection model
    // instead.
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this] {
        if (dependentGrid_)
            loadDependents();
        emit currentClientChanged();
        if (!variant_.clients.multiSelect)
            emit selectionChanged();
    });
    if (variant_.clients.multiSelect)
        connect(selection, &QItemSelectionModel::selectionChanged, this,
            &ClientPicker::selectionChanged);
}

void ClientPicker::open()
{
    // Runs the variant's start query with no bindings. DatabaseError from load is not caught here
    // or in reload, so callers see it.
    load(variant_.startQuery, {});
}

void ClientPicker::reload(const QString& sql, const QVariantMap& bindings)
{
    load(sql, bindings);
}

// Runs a grid query. Marked clients stay marked when they are in the new rows,
// so re-ordering the grid loses no choice; the grid starts on its first row.
void ClientPicker::load(const QString& sql, const QVariantMap& bindings)
{
    // The marks are captured before the model reloads, because reloading loses the grid's
    // selection. A set makes each row's membership test cheap.
    const QList<ClientKey> markedList
        = variant_.clients.multiSelect ? selectedClients() : QList<ClientKey>();
    const QSet<ClientKey> marked(markedList.begin(), markedList.end());
    Query query(db_, sql);
    for (auto it = bindings.begin(); it != bindings.end(); ++it)
        query.bind(it.key(), it.value());
    clients_->load(query, keyFields);
    // keys_ is rebuilt in row order so it matches the new model row for row.
    keys_.clear();
    keys_.reserve(size_t(clients_->rowCount()));
    for (int row = 0; row < clients_->rowCount(); ++row)
        keys_.push_back(keyAt(*clients_, row));
    if (!marked.isEmpty()) {
        // One range per run of marked rows: the selection model is slow on many ranges.
        QItemSelection selection;
        const int rows = int(keys_.size());
        // std::max(0, ...) keeps the range's end index at column 0 when the model has no columns.
        const int lastColumn = std::max(0, clients_->columnCount() - 1);
        // Consecutive marked rows collapse into one range. For example, marked rows 2, 3, 4 and 7
        // give the ranges 2–4 and 7–7.
        for (int row = 0; row < rows; ++row) {
            if (!marked.contains(keys_[size_t(row)]))
                continue;
            const int first = row;
            while (row + 1 < rows && marked.contains(keys_[size_t(row + 1)]))
                ++row;
            selection.append(
                QItemSelectionRange(clients_->index(first, 0), clients_->index(row, lastColumn)));
        }
        clientGrid_->selectionModel()->select(
            selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Resetting the cache forces loadDependents to query again even when the same client lands on
    // row 0 after the reload.
    dependentsOf_ = -1;
    moveTo(keys_.empty() ? -1 : 0);
    // With no rows, loadDependents is called directly. currentClient is then empty, so it clears
    // the dependents grid.
    if (dependentGrid_ && keys_.empty())
        loadDependents();
    // Reapplied because the query may have brought new columns or headings.
    applyWidths(clientGrid_, variant_.clients);
}

ClientPicker::SearchMode ClientPicker::searchMode() const
{
    return chkClientID_->isChecked() ? SearchMode::ClientID : SearchMode::Name;
}

void ClientPicker::setSearchMode(SearchMode mode)
{
    (mode == SearchMode::ClientID ? chkClientID_ : chkName_)->setChecked(true);
}

void ClientPicker::modeChosen(SearchMode mode)
{
    // Clearing under a signal blocker keeps txtSearchChange from running against the old rows.
    if (variant_.clears) {
        const QSignalBlocker quiet(txtSearch_);
        txtSearch_->clear();
    }
    const QString sql = mode == SearchMode::Name ? variant_.nameQuery : variant_.clientIdQuery;
    // With no query for this mode, the switch changes only how the search box matches.
    if (sql.isEmpty())
        return;
    const WaitCursor wait(variant_.hourglassOnModeSwitch);
    try {
        load(sql, {});
    } catch (const DatabaseError& error) {
        showError(error.message());
    }
}

void ClientPicker::txtSearchChange(const QString& text)
{
    // NameOnly forces name matching, whatever the hidden radio buttons say.
    const bool byName
        = variant_.search == PickerVariant::Search::NameOnly || searchMode() == SearchMode::Name;
    const int rows = int(keys_.size());
    if (byName) {
        for (int row = 0; row < rows; ++row) {
            // Moves to the first row whose search name begins with the typed text, ignoring case.
            if (clients_->extra(row, ExtraSearchName).startsWith(text, Qt::CaseInsensitive))
                return moveTo(row);
        }
        return;
    }
    // Client IDs are matched exactly and only for 1 to 5 characters. Typing "12" moves to client
    // 12, not to 120.
    if (text.isEmpty() || text.size() >= 6)
        return;
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok) // letters typed where no key filter guards the box: nothing matches
        return;
    for (int row = 0; row < rows; ++row) {
        if (keys_[size_t(row)].ClientID == id)
            return moveTo(row);
    }
}

// In Client ID mode every typed character but a digit erases the one before
// the caret, as Backspace would; keys that type nothing pass.
bool ClientPicker::filterSearchKey(QKeyEvent* event)
{
    // Filtering applies only when the variant asks for digits and Client ID mode is on.
    if (!variant_.digitsFilter || searchMode() != SearchMode::ClientID)
        return false;
    // Ctrl and Meta shortcuts pass untouched.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    const QString typed = event->text();
    // Keys with no text, such as the arrows, pass untouched, and so does a single digit.
    if (typed.isEmpty() || (typed.size() == 1 && typed.at(0) >= u'0' && typed.at(0) <= u'9'))
        return false;
    // Returning true consumes the key so it is never inserted.
    txtSearch_->backspace();
    return true;
}

bool ClientPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch_ && event->type() == QEvent::KeyPress)
        return filterSearchKey(static_cast<QKeyEvent*>(event));
    // Widths depend on the grid's current width, so they are recomputed on every resize of either
    // grid.
    if (event->type() == QEvent::Resize) {
        if (watched == clientGrid_)
            applyWidths(clientGrid_, variant_.clients);
        else if (watched == dependentGrid_ && dependentGrid_)
            applyWidths(dependentGrid_, variant_.dependentsGrid);
    }
    return QWidget::eventFilter(watched, event);
}

// A single-selection grid selects its current row; a multi-selection grid
// keeps its marks where they are.
void ClientPicker::moveTo(int row)
{
    // A negative row clears the current index without touching any marks. In multi-selection mode,
    // NoUpdate moves only the focus row.
    QItemSelectionModel* selection = clientGrid_->selectionModel();
    if (row < 0) {
        selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex index = clients_->index(row, 0);
    const auto command = variant_.clients.multiSelect
        ? QItemSelectionModel::NoUpdate
        : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    selection->setCurrentIndex(index, command);
    clientGrid_->scrollTo(index);
}

void ClientPicker::loadDependents()
{
    const std::optional<ClientKey> current = currentClient();
    const int clientId = current ? current->ClientID : -1;
    // The cache compares ClientID only and holds -1 for no client, so a repeated empty state is
    // skipped too.
    if (clientId == dependentsOf_)
        return;
    dependentsOf_ = clientId;
    if (!current) {
        dependentRows_->clear();
        return;
    }
    const WaitCursor wait(true);
    try {
        Query query(db_, variant_.dependentsQuery);
        query.bind(variant_.dependentsParameter, clientId);
        dependentRows_->load(query, keyFields);
    } catch (const DatabaseError& error) {
        // On a failed query the grid is emptied, so it never shows the previous client's
        // dependents.
        dependentRows_->clear();
        showError(error.message());
    }
    applyWidths(dependentGrid_, variant_.dependentsGrid);
    // Emitted after every reload, so listeners re-read the dependents' marks.
    emit dependentsSelectionChanged();
}

// Each column starts from its current width. Percent gives width*size/100 with integer division:
// width 400 and sizes {50,30,20} give 200, 120 and 80. FillMinus20 gives every column width-20.
// Columns beyond the sizes list keep their current width.
void ClientPicker::applyWidths(QTableView* grid, const PickerVariant::Grid& spec)
{
    const int columns = int(spec.columns.size());
    const int width = grid->width();
    QList<int> widths;
    for (int column = 0; column < columns; ++column) {
        int w = grid->columnWidth(column);
        switch (spec.widths) {
        case PickerVariant::Widths::Percent:
            if (column < spec.sizes.size())
                w = width * spec.sizes[column] / 100;
            break;
        case PickerVariant::Widths::FillMinus20:
            w = std::max(0, width - 20);
            break;
        case PickerVariant::Widths::Pixels:
            if (column < spec.sizes.size())
                w = spec.sizes[column];
            break;
        }
        widths << w;
    }
    // A heading is never cut ("lient I"): a narrow column widens to its
    // heading, taken from the first (name) column while that has room; past
    // that the grid scrolls.
    QHeaderView* header = grid->horizontalHeader();
    // For example, if column 1 is 60 wide and its heading hint is 75, need is 15. Column 1 becomes
    // 75 and column 0 shrinks by 15, but not below its own heading hint. Column 0 is never widened
    // here.
    for (int column = 1; column < columns; ++column) {
        const int need = header->sectionSizeHint(column) - widths[column];
        if (need <= 0)
            continue;
        widths[column] += need;
        widths[0] = std::max(header->sectionSizeHint(0), widths[0] - need);
    }
    for (int column = 0; column < columns; ++column)
        grid->setColumnWidth(column, widths[column]);
}

void ClientPicker::showError(const QString& message)
{
    // Uses the top-level window's title as the caption.
    QMessageBox::critical(this, window()->windowTitle(), message);
}

int ClientPicker::rowCount() const
{
    return int(keys_.size());
}

int ClientPicker::currentRow() const
{
    const QModelIndex current = clientGrid_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::optional<ClientKey> ClientPicker::currentClient() const
{
    const int row = currentRow();
    if (row < 0)
        return std::nullopt;
    // Safe to index by grid row only because keys_ mirrors the model row for row.
    return keys_[size_t(row)];
}

ClientKey ClientPicker::clientAt(int row) const
{
    return keys_.at(size_t(row));
}

QString ClientPicker::tagAt(int row) const
{
    return clients_->extra(row, ExtraTag);
}

QList<ClientKey> ClientPicker::selectedClients() const
{
    QList<ClientKey> keys;
    // In single-selection mode the current row is the choice, so the list holds zero or one
    // client.
    if (!variant_.clients.multiSelect) {
        if (const auto current = currentClient())
            keys.append(*current);
        return keys;
    }
    for (int row : markedRows(clientGrid_))
        keys.append(keys_[size_t(row)]);
    return keys;
}

QStringList ClientPicker::selectedNames() const
{
    // Finds the visible column whose field is SearchName, ignoring case; if several match, the
    // last one wins. Without one, each name is an empty string, but the list still has one entry
    // per row.
    int column = -1;
    for (int c = 0; c < clients_->columns().size(); ++c)
        if (clients_->columns()[c].field.compare(QStringLiteral("SearchName"), Qt::CaseInsensitive)
            == 0)
            column = c;
    QList<int> rows;
    if (variant_.clients.multiSelect)
        rows = markedRows(clientGrid_);
    else if (currentRow() >= 0)
        rows.append(currentRow());
    QStringList names;
    for (int row : rows)
        names << (column < 0 ? QString() : clients_->data(clients_->index(row, column)).toString());
    return names;
}

bool ClientPicker::passesTagFilter(const QString& clientTags) const
{
    // Only Tags::Used filters; Hidden and Absent let every client pass.
    if (variant_.tags != PickerVariant::Tags::Used)
        return true;
    return ::passesTagFilter(txtInclude_->text(), txtExclude_->text(), clientTags);
}

// Each marked client is tested with its own Tag.
QList<ClientKey> ClientPicker::reportedClients() const
{
    // The rows are chosen as in selectedNames, then narrowed by each row's own tag.
    QList<ClientKey> keys;
    QList<int> rows;
    if (variant_.clients.multiSelect)
        rows = markedRows(clientGrid_);
    else if (currentRow() >= 0)
        rows.append(currentRow());
    for (int row : rows) {
        if (passesTagFilter(tagAt(row)))
            keys.append(keys_[size_t(row)]);
    }
    return keys;
}

void ClientPicker::selectAll()
{
    // A single-selection grid has no marking to extend, so this does nothing there. deselectAll
    // below acts in both modes.
    if (!variant_.clients.multiSelect)
        return;
    const WaitCursor wait(variant_.hourglassOnSelectAll);
    clientGrid_->selectAll();
}

void ClientPicker::deselectAll()
{
    clientGrid_->selectionModel()->clearSelection();
}

QList<ClientKey> ClientPicker::dependents() const
{
    QList<ClientKey> keys;
    // Without a dependents model the list is empty.
    for (int row = 0; dependentRows_ && row < dependentRows_->rowCount(); ++row)
        keys.append(keyAt(*dependentRows_, row));
    return keys;
}

QList<ClientKey> ClientPicker::selectedDependents() const
{
    QList<ClientKey> keys;
    if (!dependentGrid_)
        return keys;
    for (int row : markedRows(dependentGrid_))
        keys.append(keyAt(*dependentRows_, row));
    return keys;
}

void ClientPicker::selectAllDependents()
{
    // Selecting all dependents is allowed only when the dependents grid is multi-selection.
    if (dependentGrid_ && variant_.dependentsGrid.multiSelect)
        dependentGrid_->selectAll();
}

void ClientPicker::selectNoDependents()
{
    if (dependentGrid_)
        dependentGrid_->selectionModel()->clearSelection();
}
