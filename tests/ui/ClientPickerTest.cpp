/*
 * Tests ClientPicker against a six-row LClient table written into a temporary agency. Each test
 * builds the fixture in SetUp, opens a fresh picker for one PickerVariant, drives its search box,
 * radio buttons, buttons and grid with QTest events, and checks the current row, marked clients,
 * dependents, tag filtering and column widths. The variants differ, as these tests expect, in
 * whether a ClientID search re-orders rows, clears the box on a mode switch, treats non-digits as
 * Backspace, lists primary clients only, or shows the tag boxes.
 */
#include "ui/ClientPicker.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/demo/FixtureWriter.h"
#include "support/AgencyDirs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using paradox::FieldType;
using Mode = ClientPicker::SearchMode;

namespace {

// Clients in name order: Baker (12345), Jones Amy (3/1), Jones Bob (3/0),
// Jones Cal (3/2), Smith Ann (10/0), Smith Dan (10/1).
// In client ID order: 3/0, 3/1, 3/2, 10/0, 10/1, 12345/0.
class ClientPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test before anything is written when no temporary directory could be made.
        ASSERT_TRUE(root.isValid());
        dirs = makeAgencyDirs(root);
        // Rows are written out of order so the name and ID orderings are really tested;
        // DependentID 0 rows are primaries with a null Relationship, Baker carries no Tag, and
        // tags mix case.
        demo::writeTable(dirs.DataDir + "/LClient.DB",
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                {"SearchName", FieldType::Alpha, 40}, {"AgentNo", FieldType::Alpha, 15},
                {"Tag", FieldType::Alpha, 60}, {"Relationship", FieldType::Alpha, 15}},
            {{10, 0, "Smith, Ann", "A1", "A,B", QVariant()},
                {3, 0, "Jones, Bob", "A2", "A", QVariant()},
                {12345, 0, "Baker, Carl", "A1", QVariant(), QVariant()},
                {3, 1, "Jones, Amy", "A2", "B", "Spouse"},
                {3, 2, "Jones, Cal", "A2", "a,c", "Child"},
                {10, 1, "Smith, Dan", "A1", "B,A", "Son"}});
        // Opened only after the table exists, so the database sees its rows.
        db = std::make_unique<ClientDatabase>(dirs);
    }

    std::unique_ptr<ClientPicker> picker(const PickerVariant& variant)
    {
        // A fresh picker per call keeps search text and marks from leaking between cases; open()
        // fills the grid before any keystroke.
        auto p = std::make_unique<ClientPicker>(*db, variant);
        p->open();
        return p;
    }

    static QString currentName(const ClientPicker& p)
    {
        // Column 0 of the current row, which is the name in name-ordered variants.
        return p.clientGrid()->model()->index(p.currentRow(), 0).data().toString();
    }

    static QString columnText(const QTableView* grid, int row, int column)
    {
        return grid->model()->index(row, column).data().toString();
    }

    QTemporaryDir root;
    Directories dirs;
    std::unique_ptr<ClientDatabase> db;
};

// The list keeps the order given, so comparisons check order as well as content.
QList<ClientKey> keys(std::initializer_list<std::pair<int, int>> pairs)
{
    QList<ClientKey> list;
    for (auto [id, dep] : pairs)
        list.append({id, dep});
    return list;
}

TEST_F(ClientPickerTest, NameSearchMovesToTheFirstNameBeginningWithTheText)
{
    struct Case {
        const char* typed;
        const char* expected;
    };
    // Matching ignores case: "JONES, C" reaches Cal, and "jones" stops at Amy, the first Jones by
    // name. With "smix" the row stays on Smith, Ann, reached at "smi".
    const Case cases[] = {
        {"smi", "Smith, Ann"}, {"JONES, C", "Jones, Cal"}, {"jones", "Jones, Amy"},
        {"smix", "Smith, Ann"}, // no name starts so: the row stays
        {"q", "Baker, Carl"}, // nothing matched from the start: still the first row
    };
    for (const Case& c : cases) {
        auto p = picker(PickerVariants::YearToDate);
        QTest::keyClicks(p->searchBox(), QString::fromLatin1(c.typed));
        EXPECT_EQ(currentName(*p), c.expected) << c.typed;
        // In YearToDate the current row itself counts as the single selected client.
        EXPECT_EQ(p->selectedClients().size(), 1) << c.typed;
    }
}

TEST_F(ClientPickerTest, EmptyingTheBoxReturnsToTheFirstRow)
{
    auto p = picker(PickerVariants::YearToDate);
    QTest::keyClicks(p->searchBox(), "smi");
    ASSERT_EQ(currentName(*p), "Smith, Ann");
    // Three Backspaces empty "smi", and an empty box sends the row back to row 0.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(p->searchBox(), Qt::Key_Backspace);
    EXPECT_EQ(currentName(*p), "Baker, Carl");
}

TEST_F(ClientPickerTest, ClientIdModeReordersAndLooksUpUpToFiveCharacters)
{
    struct Case {
        const char* typed;
        ClientKey expected;
    };
    // "10" lands on 10/0, the first row of that ID; "77" matches nothing and leaves row 0, which
    // is 3/0 in ID order.
    const Case cases[] = {
        {"10", {10, 0}}, {"3", {3, 0}}, {"12345", {12345, 0}},
        {"123456", {12345, 0}}, // the sixth character is ignored
        {"77", {3, 0}}, // no such client: the row stays on the first row
        {"1x", {3, 0}}, // no key filter on this window: the letter stays and nothing matches
    };
    for (const Case& c : cases) {
        auto p = picker(PickerVariants::YearToDate);
        p->setSearchMode(Mode::ClientID);
        // Checks the re-order took place: ID order puts 3/0 at row 0 and 12345/0 at row 5.
        ASSERT_EQ(p->clientAt(0), (ClientKey {3, 0}));
        ASSERT_EQ(p->clientAt(5), (ClientKey {12345, 0}));
        QTest::keyClicks(p->searchBox(), QString::fromLatin1(c.typed));
        // The box keeps every typed character, the letter in "1x" and the sixth digit included.
        EXPECT_EQ(p->searchBox()->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(p->currentClient(), c.expected) << c.typed;
    }
}

TEST_F(ClientPickerTest, DigitsFilterTurnsOtherCharactersIntoBackspace)
{
    struct Case {
        Mode mode;
        const char* typed;
        const char* text;
    };
    // A non-digit deletes the character before it: "12b3" gives "12", then "1", then "13"; "10 "
    // ends as "1"; and "x10" shows an x typed into an empty box deletes nothing.
    const Case cases[] = {
        {Mode::ClientID, "1a", ""}, {Mode::ClientID, "12b3", "13"}, {Mode::ClientID, "x10", "10"},
        {Mode::ClientID, "10 ", "1"}, {Mode::Name, "jo1a", "jo1a"}, // names take every character
    };
    for (const Case& c : cases) {
        auto p = picker(PickerVariants::TaxQualification);
        p->setSearchMode(c.mode);
        QTest::keyClicks(p->searchBox(), QString::fromLatin1(c.typed));
        EXPECT_EQ(p->searchBox()->text(), QString::fromLatin1(c.text)) << c.typed;
    }
    // "1q0" becomes "1", then "", then "0"; the following "1" makes "01", so leading zeros are
    // kept.
    auto p = picker(PickerVariants::TaxQualification);
    p->setSearchMode(Mode::ClientID);
    QTest::keyClicks(p->searchBox(), "1q0");
    EXPECT_EQ(p->searchBox()->text(), "0");
    QTest::keyClicks(p->searchBox(), "1");
    EXPECT_EQ(p->searchBox()->text(), "01");
}

TEST_F(ClientPickerTest, ModeSwitchOnAClearingWindowEmptiesTheBoxAndShowsTheFirstRow)
{
    auto p = picker(PickerVariants::TaxQualification);
    QTest::keyClicks(p->searchBox(), "smi");
    ASSERT_EQ(p->currentClient(), (ClientKey {10, 0}));
    // Clicking the radio button goes through the widget's own signal path; this variant then
    // clears the box and moves to the first row in ID order, 3/0.
    QTest::mouseClick(p->findChild<QRadioButton*>("chkClientID"), Qt::LeftButton);
    EXPECT_EQ(p->searchMode(), Mode::ClientID);
    EXPECT_EQ(p->searchBox()->text(), "");
    EXPECT_EQ(p->currentClient(), (ClientKey {3, 0}));
    QTest::keyClicks(p->searchBox(), "10");
    EXPECT_EQ(p->currentClient(), (ClientKey {10, 0}));
    // Returning to Name mode clears again, and the first row by name is Baker, 12345/0.
    p->setSearchMode(Mode::Name);
    EXPECT_EQ(p->searchBox()->text(), "");
    EXPECT_EQ(p->currentClient(), (ClientKey {12345, 0}));
}

TEST_F(ClientPickerTest, ModeWithoutReorderingOnlyChoosesTheSearchField)
{
    auto p = picker(PickerVariants::AssetAllocation);
    p->setSearchMode(Mode::ClientID);
    // AssetAllocation only changes the searched field, so row 0 stays Baker.
    EXPECT_EQ(p->clientAt(0), (ClientKey {12345, 0})); // still in name order
    QTest::keyClicks(p->searchBox(), "3");
    // Rows in name order with ClientID 3 are Amy (row 1), Bob and Cal, so "3" stops at Amy.
    EXPECT_EQ(p->currentClient(), (ClientKey {3, 1})); // first ClientID 3 in name order
    // Wide enough for every heading, the columns keep their shares.
    p->show();
    p->clientGrid()->resize(800, 200);
    // Column 0 takes 80 percent of the grid: 800 * 80 / 100 = 640.
    EXPECT_EQ(p->clientGrid()->columnWidth(0), p->clientGrid()->width() * 80 / 100);
}

TEST_F(ClientPickerTest, SelectAllMarksEveryRowAndKeepsTheCurrentRow)
{
    auto p = picker(PickerVariants::TaxQualification);
    QTest::keyClicks(p->searchBox(), "jones, c");
    ASSERT_EQ(p->currentClient(), (ClientKey {3, 2}));
    // Unlike YearToDate, this variant does not treat the current row as a pick.
    EXPECT_TRUE(p->selectedClients().isEmpty()); // the current row is no pick by itself
    QSignalSpy changed(p.get(), &ClientPicker::selectionChanged);
    QTest::mouseClick(p->findChild<QPushButton*>("cmdSelectAll"), Qt::LeftButton);
    // Marks come back in grid (name) order, not in key order.
    EXPECT_EQ(p->selectedClients(),
        keys({{12345, 0}, {3, 1}, {3, 0}, {3, 2}, {10, 0}, {10, 1}})); // grid order
    EXPECT_EQ(p->currentClient(), (ClientKey {3, 2}));
    // EXPECT_GE allows the signal to fire more than once during Select All.
    EXPECT_GE(changed.count(), 1);
    QTest::mouseClick(p->findChild<QPushButton*>("cmdDeselectAll"), Qt::LeftButton);
    EXPECT_TRUE(p->selectedClients().isEmpty());
    EXPECT_EQ(p->currentClient(), (ClientKey {3, 2}));
}

TEST_F(ClientPickerTest, CtrlClickMarksRowsAndMarksSurviveReordering)
{
    auto p = picker(PickerVariants::TaxQualification);
    // Shown and sized so visualRect returns real cell positions for the clicks.
    p->resize(600, 400);
    p->show();
    QTableView* grid = p->clientGrid();
    for (int row : {4, 1}) { // Smith, Ann and Jones, Amy
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    }
    // Reported in grid order: Amy at row 1 before Ann at row 4.
    EXPECT_EQ(p->selectedClients(), keys({{3, 1}, {10, 0}}));
    p->setSearchMode(Mode::ClientID);
    // Marks follow the client, not the row: in ID order rows 4 and 1 hold 10/1 and 3/1, yet the
    // marks stay on 3/1 and 10/0.
    EXPECT_EQ(p->selectedClients(), keys({{3, 1}, {10, 0}}));
    QTest::keyClicks(p->searchBox(), "12345");
    EXPECT_EQ(p->currentClient(), (ClientKey {12345, 0}));
    EXPECT_EQ(p->selectedClients(), keys({{3, 1}, {10, 0}})); // searching marks nothing
}

TEST_F(ClientPickerTest, TagFilterWithMatchTags)
{
    struct Case {
        const char* include;
        const char* exclude;
        const char* tags;
        bool reported;
    };
    // Every include tag must be present: "A,C" against "A,B" fails. A client is left out only when
    // it carries every exclude tag: "B,C" against "A,B" passes. An include tag against an empty
    // Tag fails.
    const Case cases[] = {
        {"A", "C", "A,B", true}, {"", "B", "A,B", false}, {"A,C", "", "A,B", false},
        {"", "", "", true}, {"a", "", "A,B", true}, // tags ignore case
        {"A", "", "", false},
        {"", "B,C", "A,B", true}, // left out only when carrying every exclude tag
    };
    // One picker serves all cases, since passesTagFilter reads only the two boxes and the given
    // tags.
    auto p = picker(PickerVariants::TaxQualification);
    for (const Case& c : cases) {
        p->includeTagBox()->setText(QString::fromLatin1(c.include));
        p->excludeTagBox()->setText(QString::fromLatin1(c.exclude));
        EXPECT_EQ(p->passesTagFilter(QString::fromLatin1(c.tags)), c.reported)
            << c.include << " / " << c.exclude << " / " << c.tags;
    }
}

TEST_F(ClientPickerTest, ReportedClientsAreTheMarkedOnesTheirOwnTagsLetThrough)
{
    auto p = picker(PickerVariants::TaxQualification);
    p->selectAll();
    p->includeTagBox()->setText("a");
    p->excludeTagBox()->setText("b");
    // Each marked row is tested with its own Tag, whatever row is current.
    EXPECT_EQ(p->reportedClients(), keys({{3, 0}, {3, 2}}));
    p->excludeTagBox()->clear();
    // Without the exclude, every client carrying A passes: Bob, Cal, Ann, Dan in name order, that
    // is 3/0, 3/2, 10/0, 10/1.
    EXPECT_EQ(p->reportedClients(), keys({{3, 0}, {3, 2}, {10, 0}, {10, 1}}));

    // The life window filters as the annuity window does, after a re-order too.
    auto life = picker(PickerVariants::VariableLifeUpdate);
    life->selectAll();
    life->includeTagBox()->setText("a");
    life->excludeTagBox()->setText("b");
    life->setSearchMode(ClientPicker::SearchMode::ClientID);
    // The same two clients pass after the switch to ID order.
    EXPECT_EQ(life->reportedClients(), keys({{3, 0}, {3, 2}}));

    // The client summary filters its primary clients the same way: Carl has no tags.
    auto summary = picker(PickerVariants::CustomClientSummaryA);
    summary->selectAll();
    summary->includeTagBox()->setText("A");
    EXPECT_TRUE(summary->includeTagBox()->isVisibleTo(summary.get()));
    // Only the three primary clients are listed; of them Bob and Ann carry A, Bob first by name.
    EXPECT_EQ(summary->selectedClients().size(), 3);
    EXPECT_EQ(summary->reportedClients(), keys({{3, 0}, {10, 0}}));
    auto hidden = picker(PickerVariants::PortfolioPerformance);
    // isVisibleTo checks visibility relative to the picker without showing the window.
    EXPECT_FALSE(hidden->includeTagBox()->isVisibleTo(hidden.get()));
}

TEST_F(ClientPickerTest, NameOnlyAndSilentSearchBoxes)
{
    auto blotter = picker(PickerVariants::TradeBlotter);
    // This variant searches by name only, so the ClientID radio is hidden.
    EXPECT_TRUE(blotter->findChild<QRadioButton*>("chkClientID")->isHidden());
    EXPECT_EQ(blotter->findChild<QPushButton*>("cmdDeselectAll")->text(), "&Unselect All");
    QTest::keyClicks(blotter->searchBox(), "jones, b");
    EXPECT_EQ(blotter->currentClient(), (ClientKey {3, 0}));

    auto checks = picker(PickerVariants::CheckReceipts);
    QTest::keyClicks(checks->searchBox(), "smith");
    // CheckReceipts' search box moves nothing, and the row stays on Baker.
    EXPECT_EQ(checks->currentClient(), (ClientKey {12345, 0}));
}

TEST_F(ClientPickerTest, DependentsFollowTheCurrentClient)
{
    auto p = picker(PickerVariants::CombinedAssetAllocation);
    // Baker, Jones Bob and Smith Ann are the only rows with DependentID 0.
    EXPECT_EQ(p->rowCount(), 3); // primary clients only
    EXPECT_TRUE(p->dependents().isEmpty()); // Baker has none
    QTest::keyClicks(p->searchBox(), "jo"); // moved by search, not by a click
    // "jo" lands on Bob 3/0, whose dependents Amy 3/1 and Cal 3/2 appear.
    EXPECT_EQ(p->dependents(), keys({{3, 1}, {3, 2}}));
    // Row 1 of the dependent grid is Cal, whose Relationship is Child.
    EXPECT_EQ(columnText(p->dependentGrid(), 1, 1), "Child");
    EXPECT_TRUE(p->selectedDependents().isEmpty());
    QTest::mouseClick(p->findChild<QPushButton*>("cmdAllDependents"), Qt::LeftButton);
    EXPECT_EQ(p->selectedDependents(), keys({{3, 1}, {3, 2}}));
    QTest::mouseClick(p->findChild<QPushButton*>("cmdNoDependents"), Qt::LeftButton);
    EXPECT_TRUE(p->selectedDependents().isEmpty());
    p->selectAllDependents();
    // The box now reads "jos", which matches nothing, so the client and its dependent marks stay.
    QTest::keyClicks(p->searchBox(), "s"); // "jos": no match, the client stays
    EXPECT_EQ(p->selectedDependents().size(), 2);
    // setText replaces the whole text in one change; "smith" reaches Ann 10/0, whose one dependent
    // is Dan 10/1.
    p->searchBox()->setText("smith");
    EXPECT_EQ(p->dependents(), keys({{10, 1}}));
    EXPECT_TRUE(p->selectedDependents().isEmpty()); // marks belonged to the other client
}

TEST_F(ClientPickerTest, DependentsGridVariants)
{
    auto reports = picker(PickerVariants::AssetReportsReport);
    QTableView* clients = reports->clientGrid();
    EXPECT_EQ(clients->model()->headerData(0, Qt::Horizontal).toString(), "ID #");
    // This variant shows the ID first and the name second, with Baker first by name.
    EXPECT_EQ(columnText(clients, 0, 0), "12345");
    EXPECT_EQ(columnText(clients, 0, 1), "Baker, Carl");
    reports->setSearchMode(Mode::ClientID); // re-orders with its own query
    // Its ClientID query still lists only the three primaries, starting with 3/0.
    EXPECT_EQ(reports->rowCount(), 3);
    EXPECT_EQ(reports->currentClient(), (ClientKey {3, 0}));
    QTableView* dependents = reports->dependentGrid();
    EXPECT_EQ(dependents->model()->headerData(1, Qt::Horizontal).toString(), "Dependent/Emp. Name");
    // Columns are DependentID, name and Relationship; row 0 is Amy, 3/1, a Spouse.
    EXPECT_EQ(columnText(dependents, 0, 0), "1");
    EXPECT_EQ(columnText(dependents, 0, 2), "Spouse");

    auto summary = picker(PickerVariants::CustomClientSummaryA);
    // This variant allows one dependent at a time, on a coloured grid.
    EXPECT_EQ(summary->dependentGrid()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(summary->dependentGrid()->palette().color(QPalette::Base), QColor(155, 208, 251));
    // "smith" moves to Ann 10/0, whose dependent is Dan 10/1.
    summary->searchBox()->setText("smith");
    EXPECT_EQ(summary->dependents(), keys({{10, 1}}));
}

TEST_F(ClientPickerTest, ColumnWidthsFollowTheGrid)
{
    struct Case {
        const PickerVariant* variant;
        QList<int> widths; // at a grid width of 400
    };
    const Case cases[] = {
        {&PickerVariants::YearToDate, {260, 60, 48}},
        {&PickerVariants::AssetAllocation, {320, 40}},
        {&PickerVariants::AssetReportsReport, {80, 300}},
        {&PickerVariants::BrokersBook, {380}},
        {&PickerVariants::InsuranceReports, {240, 60, 70}},
    };
    for (const Case& c : cases) {
        auto p = picker(*c.variant);
        p->show();
        p->clientGrid()->resize(400, 200);
        // A heading is never cut: a narrower column widens to its heading,
        // taken from the first column.
        const QHeaderView* header = p->clientGrid()->horizontalHeader();
        QList<int> want = c.widths;
        for (int column = 1; column < want.size(); ++column) {
            const int need = header->sectionSizeHint(column) - want[column];
            if (need > 0) {
                want[column] += need;
                want[0] = std::max(header->sectionSizeHint(0), want[0] - need);
            }
        }
        for (int column = 0; column < c.widths.size(); ++column) {
            EXPECT_EQ(p->clientGrid()->columnWidth(column), want[column])
                << c.variant->startQuery.toStdString() << " column " << column;
            EXPECT_GE(p->clientGrid()->columnWidth(column), header->sectionSizeHint(column));
        }
    }
}

TEST_F(ClientPickerTest, ReloadBindsValues)
{
    auto p = picker(PickerVariants::CustomClientSummaryA);
    // The value holds quotes; bound as one parameter it is compared whole, matches no AgentNo and
    // leaves no rows.
    p->reload("SELECT * FROM LCLIENT WHERE DependentId=0 AND AgentNo = :P1 ORDER BY SearchName",
        {{"P1", "A1\" OR \"1\"=\"1"}});
    EXPECT_EQ(p->rowCount(), 0);
    p->reload("SELECT * FROM LCLIENT WHERE DependentId=0 AND AgentNo = :P1 ORDER BY SearchName",
        {{"P1", "A1"}});
    EXPECT_EQ(p->selectedClients().size(), 0);
    p->selectAll();
    // A1's primaries are Baker 12345/0 and Smith Ann 10/0, in the query's SearchName order.
    EXPECT_EQ(p->selectedClients(), keys({{12345, 0}, {10, 0}}));
}

} // namespace
