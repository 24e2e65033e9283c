/*
 * Builds the client picker configuration of each report window as a constant PickerVariant. Small
 * helpers make the columns and grids. Two shared builders give the common shapes: the multi-select
 * update pickers with three columns and tags, and the one-column blotter pickers. Per-report
 * functions either adjust a copy of a shape or fill a fresh value. The constants in PickerVariants
 * are built once, during static initialization, from these helpers and the query strings defined
 * above them.
 */
#include "PickerVariant.h"

using Column = QueryRowsModel::Column;
using Kind = QueryRowsModel::Kind;

namespace {

constexpr Qt::Alignment centred = Qt::AlignCenter;

// Packs a grid description; sizes holds one percent or pixel value per column under
// Widths::Percent or Widths::Pixels, and is left empty for FillMinus20.
PickerVariant::Grid grid(
    QList<Column> columns, bool multi, PickerVariant::Widths widths, QList<int> sizes)
{
    PickerVariant::Grid g;
    g.columns = std::move(columns);
    g.multiSelect = multi;
    g.widths = widths;
    g.sizes = std::move(sizes);
    return g;
}

Column name(const QString& title = QStringLiteral("Name"))
{
    return {title, QStringLiteral("SearchName"), Kind::Text, Qt::AlignLeft | Qt::AlignVCenter};
}
Column clientId(const QString& title = QStringLiteral("Client ID"))
{
    return {title, QStringLiteral("ClientID"), Kind::Integer, centred};
}
Column dependentId(const QString& title = QStringLiteral("Dep. ID"))
{
    return {title, QStringLiteral("DependentID"), Kind::Integer, centred};
}
Column relationship()
{
    return {QStringLiteral("Relationship"), QStringLiteral("Relationship"), Kind::Text,
        Qt::AlignLeft | Qt::AlignVCenter};
}

// Name, Client ID and Dep. ID at 65, 15 and 12 percent: on a 500-pixel grid that is 325, 75 and 60
// pixels, leaving 40 unused.
PickerVariant::Grid threeColumns(bool multi, const QString& nameTitle)
{
    return grid({name(nameTitle), clientId(), dependentId()}, multi, PickerVariant::Widths::Percent,
        {65, 15, 12});
}

PickerVariant::Grid oneColumn(const QString& title, bool multi)
{
    return grid({name(title)}, multi, PickerVariant::Widths::FillMinus20, {});
}

// These strings are defined before the PickerVariants constants in this file, so they are
// constructed before those constants read them.
const QString byName = QStringLiteral("SELECT * FROM LClient ORDER BY SearchName");
const QString byId = QStringLiteral("SELECT * FROM LClient ORDER BY ClientID, DependentID");
// tagged ends at FROM, so callers append the table and the order; untagged already names LClient
// and ends with a space for the ORDER BY that follows.
const QString tagged
    = QStringLiteral("SELECT SearchName, ClientID, DependentID, AgentNo, Tag FROM ");
const QString untagged
    = QStringLiteral("Select SearchName, ClientID, DependentID, AgentNo FROM LClient ");

// The multi-selection pickers of the client update reports share their shape.
PickerVariant updatePicker(const QString& nameTitle, PickerVariant::Tags tags, bool tagsInReorder)
{
    PickerVariant v;
    v.startQuery = tagged + QStringLiteral("\nLClient ORDER BY SearchName");
    v.clients = threeColumns(true, nameTitle);
    // With tagsInReorder false the reordering queries drop the Tag column, e.g. the name query
    // becomes untagged followed by ORDER BY SearchName; the start query keeps Tag either way.
    const QString reorder = tagsInReorder ? tagged + QStringLiteral("LClient ") : untagged;
    v.nameQuery = reorder + QStringLiteral("ORDER BY SearchName");
    v.clientIdQuery = reorder + QStringLiteral("ORDER BY ClientID, DependentID");
    // The update pickers empty the search box on a mode switch, filter digits, store the mode per
    // user and show Select All / Deselect All.
    v.clears = true;
    v.digitsFilter = true;
    v.modeStored = true;
    v.tags = tags;
    v.selectButtons = true;
    return v;
}

PickerVariant blotterPicker(const QString& query, const QString& deselect)
{
    // Leaves both reordering queries empty and searches names only, so these pickers have no mode
    // to switch.
    PickerVariant v;
    v.startQuery = query;
    v.clients = oneColumn(QStringLiteral("Name"), true);
    v.search = PickerVariant::Search::NameOnly;
    v.selectButtons = true;
    v.deselectAllCaption = deselect;
    return v;
}

const QString deselectAll = QStringLiteral("&Deselect All");
const QString unselectAll = QStringLiteral("&Unselect All");

PickerVariant yearToDate()
{
    PickerVariant v;
    v.startQuery = byName;
    v.clients = threeColumns(false, QStringLiteral("Name"));
    v.nameQuery = byName;
    v.clientIdQuery = byId;
    v.hourglassOnModeSwitch = true;
    return v;
}

PickerVariant assetAllocation()
{
    PickerVariant v;
    v.startQuery = byName;
    v.clients = grid({name(), clientId()}, false, PickerVariant::Widths::Percent, {80, 10});
    v.clients.caption = QStringLiteral("Clients to Report On");
    v.modeStored = true;
    return v;
}

PickerVariant combinedAssetAllocation()
{
    PickerVariant v;
    // Only main clients (DependentID 0) are listed. The dependents grid follows the current row
    // and lists that client's dependents through :P1, which matches the default
    // dependentsParameter.
    v.startQuery
        = QStringLiteral("SELECT * FROM LClient WHERE DependentID = 0 ORDER BY SearchName");
    v.clients = grid({name(), clientId()}, false, PickerVariant::Widths::Percent, {80, 10});
    v.nameQuery = QStringLiteral("SELECT * FROM LCLient WHERE DependentID = 0 ORDER BY SearchName");
    v.clientIdQuery
        = QStringLiteral("SELECT * FROM LClient WHERE DependentID = 0 ORDER BY ClientID");
    v.digitsFilter = true;
    v.modeStored = true;
    v.dependents = PickerVariant::Dependents::FollowsCurrentRow;
    v.dependentsQuery = QStringLiteral("SELECT *\nFROM LClient \n"
                                       "WHERE ClientID = :P1 AND DependentID > 0 \n"
                                       "ORDER BY SearchName");
    v.clients.caption = QStringLiteral("Clients to Report On");
    v.dependentsGrid
        = grid({name(), relationship()}, true, PickerVariant::Widths::Percent, {80, 10});
    v.dependentsGrid.caption = QStringLiteral("Dependents to include in report");
    v.dependentsContextSelectAll = true;
    v.dependentButtons = true;
    return v;
}

PickerVariant portfolioPerformance()
{
    // Tags are hidden here, so the reordering queries leave the Tag column out.
    PickerVariant v = updatePicker(QStringLiteral("Name"), PickerVariant::Tags::Hidden, false);
    v.groupCaption = QStringLiteral("&Quick Search");
    v.hourglassOnSelectAll = true;
    return v;
}

PickerVariant variableLifeUpdate()
{
    // The tag boxes filter as on the annuity window; the re-ordering
    // queries therefore keep the Tag column.
    PickerVariant v = updatePicker(QStringLiteral("Client Name"), PickerVariant::Tags::Used, true);
    v.clients.navyBoldTitles = true;
    return v;
}

PickerVariant assetReports()
{
    PickerVariant v;
    v.startQuery = QStringLiteral("SELECT ClientID, DependentID, SearchName FROM LClient \n"
                                  "WHERE dependentid = 0 \nORDER BY SearchName");
    // The ID column comes first at 20 percent, and the name follows at 75.
    v.clients = grid({clientId(QStringLiteral("ID #")), name(QStringLiteral("Client Name"))}, false,
        PickerVariant::Widths::Percent, {20, 75});
    v.nameQuery
        = QStringLiteral("SELECT * FROM LClient WHERE DependentID = 0\nORDER BY SearchName");
    v.clientIdQuery = QStringLiteral(
        "SELECT * FROM LClient\nWHERE DependentID = 0\nORDER BY ClientID, DependentID");
    v.clears = true;
    v.hourglassOnModeSwitch = true;
    v.digitsFilter = true;
    v.groupCaption = QStringLiteral("&Quick Search");
    v.nameCaption = QStringLiteral("Na&me");
    v.clientIdCaption = QStringLiteral("Client &ID");
    v.dependents = PickerVariant::Dependents::FollowsCurrentRow;
    v.dependentsQuery = QStringLiteral("SELECT * FROM LClient \n"
                                       "WHERE ClientID = :clientid AND DependentID > 0 \n"
                                       "ORDER BY SearchName");
    // Must name the placeholder of the query above; without it the default P1 would not match
    // :clientid.
    v.dependentsParameter = QStringLiteral("clientid");
    v.dependentsGrid = grid({dependentId(QStringLiteral("ID #")),
                                name(QStringLiteral("Dependent/Emp. Name")), relationship()},
        true, PickerVariant::Widths::Percent, {20, 50, 25});
    v.dependentButtons = true;
    return v;
}

PickerVariant insuranceReports()
{
    PickerVariant v;
    v.startQuery = QStringLiteral("SELECT * FROM  LClient ORDER BY\nSearchName");
    v.clients = threeColumns(false, QStringLiteral("Client Name"));
    // Replaces the percentages of threeColumns with fixed pixel widths of 240, 60 and 70.
    v.clients.widths = PickerVariant::Widths::Pixels;
    v.clients.sizes = {240, 60, 70};
    v.clients.navyBoldTitles = true;
    v.nameQuery = byName;
    v.clientIdQuery = byId;
    v.clears = true;
    v.hourglassOnModeSwitch = true;
    v.digitsFilter = true;
    v.tags = PickerVariant::Tags::Hidden;
    v.selectButtons = true;
    // The select buttons exist on the window but are not shown.
    v.selectButtonsHidden = true;
    return v;
}

PickerVariant customClientSummaryA()
{
    PickerVariant v = blotterPicker(
        QStringLiteral("SELECT * FROM LCLIENT\nWHERE DEPENDENTID = 0\nORDER BY SEARCHNAME"),
        deselectAll);
    // Replaces the blotter's one-column grid only to retitle its column Client Name; it stays
    // multi-select.
    v.clients = oneColumn(QStringLiteral("Client Name"), true);
    v.tags = PickerVariant::Tags::Used; // as the other client reports
    v.dependents = PickerVariant::Dependents::FollowsCurrentRow;
    v.dependentsQuery = QStringLiteral("SELECT * FROM LClient \nWHERE\nClientID = :P1\nAND\n"
                                       "DependentID > 0");
    // Single-select, unlike the clients grid, and painted with its own background instead of the
    // style's.
    v.dependentsGrid = oneColumn(QStringLiteral("Dependents"), false);
    v.dependentsGrid.background = QColor(155, 208, 251);
    return v;
}

} // namespace

namespace PickerVariants {
const PickerVariant YearToDate = yearToDate();
const PickerVariant AssetAllocation = assetAllocation();
const PickerVariant CombinedAssetAllocation = combinedAssetAllocation();
const PickerVariant PortfolioPerformance = portfolioPerformance();
// Built the same way as VariableLifeUpdate, except that their titles are not navy bold.
const PickerVariant TaxQualification
    = updatePicker(QStringLiteral("Client Name"), PickerVariant::Tags::Used, true);
const PickerVariant VariableAnnuityUpdate
    = updatePicker(QStringLiteral("Client Name"), PickerVariant::Tags::Used, true);
const PickerVariant VariableLifeUpdate = variableLifeUpdate();
const PickerVariant AssetReportsReport = assetReports();
const PickerVariant InsuranceReports = insuranceReports();
const PickerVariant CustomClientSummaryA = customClientSummaryA();
const PickerVariant TransactionBlotter
    = blotterPicker(QStringLiteral("SELECT * FROM LCLIENT\nORDER BY\nSearchName"), deselectAll);
// TradeBlotter and CrossPosting are identical pickers, both using Unselect All as the deselect
// caption.
const PickerVariant TradeBlotter = blotterPicker(byName, unselectAll);
const PickerVariant CrossPosting = blotterPicker(byName, unselectAll);
const PickerVariant BrokersBook
    = blotterPicker(QStringLiteral("SELECT * FROM LCLIENT ORDER BY SearchName"), deselectAll);
// An immediately invoked lambda copies the blotter shape and switches search off, leaving a search
// box that does nothing.
const PickerVariant CheckReceipts = [] {
    PickerVariant v
        = blotterPicker(QStringLiteral("SELECT * FROM LCLIENT ORDER BY SearchName"), unselectAll);
    v.search = PickerVariant::Search::None;
    return v;
}();
} // namespace PickerVariants
