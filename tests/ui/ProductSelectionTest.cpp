/*
 * Tests for the four product selection dialogs. They run against one fixture of four demo tables
 * written to a temporary agency directory tree and opened through `ClientDatabase`. A table of
 * `Case` entries holds what differs per dialog: how to build it, its caption, the column titles,
 * the keys expected for client 1/0 in list order, and the object names of its OK and Select All
 * buttons. On OK, a dialog writes the selected keys, in list order, into the caller's
 * `QStringList`; closing without OK leaves that list untouched.
 */
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/demo/FixtureWriter.h"
#include "support/AgencyDirs.h"
#include "ui/ProductSelectDialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using paradox::FieldType;

namespace {

// Client 1/0 holds three rows in each table, whose contract numbers are not in
// SequenceNo order; client 2/0 holds one row; client 9/0 holds none.
class ProductSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tables are written before `ClientDatabase` is created, so the database opens files that
        // already exist.
        ASSERT_TRUE(root.isValid());
        dirs = makeAgencyDirs(root);
        for (const char* table : {"Stock", "Annuity", "VLife"})
            writeHolding(QString::fromLatin1(table), "CurrentValue", "AsOf");
        // The variable annuity table uses its own value and date column names, which its dialog
        // shows as headers.
        writeHolding("Vann", "CurrentSV", "SVAsOf");
        db = std::make_unique<ClientDatabase>(dirs);
    }

    void writeHolding(const QString& table, const char* value, const char* date)
    {
        // Contract numbers start with the table's first two letters in upper case: "Annuity" gives
        // "AN-30", "AN-10" and "AN-20".
        const QString prefix = table.left(2).toUpper();
        demo::writeTable(dirs.DataDir + "/" + table + ".DB",
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                {"SequenceNo", FieldType::Short}, {"Number", FieldType::Alpha, 20},
                {"Company", FieldType::Alpha, 40}, {"ProductType", FieldType::Alpha, 25},
                {value, FieldType::Money}, {date, FieldType::Date}},
            {{1, 0, 1, prefix + "-30", "North Life", "Income", 99.0, QDate(2024, 5, 31)},
                {1, 0, 2, prefix + "-10", "East Funds", "Index", 0.0, QVariant()},
                {1, 0, 3, prefix + "-20", "North Life", "Growth", 1250.5, QDate(2024, 6, 30)},
                {2, 0, 1, prefix + "-77", "Pinecrest Balanced Growth Income Fund",
                    "Guaranteed Fixed Account", 10.0, QVariant()}});
    }

    using Factory = std::function<std::unique_ptr<ProductSelectDialog>(
        ClientDatabase&, const ClientKey&, QStringList&)>;

    // Wraps each dialog type in one shared factory signature, so the cases can build any of the
    // four.
    template <typename Dialog> static Factory factory()
    {
        return [](ClientDatabase& db, const ClientKey& key, QStringList& list) {
            return std::make_unique<Dialog>(db, key, list);
        };
    }

    struct Case {
        Factory make;
        const char* caption;
        QStringList titles;
        // The annuity dialog's keys are its contract numbers. The other three use the `SequenceNo`
        // values, which are 1, 2 and 3 whatever the contract numbers.
        QStringList keysInListOrder; // client 1/0
        const char* okName;
        const char* selectAllName;
    };

    QList<Case> cases() const
    {
        // Three of the dialogs show these columns. The variable annuity dialog shows its own value
        // and date columns instead, and also uses different button names.
        const QStringList holding = {"Number", "ProductType", "Company", "CurrentValue"};
        return {
            {factory<FundSelectDialog>(), "Fund Selection", holding, {"1", "2", "3"}, "BitBtn2",
                "BitBtn1"},
            {factory<VannSelectDialog>(), "Variable Annuity Select",
                {"Number", "ProductType", "CurrentSV", "SVAsOf"}, {"1", "2", "3"}, "BitBtn1",
                "cmdSelectAll"},
            {factory<AnnuitySelectDialog>(), "Annuity Selection", holding,
                {"AN-30", "AN-10", "AN-20"}, "BitBtn2", "BitBtn1"},
            {factory<VLifeSelectDialog>(), "Variable Life Select", holding, {"1", "2", "3"},
                "BitBtn2", "BitBtn1"},
        };
    }

    static void clickOk(ProductSelectDialog& dialog, const char* okName)
    {
        // `ASSERT_NE` returns only from this helper, so a missing button also skips the click. The
        // test then fails on its later checks as well.
        auto* ok = dialog.findChild<QPushButton*>(okName);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_TRUE(ok->isDefault());
        // A real mouse click goes through the button's own signal, as a user's would.
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    QTemporaryDir root;
    Directories dirs;
    std::unique_ptr<ClientDatabase> db;
};

TEST_F(ProductSelectionTest, EveryDialogListsTheClientsRowsAllSelected)
{
    for (const Case& c : cases()) {
        QStringList list;
        // Client 1/0 has three rows in each table, and every row starts out selected.
        auto dialog = c.make(*db, {1, 0}, list);
        EXPECT_EQ(dialog->windowTitle(), c.caption);
        ASSERT_EQ(dialog->rowCount(), 3) << c.caption;
        QAbstractItemModel* model = dialog->grid()->model();
        QStringList titles;
        for (int column = 0; column < model->columnCount(); ++column)
            titles << model->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(titles, c.titles) << c.caption;
        EXPECT_EQ(dialog->selectedKeys(), c.keysInListOrder) << c.caption;
        EXPECT_EQ(dialog->grid()->selectionModel()->selectedRows().size(), 3);
    }
}

// Long company and product names show whole: columns take their texts' width.
TEST_F(ProductSelectionTest, ColumnsFitTheirTexts)
{
    for (const Case& c : cases()) {
        QStringList list;
        // Client 2/0 has a single row with the long company and product names.
        auto dialog = c.make(*db, {2, 0}, list);
        ASSERT_EQ(dialog->rowCount(), 1) << c.caption;
        QTableView* grid = dialog->grid();
        QAbstractItemModel* model = grid->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString text = model->data(model->index(0, column)).toString();
            EXPECT_GT(grid->columnWidth(column), grid->fontMetrics().horizontalAdvance(text))
                << c.caption << " " << text.toStdString();
        }
    }
}

TEST_F(ProductSelectionTest, OkPutsTheSelectedKeysInListOrder)
{
    for (const Case& c : cases()) {
        QStringList list = {"stale"};
        auto dialog = c.make(*db, {1, 0}, list);
        // The dialog is shown so that `visualRect` returns real geometry for the click positions.
        dialog->show();
        QTableView* grid = dialog->grid();
        const QRect middle = grid->visualRect(grid->model()->index(1, 0));
        // A Ctrl-click on the middle row deselects it out of the all-selected start, leaving the
        // first and third rows.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, middle.center());
        clickOk(*dialog, c.okName);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // OK replaces the earlier "stale" entry with the two remaining keys.
        EXPECT_EQ(list, (QStringList {c.keysInListOrder[0], c.keysInListOrder[2]})) << c.caption;

        // Rows marked last to first still come out in list order.
        auto again = c.make(*db, {1, 0}, list);
        again->show();
        QTableView* rows = again->grid();
        const QRect last = rows->visualRect(rows->model()->index(2, 0));
        const QRect first = rows->visualRect(rows->model()->index(0, 0));
        // A plain click selects only the last row, and a Ctrl-click then adds the first.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, last.center());
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ControlModifier, first.center());
        ASSERT_EQ(again->selectedKeys().size(), 2) << c.caption;
        clickOk(*again, c.okName);
        EXPECT_EQ(list, (QStringList {c.keysInListOrder[0], c.keysInListOrder[2]})) << c.caption;
    }
}

TEST_F(ProductSelectionTest, SelectAllSelectsEveryRowAndKeepsTheCurrentRow)
{
    for (const Case& c : cases()) {
        QStringList list;
        auto dialog = c.make(*db, {1, 0}, list);
        QTableView* grid = dialog->grid();
        // `ClearAndSelect` with `Rows` leaves exactly row 2 selected and current before Select All
        // is pressed.
        grid->selectionModel()->setCurrentIndex(grid->model()->index(2, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ASSERT_EQ(dialog->selectedKeys().size(), 1);
        QTest::mouseClick(dialog->findChild<QPushButton*>(c.selectAllName), Qt::LeftButton);
        EXPECT_EQ(dialog->selectedKeys(), c.keysInListOrder) << c.caption;
        // Select All must not move the current row.
        EXPECT_EQ(grid->currentIndex().row(), 2);
    }
}

TEST_F(ProductSelectionTest, ASecondOkReplacesTheFirstChoice)
{
    QStringList list;
    auto first = std::make_unique<FundSelectDialog>(*db, ClientKey {1, 0}, list);
    clickOk(*first, "BitBtn2");
    ASSERT_EQ(list, (QStringList {"1", "2", "3"}));
    auto second = std::make_unique<FundSelectDialog>(*db, ClientKey {2, 0}, list);
    clickOk(*second, "BitBtn2");
    // The second dialog's OK replaces the first choice with client 2/0's single key.
    EXPECT_EQ(list, QStringList {"1"});
}

TEST_F(ProductSelectionTest, NothingToChooseLeavesTheListEmpty)
{
    QStringList list = {"3"};
    // Client 9/0 has no rows, so OK writes an empty list in place of "3".
    AnnuitySelectDialog empty(*db, {9, 0}, list);
    EXPECT_EQ(empty.rowCount(), 0);
    clickOk(empty, "BitBtn2");
    EXPECT_TRUE(list.isEmpty());

    list = QStringList {"3"};
    FundSelectDialog none(*db, {1, 0}, list);
    // With rows present but none selected, OK still accepts and writes an empty list.
    none.grid()->clearSelection();
    clickOk(none, "BitBtn2");
    EXPECT_EQ(none.result(), QDialog::Accepted);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(ProductSelectionTest, ClosingWithoutOkRejectsAndKeepsTheList)
{
    for (const Case& c : cases()) {
        QStringList list = {"earlier"};
        auto closed = c.make(*db, {1, 0}, list);
        closed->show();
        // Both `close` and Escape reject the dialog and leave the caller's list as it was.
        closed->close();
        EXPECT_EQ(closed->result(), QDialog::Rejected) << c.caption;
        auto escaped = c.make(*db, {1, 0}, list);
        escaped->show();
        QTest::keyClick(escaped.get(), Qt::Key_Escape);
        EXPECT_EQ(escaped->result(), QDialog::Rejected) << c.caption;
        EXPECT_EQ(list, QStringList {"earlier"}) << c.caption;
    }
}

TEST_F(ProductSelectionTest, OkWritesSelectedProductsByDefault)
{
    appLists().SelectedProducts = QStringList {"old"};
    // Built without a list, the dialog writes into `appLists().SelectedProducts`. The test clears
    // that shared list afterwards so it does not carry over.
    VLifeSelectDialog dialog(*db, {2, 0});
    clickOk(dialog, "BitBtn2");
    EXPECT_EQ(appLists().SelectedProducts, QStringList {"1"});
    appLists().SelectedProducts.clear();
}

TEST_F(ProductSelectionTest, ShowsMoneyAndDates)
{
    QStringList list;
    VannSelectDialog dialog(*db, {1, 0}, list);
    QAbstractItemModel* model = dialog.grid()->model();
    // Money shows thousands separators and two decimals, so 1250.5 becomes "1,250.50". Dates show
    // month/day/year without leading zeros.
    EXPECT_EQ(model->index(2, 2).data().toString(), "1,250.50");
    EXPECT_EQ(model->index(2, 3).data().toString(), "6/30/2024");
    // The row saved with no date shows an empty cell.
    EXPECT_EQ(model->index(1, 3).data().toString(), "");
    // The width of column 1 is pinned exactly.
    EXPECT_EQ(dialog.grid()->columnWidth(1), 202);
}

} // namespace
