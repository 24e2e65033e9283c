#pragma once

#include "QueryRowsModel.h"

#include <QColor>
#include <QList>
#include <QString>

// How the client picker of one report window looks and behaves. Query texts
// are the lines of the query joined with line breaks.
struct PickerVariant {
    enum class Search {
        BothModes, // Name / Client ID radio buttons
        NameOnly, // the box always searches names
        None, // a search box that does nothing
    };
    enum class Tags {
        Absent,
        Hidden, // present on the window but never shown nor used
        ShownUnused, // shown, typed into, but no filter
        Used,
    };
    enum class Dependents { None, FollowsCurrentRow };
    enum class Widths {
        Percent, // each column a share of the grid width, truncated to pixels
        FillMinus20, // the columns (usually one) take the grid width less 20 pixels
        Pixels, // fixed widths in pixels
    };

    struct Grid {
        QList<QueryRowsModel::Column> columns;
        bool multiSelect = false;
        Widths widths = Widths::Percent;
        QList<int> sizes; // percent or pixels, one per column
        QColor background; // invalid: the style's own
        bool navyBoldTitles = false;
        QString caption; // set: the grid stands in a group box of that caption
    };

    QString startQuery;
    Grid clients;
    QString nameQuery; // both empty: the mode only chooses the search field
    QString clientIdQuery;
    bool hourglassOnModeSwitch = false;
    bool clears = false; // a mode switch empties the search box first
    Search search = Search::BothModes;
    bool digitsFilter = false;
    bool modeStored = false; // the window keeps chkName / chkClientID per user
    QString groupCaption = QStringLiteral("Quick Search");
    QString nameCaption = QStringLiteral("Name");
    QString clientIdCaption = QStringLiteral("Client ID");
    Tags tags = Tags::Absent;

    bool selectButtons = false; // Select All / Deselect All
    bool selectButtonsHidden = false;
    bool hourglassOnSelectAll = false;
    QString selectAllCaption = QStringLiteral("&Select All");
    QString deselectAllCaption = QStringLiteral("&Deselect All");

    Dependents dependents = Dependents::None;
    QString dependentsQuery; // one parameter: the current client's ClientID
    QString dependentsParameter = QStringLiteral("P1");
    Grid dependentsGrid;
    bool dependentsContextSelectAll = false; // "&Select All" on the grid's context menu
    bool dependentButtons = false; // "&All Dependents" / "&No Dependents"
};

// One picker per report window.
namespace PickerVariants {
extern const PickerVariant YearToDate;
extern const PickerVariant AssetAllocation;
extern const PickerVariant CombinedAssetAllocation;
extern const PickerVariant PortfolioPerformance;
extern const PickerVariant TaxQualification;
extern const PickerVariant VariableAnnuityUpdate;
extern const PickerVariant VariableLifeUpdate;
extern const PickerVariant AssetReportsReport;
extern const PickerVariant InsuranceReports;
extern const PickerVariant CustomClientSummaryA;
extern const PickerVariant TransactionBlotter;
extern const PickerVariant TradeBlotter;
extern const PickerVariant CrossPosting;
extern const PickerVariant BrokersBook;
extern const PickerVariant CheckReceipts;
} // namespace PickerVariants
