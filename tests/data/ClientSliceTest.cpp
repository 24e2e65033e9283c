/*
 * Checks that a ClientDatabase allowed to slice a large Paradox table answers client-scoped
 * queries exactly as a whole copy of the table would. Before each test the fixture writes a
 * six-client history file. openSlicing opens the database with slicing allowed, and each test
 * opens a ClientScope before querying so the history table can be read for that one client. The
 * static rows helper runs a query through the database's prepared statement and flattens each row
 * to type-tagged text, so sliced and whole answers compare as plain string lists. Other tests
 * cover when the table is copied whole instead: a query over every client, a later run, no
 * permission to slice, or a changed file.
 */
#include "ClientDatabaseFixture.h"

#include "data/DatabaseError.h"

#include <sqlite3.h>

namespace {

// A history of six clients, interleaved over many small blocks, with every
// kind of value the cache stores (null text, text beyond ASCII, dates).
QList<QVariantList> historyRows(int extraForClient1001 = 0)
{
    // Client id is 1000 + i % 6, so each of the six clients gets exactly 100 rows. For client 1001
    // (i = 1, 7, …, 595), DependentID is 1 only where i is also a multiple of 5 (i ≡ 25 mod 30),
    // which is 20 rows, leaving 80 with DependentID 0. Its balances 100 + 0.5i sum to 10000 + 0.5
    // × 29800 = 24900.
    QList<QVariantList> rows;
    for (int i = 0; i < 600; ++i)
        rows << QVariantList {1000 + i % 6, i % 5 == 0 ? 1 : 0, i % 4 + 1,
            QString("N-%1").arg(i % 7), 100.0 + i * 0.5, QDate(2025, 1, 1).addDays(i),
            i % 9 == 0 ? QVariant() : QVariant(i % 2 ? QString("Zoë %1").arg(i) : QString("x"))};
    // Extra rows all belong to client 1001 with Balance 1.0, so three of them raise its count to
    // 103 and its sum to 24903.
    for (int i = 0; i < extraForClient1001; ++i)
        rows << QVariantList {1001, 0, 9, "N-new", 1.0, QDate(2026, 1, 1), "added"};
    return rows;
}

class ClientSliceTest : public ClientDatabaseFixture {
protected:
    void SetUp() override
    {
        ClientDatabaseFixture::SetUp();
        writeHistory();
    }

    void writeHistory(int extraForClient1001 = 0, int changeCount = 0)
    {
        paradox::WriterOptions options;
        options.blockSize = 1024;
        // The changed-file test rewrites with a change count of 1 alongside three extra rows, and
        // expects a refreshed database to read the new rows rather than its earlier slice.
        options.changeCount = changeCount;
        demo::writeTable(dirs.DataDir + "/PrHist.db",
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                {"SequenceNo", FieldType::Short}, {"Number", FieldType::Alpha, 10},
                {"Balance", FieldType::Number}, {"AsOf", FieldType::Date},
                {"Note", FieldType::Alpha, 12}},
            historyRows(extraForClient1001), options);
    }

    std::unique_ptr<ClientDatabase> openSlicing()
    {
        auto db = open();
        db->allowSlices(100); // PrHist (600 rows) is sliced, LClient (3) copied
        return db;
    }

    // Every row of a query, every value with its type; an error as its text.
    static QStringList rows(ClientDatabase& db, const QString& sql, const QVariantList& params)
    {
        // The statement comes from the database, so it sees whatever slice or copy the current
        // scope has set up; it is finalized below on both the success and the error path.
        sqlite3_stmt* stmt = db.prepare(sql);
        // Parameters bind by position starting at 1: a null QVariant binds SQL NULL, a QString
        // binds UTF-8 text, and anything else binds as a 64-bit integer. In the text branch
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the UTF-8 buffer
        // is a temporary that ends with the statement.
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& p = params[i];
            if (p.isNull())
                sqlite3_bind_null(stmt, i + 1);
            else if (p.typeId() == QMetaType::QString)
                sqlite3_bind_text(
                    stmt, i + 1, p.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(stmt, i + 1, p.toLongLong());
        }
        QStringList out;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList row;
            // Each value becomes its SQLite storage-class code and its text, e.g. 1:100 for
            // integer 100, 2:24900.0 for a real and 5: for NULL. Because the type is included, an
            // answer with the same digits but a different type would not compare equal.
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const int type = sqlite3_column_type(stmt, c);
                row << QString::number(type) + ":"
                        + QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            }
            out << row.join('|');
        }
        // Any result other than SQLITE_DONE appends one line with the error text, so a refused
        // query shows up as an answer rather than as an empty list.
        if (rc != SQLITE_DONE)
            out << "error: " + QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
        sqlite3_finalize(stmt);
        return out;
    }
};

struct ClientQuery {
    QString sql;
    QVariantList params;
};

// What the reports about one client ask of a history table.
const QList<ClientQuery>& clientQueries()
{
    // Each query carries its own parameters. Because the list is static, the first test can pair
    // sliced and whole-copy answers by the same index.
    static const QList<ClientQuery> queries = {
        {"SELECT rowid, * FROM PrHist WHERE ClientID = ? AND DependentID = ? ORDER BY rowid",
            {1001, 0}},
        {"SELECT SUM(Balance), count(*), max(AsOf) FROM PrHist WHERE ClientID = ? "
         "AND SequenceNo = 2",
            {1001}},
        {"SELECT Balance, Note FROM PrHist WHERE Number = ? AND ClientID = ? "
         "ORDER BY AsOf DESC, rowid",
            {"N-3", 1001}},
        {"SELECT count(*) FROM PrHist WHERE ClientID = ?",
            {"1001"}}, // text, as the column reads it
        {"SELECT count(*) FROM PrHist WHERE ClientID = ?", {QVariant()}},
        {"SELECT * FROM PrHist WHERE ClientID IN (?) AND Note LIKE 'Zo%' ORDER BY rowid", {1001}},
        {"SELECT c.SearchName, h.Balance FROM LClient c JOIN PrHist h "
         "ON h.ClientID = c.ClientID + 1000 WHERE c.ClientID = ? ORDER BY h.rowid",
            {1}},
    };
    return queries;
}

} // namespace

TEST_F(ClientSliceTest, ClientQueriesAnswerAsFromTheFullCopy)
{
    QList<QStringList> sliced;
    {
        auto db = openSlicing();
        const ClientDatabase::ClientScope scope(*db, 1001);
        for (const ClientQuery& q : clientQueries())
            sliced << rows(*db, q.sql, q.params);
        EXPECT_TRUE(db->isSliced("PrHist"));
        EXPECT_FALSE(db->isMirrored("PrHist", "DbMain"));
        EXPECT_TRUE(db->isMirrored("LClient", "DbMain"));
    }
    // Reopened without slicing and outside any scope, the same queries run against the whole
    // copied table and give the reference answers.
    auto db = open(); // copies the table whole
    for (int i = 0; i < clientQueries().size(); ++i) {
        const ClientQuery& q = clientQueries()[i];
        EXPECT_EQ(sliced[i], rows(*db, q.sql, q.params)) << q.sql.toStdString();
    }
    EXPECT_TRUE(db->isMirrored("PrHist", "DbMain"));
    EXPECT_EQ(sliced[0].size(), 80); // client 1001/0: a real selection, not empty
}

TEST_F(ClientSliceTest, AQueryOverEveryClientHasTheTableCopiedWhole)
{
    auto db = openSlicing();
    const ClientDatabase::ClientScope scope(*db, 1001);
    EXPECT_EQ(
        rows(*db, "SELECT count(*) FROM PrHist WHERE ClientID = ?", {1001}), QStringList {"1:100"});
    ASSERT_TRUE(db->isSliced("PrHist"));
    // A query with no client filter, even inside the scope, gets the whole table: 600 rows over 6
    // clients. After it the table is no longer sliced, so the later query for client 1002 also
    // works.
    EXPECT_EQ(rows(*db, "SELECT count(*), count(DISTINCT ClientID) FROM PrHist", {}),
        QStringList {"1:600|1:6"});
    EXPECT_FALSE(db->isSliced("PrHist"));
    EXPECT_TRUE(db->isMirrored("PrHist", "DbMain"));
    EXPECT_EQ(
        rows(*db, "SELECT count(*) FROM PrHist WHERE ClientID = ?", {1002}), QStringList {"1:100"});
}

TEST_F(ClientSliceTest, AnotherClientsRowsAreAnErrorNeverAnEmptyAnswer)
{
    auto db = openSlicing();
    const ClientDatabase::ClientScope scope(*db, 1001);
    // Inside the scope for 1001, a query for client 1002 must come back as an error line rather
    // than as a count of 0.
    const QStringList answer = rows(*db, "SELECT count(*) FROM PrHist WHERE ClientID = ?", {1002});
    ASSERT_EQ(answer.size(), 1);
    EXPECT_TRUE(answer[0].contains("read for client 1001 only")) << answer[0].toStdString();
}

TEST_F(ClientSliceTest, OutsideTheScopeQueriesSeeTheWholeTable)
{
    auto db = openSlicing();
    {
        const ClientDatabase::ClientScope scope(*db, 1001);
        EXPECT_EQ(rows(*db, "SELECT count(*) FROM PrHist WHERE ClientID = ?", {1001}),
            QStringList {"1:100"});
    }
    // Once the scope ends, the same database answers over all 600 rows.
    EXPECT_EQ(rows(*db, "SELECT count(*) FROM PrHist", {}), QStringList {"1:600"});
}

TEST_F(ClientSliceTest, ATableIsSlicedOnceThenCopied)
{
    {
        auto db = openSlicing();
        const ClientDatabase::ClientScope scope(*db, 1001);
        rows(*db, "SELECT count(*) FROM PrHist WHERE ClientID = ?", {1001});
        EXPECT_TRUE(db->isSliced("PrHist"));
    }
    // The second open uses the same data directory, so after one sliced run the table is copied
    // whole for the next client.
    auto db = openSlicing(); // the next run, for another client
    const ClientDatabase::ClientScope scope(*db, 1002);
    EXPECT_EQ(
        rows(*db, "SELECT count(*) FROM PrHist WHERE ClientID = ?", {1002}), QStringList {"1:100"});
    EXPECT_FALSE(db->isSliced("PrHist"));
    EXPECT_TRUE(db->isMirrored("PrHist", "DbMain"));
}

TEST_F(ClientSliceTest, ASliceOfAChangedFileIsNotUsedAgain)
{
    auto db = openSlicing();
    const QString sql = "SELECT count(*), SUM(Balance) FROM PrHist WHERE ClientID = ?";
    {
        const ClientDatabase::ClientScope scope(*db, 1001);
        EXPECT_EQ(rows(*db, sql, {1001}), QStringList {"1:100|2:24900.0"});
    }
    {
        const ClientDatabase::ClientScope scope(*db, 1001);
        // A second scope for the same client on the unchanged file still yields one row and keeps
        // the table sliced.
        EXPECT_TRUE(rows(*db, sql, {1001}).size() == 1 && db->isSliced("PrHist"));
    }
    writeHistory(3, 1);
    // The expected 103 rows and 24903.0 sum after the rewrite and refresh show that the old slice
    // of 100 rows is not reused.
    db->refresh();
    const ClientDatabase::ClientScope scope(*db, 1001);
    EXPECT_EQ(rows(*db, sql, {1001}), QStringList {"1:103|2:24903.0"});
}

TEST_F(ClientSliceTest, UnlessAllowedAScopeCopiesTheTableWhole)
{
    auto db = open(); // as in the program's windows
    const ClientDatabase::ClientScope scope(*db, 1001);
    EXPECT_EQ(
        rows(*db, "SELECT count(*) FROM PrHist WHERE ClientID = ?", {1001}), QStringList {"1:100"});
    // Without allowSlices the scope still answers correctly, but by mirroring the whole table.
    EXPECT_FALSE(db->isSliced("PrHist"));
    EXPECT_TRUE(db->isMirrored("PrHist", "DbMain"));
}
