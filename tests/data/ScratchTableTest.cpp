/*
 * Checks ScratchTable, working tables kept in a separate store that belongs to one ClientDatabase
 * object and can be joined with the client tables in ordinary queries. Constructing a ScratchTable
 * creates the named table with typed fields, or empties and redefines it if it exists. append()
 * fills fields left to right and leaves later ones empty. Names match without regard to case and
 * can be given bare or as "scratch.<name>". Each open database has its own store file beside a
 * lock file, so two users or two runs never see each other's tables, and stores left by dead runs
 * are removed when a later run opens.
 */
#include "ClientDatabaseFixture.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "data/ScratchTable.h"

#include <QFileInfo>

using ScratchTableTest = ClientDatabaseFixture;
using Type = ScratchTable::Type;

namespace {

// One field of each Type, in the order append() takes its values.
const QList<ScratchTable::Field> fields = {{"Company", Type::Text}, {"Value", Type::Number},
    {"SequenceNo", Type::Integer}, {"AsOf", Type::Date}, {"Qualified", Type::Logical}};

// Counts through an ordinary Query, so the table name may be bare or qualified with "scratch.".
qint64 rows(ClientDatabase& db, const QString& table)
{
    Query q(db, "SELECT COUNT(*) FROM " + table);
    q.exec();
    q.next();
    return q.integer(0);
}

} // namespace

TEST_F(ScratchTableTest, StoresRowsAndJoinsWithClientTables)
{
    auto db = open();
    ScratchTable t(*db, "sTemp", fields);
    t.append({"Acme Funds", 100.5, 1, QDate(2024, 6, 30), true});
    // Only three of five values are given: Value is an explicit null, and AsOf and Qualified are
    // left out. The later isEmpty checks show both kinds read back as empty.
    t.append({"Zenith", QVariant(), 2});
    Query q(*db,
        "SELECT s.Company, s.Value, s.AsOf, s.Qualified, c.SearchName FROM sTemp s "
        "JOIN LClient c ON c.ClientID = s.SequenceNo AND c.DependentID = 0 "
        "ORDER BY s.Company");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("Company"), "Acme Funds");
    EXPECT_DOUBLE_EQ(q.number("Value"), 100.5);
    EXPECT_EQ(q.date("AsOf"), QDate(2024, 6, 30));
    EXPECT_TRUE(q.logical("Qualified"));
    EXPECT_EQ(q.text("SearchName"), "Adams, Ann");
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.isEmpty("Value"));
    EXPECT_TRUE(q.isEmpty("AsOf"));
    // The upper-case qualified name reaches the same table that was created as "sTemp".
    EXPECT_EQ(rows(*db, "scratch.STEMP"), 2);
}

TEST_F(ScratchTableTest, CreatingAgainEmptiesTheTable)
{
    auto db = open();
    {
        ScratchTable t(*db, "pTemp", fields);
        t.append({"A", 1.0});
    }
    // Creating again under a name that differs only in case empties the table and gives it the new
    // one-field layout.
    ScratchTable t(*db, "PTEMP", {{"Other", Type::Text}});
    EXPECT_EQ(rows(*db, "pTemp"), 0);
    // Two values for a one-field table are refused with DatabaseError.
    EXPECT_THROW(t.append({"a", "b"}), DatabaseError);
}

TEST_F(ScratchTableTest, TwoUsersNeverShareATable)
{
    auto mine = open();
    // A copy of the fixture directories with another PrivateDir stands for a second user.
    Directories other = dirs;
    other.PrivateDir = root.filePath("private2");
    QDir().mkpath(other.PrivateDir);
    ClientDatabase theirs(other);
    ScratchTable a(*mine, "sTemp", fields);
    ScratchTable b(theirs, "sTemp", fields);
    a.append({"mine"});
    b.append({"theirs"});
    b.append({"theirs too"});
    EXPECT_EQ(rows(*mine, "sTemp"), 1);
    EXPECT_EQ(rows(theirs, "sTemp"), 2);
}

// Two runs of one user (a window and a scheduled run, two command lines)
// keep their working tables apart too.
TEST_F(ScratchTableTest, TwoRunsOfOneUserNeverShareATable)
{
    auto first = open();
    auto second = open();
    // Two open() calls with the same directories still get different store files.
    EXPECT_NE(first->scratchPath(), second->scratchPath());
    ScratchTable a(*first, "rTemp", fields);
    a.append({"first"});
    ScratchTable b(*second, "rTemp", fields);
    b.append({"second"});
    b.append({"second too"});
    EXPECT_EQ(rows(*first, "rTemp"), 1);
    EXPECT_EQ(rows(*second, "scratch.rTemp"), 2);
    // Dropping the second run's rTemp leaves the first run's table of the same name with its one
    // row.
    ScratchTable::drop(*second, "rTemp");
    EXPECT_EQ(rows(*first, "rTemp"), 1);
}

// A run's store goes with it; one a killed run left (its lock free, or no
// lock file at all) goes when the next run opens, a live run's store stays.
TEST_F(ScratchTableTest, AStoreLeavesWithItsRunOrWithTheNextRun)
{
    auto live = open();
    ScratchTable(*live, "pTemp", fields).append({"live"});
    const QString liveStore = live->scratchPath();
    const QDir dir = QFileInfo(liveStore).dir();
    const auto touch = [&dir](const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left behind");
    };
    // Leftovers of two killed runs: "99-dead" has a lock file that no one holds, and "98-orphan"
    // has no lock file at all. Both, with their -wal and -shm companions, must go when the next
    // run opens.
    for (const char* name : {"99-dead.lock", "99-dead.sqlite", "99-dead.sqlite-wal",
             "98-orphan.sqlite", "98-orphan.sqlite-shm"})
        touch(QString::fromLatin1(name));
    {
        auto next = open();
        ScratchTable(*next, "pTemp", fields).append({"next"});
        QStringList left = dir.entryList(QDir::Files);
        for (const QString& name : left)
            EXPECT_FALSE(name.startsWith("99-") || name.startsWith("98-")) << name.toStdString();
        // The live run still holds its lock, so its store must survive the cleanup.
        EXPECT_TRUE(QFileInfo::exists(liveStore));
        EXPECT_TRUE(QFileInfo::exists(next->scratchPath()));
        EXPECT_EQ(rows(*live, "pTemp"), 1);
    }
    // The live store's base name is the prefix shared by its lock, -wal and -shm files.
    const QString prefix = QFileInfo(liveStore).completeBaseName();
    // The inner block closed the next run, so only files of the live run may remain.
    for (const QString& name : dir.entryList(QDir::Files))
        EXPECT_TRUE(name.startsWith(prefix))
            << "a closed run's store stayed: " << name.toStdString();
    // Closing the last run leaves the directory empty.
    live.reset();
    EXPECT_EQ(dir.entryList(QDir::Files), QStringList());
}

TEST_F(ScratchTableTest, DeleteScratchTablesDropsOnlyTheListedTables)
{
    auto db = open();
    for (const char* name : {"pTemp", "vltemp", "TOTTEMP", "rTemp"})
        ScratchTable(*db, QString::fromLatin1(name), fields);
    // deleteScratchTables drops a fixed set of names. The checks use other spellings to show that
    // matching ignores case, and rTemp, which is not in that set, survives.
    deleteScratchTables(*db);
    EXPECT_FALSE(ScratchTable::exists(*db, "pTemp"));
    EXPECT_FALSE(ScratchTable::exists(*db, "vLTemp"));
    EXPECT_FALSE(ScratchTable::exists(*db, "totTemp"));
    EXPECT_TRUE(ScratchTable::exists(*db, "rTemp"));
}
