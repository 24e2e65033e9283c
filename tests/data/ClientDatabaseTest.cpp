#include "ClientDatabaseFixture.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "support/TestPaths.h"

#include <QFileInfo>
#include <QThread>

namespace {

QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

qint64 count(ClientDatabase& db, const QString& table)
{
    Query q(db, QStringLiteral("SELECT COUNT(*) FROM ") + table);
    q.exec();
    EXPECT_TRUE(q.next());
    return q.integer(0);
}

} // namespace

using ClientDatabaseTest = ClientDatabaseFixture;

TEST_F(ClientDatabaseTest, MirrorsFieldsWithTheirTypesAndEmptyFieldsAsNull)
{
    auto db = open();
    Query q(*db,
        "SELECT typeof(ClientID), typeof(SearchName), typeof(DOB), typeof(IsActive), "
        "ClientID, DependentID, SearchName, DOB, Tag, IsActive "
        "FROM LClient ORDER BY ClientID, DependentID");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "integer");
    EXPECT_EQ(q.text(1), "text");
    EXPECT_EQ(q.text(2), "text");
    EXPECT_EQ(q.text(3), "integer");
    EXPECT_EQ(q.integer("clientid"), 1);
    EXPECT_EQ(q.text("SEARCHNAME"), "Adams, Ann");
    EXPECT_EQ(q.text("DOB"), "1950-03-04");
    EXPECT_EQ(q.date("DOB"), QDate(1950, 3, 4));
    EXPECT_TRUE(q.logical("IsActive"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.isEmpty("DOB"));
    EXPECT_FALSE(q.date("DOB").isValid());
    EXPECT_TRUE(q.isEmpty("Tag"));
    EXPECT_EQ(q.text("Tag"), "");
    EXPECT_FALSE(q.isEmpty("IsActive")); // false is a value, not an empty field
    EXPECT_FALSE(q.logical("IsActive"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.isEmpty("IsActive"));
    EXPECT_FALSE(q.next());
}

TEST_F(ClientDatabaseTest, NumbersStayDistinctFromEmptyAndDatesOrder)
{
    auto db = open();
    Query q(*db,
        "SELECT Number, CurrentValue, CostBasis, AsOf FROM Stock "
        "WHERE AsOf >= :P1 OR AsOf IS NULL ORDER BY AsOf DESC");
    q.bind("P1", QDate(2023, 1, 1));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("Number"), "A-100");
    EXPECT_DOUBLE_EQ(q.number("CurrentValue"), 1250.5);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("Number"), "A-200");
    EXPECT_FALSE(q.isEmpty("CurrentValue"));
    EXPECT_DOUBLE_EQ(q.number("CurrentValue"), 0.0);
    EXPECT_TRUE(q.isEmpty("CostBasis"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.isEmpty("AsOf"));
    EXPECT_DOUBLE_EQ(q.number("CurrentValue"), -3.25);
}

TEST_F(ClientDatabaseTest, FindsTablesWithoutRegardToCaseAcrossAliases)
{
    auto db = open();
    const struct {
        const char* table;
        qint64 rows;
    } cases[] = {{"lclient", 3}, {"LCLIENT", 3}, {"stock", 3}, {"Stock", 3}, {"BROKERS", 1},
        {"brokers", 1}, {"DBBrenvox.Brokers", 1}, {"dbShared.RECCODE", 2}, {"reccode", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(count(*db, QString::fromLatin1(c.table)), c.rows) << c.table;
    EXPECT_TRUE(db->isMirrored("Stock", "DbMain"));
    EXPECT_TRUE(db->isMirrored("brokers", "DBBrenvox"));
    EXPECT_FALSE(db->isMirrored("LClient", "dbShared"));
}

TEST_F(ClientDatabaseTest, AnAliasNameChoosesBetweenTablesOfTheSameName)
{
    demo::writeTable(dirs.SharedDir + "/stock.db", {{"Number", FieldType::Alpha, 20}}, {{"S-1"}});
    auto db = open();
    EXPECT_EQ(count(*db, "Stock"), 3); // DbMain comes first
    EXPECT_EQ(count(*db, "dbShared.Stock"), 1);
}

TEST_F(ClientDatabaseTest, IndexesTheKeyAndDateFields)
{
    auto db = open();
    db->ensureTable("Stock");
    Query q(*db,
        "SELECT group_concat(sql, ' ') FROM DbMain.sqlite_master "
        "WHERE type = 'index' AND tbl_name = 'STOCK'");
    q.exec();
    ASSERT_TRUE(q.next());
    const QString sql = q.text(0);
    EXPECT_TRUE(sql.contains("(\"ClientID\", \"DependentID\", \"SequenceNo\")"))
        << sql.toStdString();
    EXPECT_TRUE(sql.contains("(\"Number\")")) << sql.toStdString();
    EXPECT_TRUE(sql.contains("(\"AsOf\")")) << sql.toStdString();
}

TEST_F(ClientDatabaseTest, ReadsATableAgainOnlyWhenItsFileChanged)
{
    auto db = open();
    EXPECT_EQ(count(*db, "LClient"), 3);
    EXPECT_EQ(db->refresh(), 0);

    writeClients({{3, 0, "Cole, Dan", QDate(1970, 1, 1), "", true}});
    EXPECT_EQ(count(*db, "LClient"), 3); // until the next refresh
    EXPECT_EQ(db->refresh(), 1);
    EXPECT_EQ(count(*db, "LClient"), 4);
    EXPECT_EQ(db->refresh(), 0);
}

TEST_F(ClientDatabaseTest, AnotherRunReusesTheCacheUnlessTheFileChanged)
{
    {
        auto db = open();
        EXPECT_EQ(count(*db, "LClient"), 3);
        EXPECT_EQ(count(*db, "Stock"), 3);
    }
    {
        auto db = open();
        EXPECT_TRUE(db->isMirrored("LClient", "DbMain"));
        EXPECT_EQ(db->refresh(), 0);
    }
    writeClients({{3, 0, "Cole, Dan", QDate(1970, 1, 1), "", true}});
    auto db = open();
    EXPECT_FALSE(db->isMirrored("LClient", "DbMain"));
    EXPECT_TRUE(db->isMirrored("Stock", "DbMain"));
    EXPECT_EQ(count(*db, "LClient"), 4);
}

TEST_F(ClientDatabaseTest, ForgetsATableWhoseFileIsGone)
{
    auto db = open();
    EXPECT_EQ(count(*db, "dbShared.RECCODE"), 2);
    ASSERT_TRUE(QFile::remove(dirs.SharedDir + "/RECCODE.DB"));
    db->refresh();
    const QString error = errorOf([&] { count(*db, "RECCODE"); });
    EXPECT_TRUE(error.contains("Table RECCODE not found")) << error.toStdString();
}

TEST_F(ClientDatabaseTest, NeverWritesTheClientDirectories)
{
    QFile::copy(samplesDir() + "/paradoxdriver/db/CUSTOMER.DB", dirs.DataDir + "/CUSTOMER.DB");
    QFile::copy(samplesDir() + "/paradoxdriver/db/CUSTOMER.MB", dirs.DataDir + "/CUSTOMER.MB");
    const auto before = clientFileHashes();
    QMap<QString, QDateTime> times;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        times.insert(it.key(), QFileInfo(it.key()).lastModified());
    {
        auto db = open();
        for (const char* table : {"LClient", "Stock", "Customer", "BROKERS", "RECCODE"})
            db->ensureTable(QString::fromLatin1(table));
        writeClients({}); // rewrite so refresh reads one table again
        db->refresh();
    }
    const auto after = clientFileHashes();
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key().endsWith("LClient.db"))
            continue; // rewritten by the test itself
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(QFileInfo(it.key()).lastModified(), times.value(it.key()))
            << it.key().toStdString();
    }
}

TEST_F(ClientDatabaseTest, BadInputGivesAnErrorNamingTheTableOrFile)
{
    QFile garbage(dirs.DataDir + "/Broken.db");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(3000, '\x7f'));
    garbage.close();
    QFile truncated(dirs.DataDir + "/Short.db");
    QFile source(dirs.DataDir + "/STOCK.DB");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly) && truncated.open(QIODevice::WriteOnly));
    truncated.write(source.read(100));
    truncated.close();
    QFile::copy(samplesDir() + "/paradoxdriver/encrypt/encrypted.db", dirs.DataDir + "/Secret.db");

    auto db = open();
    const struct {
        const char* sql;
        QStringList expected;
    } cases[] = {
        {"SELECT * FROM Missing", {"Table Missing not found", dirs.DataDir, dirs.SharedDir}},
        {"SELECT * FROM DbMain.Missing", {"Table Missing not found", dirs.DataDir}},
        {"SELECT * FROM Broken", {"Broken.db"}},
        {"SELECT * FROM Short", {"Short.db"}},
        {"SELECT * FROM Secret", {"Secret.db"}},
        {"SELECT * FROM scratch.Absent", {"Scratch table Absent does not exist"}},
        {"SELECT Nonsense FROM LClient", {"no such column: Nonsense"}},
    };
    for (const auto& c : cases) {
        const QString error = errorOf([&] { count(*db, QString("(%1)").arg(c.sql)); });
        for (const QString& part : c.expected)
            EXPECT_TRUE(error.contains(part)) << c.sql << ": " << error.toStdString();
    }
    EXPECT_FALSE(db->isMirrored("Broken", "DbMain")); // never a silently empty table
}

TEST_F(ClientDatabaseTest, OpensAProtectedTableWithThePasswordSetting)
{
    QFile::copy(samplesDir() + "/paradoxdriver/encrypt/encrypted.db", dirs.DataDir + "/Secret.db");
    DatabaseSettings settings;
    settings.TablePassword = "123";
    auto db = open(settings);
    EXPECT_GT(count(*db, "Secret"), 0);
}

TEST_F(ClientDatabaseTest, MissingDirectoriesAreNamed)
{
    dirs.SharedDir = root.filePath("nowhere");
    dirs.SystemDir.clear();
    auto db = open();
    const QString error = errorOf([&] { count(*db, "RECCODE"); });
    EXPECT_TRUE(error.contains("directory " + dirs.SharedDir + " does not exist"))
        << error.toStdString();
    EXPECT_TRUE(error.contains("DBBrenvox (no directory configured)")) << error.toStdString();

    dirs.PrivateDir = root.filePath("no-private");
    const QString privateError = errorOf([&] { open(); });
    EXPECT_TRUE(privateError.contains(dirs.PrivateDir)) << privateError.toStdString();
}
