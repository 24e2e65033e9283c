/*
 * Tests ClientDatabase, which mirrors Paradox tables from the agency's directories into a cache
 * under the private directory and answers SQL through Query. It covers field types and empty
 * fields, finding tables by alias regardless of case, and the indexes created. It also covers
 * re-reading a table only when its file changed, leaving the client directories untouched, and
 * errors that name the table, file or directory. Password checks, cache permissions and rebuilding
 * a damaged cache close the file. errorOf captures a DatabaseError's message and count runs
 * COUNT(*) over a table or a parenthesised subquery.
 */
#include "ClientDatabaseFixture.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "support/TestPaths.h"

#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DatabaseError& e) {
        return e.message();
    }
    // When the action does not throw, this marker text is returned, so a contains() check on the
    // message fails visibly. Other exception types pass through.
    return QStringLiteral("<no error>");
}

qint64 count(ClientDatabase& db, const QString& table)
{
    // The table text is pasted in as it is, so it can be an alias-qualified name, a quoted name or
    // a parenthesised subquery.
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
    // typeof shows how each field is stored: a date as ISO text and a logical field as an integer.
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), "integer");
    EXPECT_EQ(q.text(1), "text");
    EXPECT_EQ(q.text(2), "text");
    EXPECT_EQ(q.text(3), "integer");
    // Column names are looked up regardless of case.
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
    // The date is compared against the stored ISO text, so text order is date order. SQLite sorts
    // NULL below every value, so DESC gives A-100, then A-200, then the B-100 row with no AsOf.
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

TEST_F(ClientDatabaseTest, FindsTablesWithoutRegardToCaseInTheirAlias)
{
    auto db = open();
    const struct {
        const char* table;
        qint64 rows;
    } cases[]
        = {{"lclient", 3}, {"LCLIENT", 3}, {"stock", 3}, {"Stock", 3}, {"DBBrenvox.Brokers", 1},
            {"dbbrenvox.BROKERS", 1}, {"dbShared.RECCODE", 2}, {"\"dbShared\".\"reccode\"", 2}};
    // Names match the files regardless of case, with or without quotes. DbMain is searched for
    // unqualified names, and DBBrenvox and dbShared must be named.
    for (const auto& c : cases)
        EXPECT_EQ(count(*db, QString::fromLatin1(c.table)), c.rows) << c.table;
    EXPECT_TRUE(db->isMirrored("Stock", "DbMain"));
    EXPECT_TRUE(db->isMirrored("brokers", "DBBrenvox"));
    EXPECT_FALSE(db->isMirrored("LClient", "dbShared"));
}

// A client table missing from the data directory is never taken from the
// system or shared directory, not even when a copy of that name is cached.
TEST_F(ClientDatabaseTest, EachAliasReadsItsOwnDirectoryOnly)
{
    // Stock now exists only in the shared directory. The second run opens with a warm cache and
    // must still refuse it in DbMain.
    ASSERT_TRUE(QFile::rename(dirs.DataDir + "/STOCK.DB", dirs.SharedDir + "/STOCK.DB"));
    for (int run = 0; run < 2; ++run) {
        auto db = open();
        EXPECT_EQ(count(*db, "dbShared.Stock"), 3);
        for (const char* sql : {"Stock", "(SELECT * FROM LClient JOIN Stock USING (ClientID))",
                 "BROKERS", "RECCODE"}) {
            // A join inside a subquery reports the missing Stock, and the unqualified BROKERS and
            // RECCODE are looked for only in DbMain.
            const QString error = errorOf([&] { count(*db, QString::fromLatin1(sql)); });
            EXPECT_TRUE(error.contains("not found in DbMain (" + dirs.DataDir + ")"))
                << sql << ": " << error.toStdString();
        }
    }
}

TEST_F(ClientDatabaseTest, AnAliasNameChoosesBetweenTablesOfTheSameName)
{
    // A second, lowercase stock.db in the shared directory holds one row and is reached only
    // through its alias.
    demo::writeTable(dirs.SharedDir + "/stock.db", {{"Number", FieldType::Alpha, 20}}, {{"S-1"}});
    auto db = open();
    EXPECT_EQ(count(*db, "Stock"), 3); // DbMain comes first
    EXPECT_EQ(count(*db, "dbShared.Stock"), 1);
}

// Each index costs a sort of the whole table when it is read: a table gets
// the indexes its queries use and no others. Transaction dates alone are
// indexed when a blotter asks, not here.
TEST_F(ClientDatabaseTest, IndexesWhatTheQueriesSelectBy)
{
    using F = FieldType;
    struct Case {
        const char* table;
        std::vector<paradox::FieldInfo> fields;
        // Each index is kept as the text of its column list, sorted, so the order in which indexes
        // are created does not matter.
        QStringList indexes; // column lists, sorted
    };
    const std::vector<paradox::FieldInfo> key
        = {{"ClientID", F::Long}, {"DependentID", F::Short}, {"SequenceNo", F::Short}};
    const auto with = [&](std::vector<paradox::FieldInfo> more) {
        std::vector<paradox::FieldInfo> all = key;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const std::vector<Case> cases = {
        {"Stock", {}, {R"("ClientID", "DependentID", "SequenceNo")", R"("Number")"}},
        {"SDeposit",
            with({{"DepositDate", F::Date}, {"CUSIP", F::Alpha, 9}, {"Shares", F::Number}}),
            {R"("ClientID", "DependentID", "SequenceNo", "DepositDate")"}},
        {"PrBalHst",
            with({{"Number", F::Alpha, 20}, {"CUSIP", F::Alpha, 9}, {"FundCode", F::Alpha, 5},
                {"Balance", F::Money}}),
            {R"("ClientID", "DependentID", "SequenceNo")"}},
        {"VannTx",
            {{"Number", F::Alpha, 20}, {"TxDate", F::Date}, {"CUSIP", F::Alpha, 9},
                {"AsOf", F::Date}},
            {R"("Number", "TxDate")"}},
        {"DstSpHst",
            {{"CUSIP", F::Alpha, 9}, {"FundCode", F::Alpha, 5}, {"PriceDate", F::Date},
                {"Nav", F::Number}},
            {R"("CUSIP")", R"("FundCode")", R"("PriceDate")"}},
        {"LClient", {}, {R"("ClientID", "DependentID")", R"("SearchName")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Stock and LClient list no fields, so the fixture's own tables are used for them.
        if (!c.fields.empty())
            demo::writeTable(dirs.DataDir + "/" + c.table + ".DB", c.fields, {});
    }
    auto db = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The table is mirrored first so that its indexes exist before sqlite_master is read.
        db->ensureTable(c.table);
        Query q(*db,
            "SELECT sql FROM DbMain.sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
            "AND tbl_name = :P1 COLLATE NOCASE");
        q.bind("P1", QString::fromLatin1(c.table));
        q.exec();
        QStringList columns;
        while (q.next()) {
            const QString sql = q.text(0);
            // From a statement such as CREATE INDEX i ON t("Number"), this keeps the text after
            // the last "(" and drops the closing ")".
            columns << sql.mid(sql.lastIndexOf('(') + 1).chopped(1);
        }
        columns.sort();
        EXPECT_EQ(columns, c.indexes);
    }
}

TEST_F(ClientDatabaseTest, ReadsATableAgainOnlyWhenItsFileChanged)
{
    auto db = open();
    EXPECT_EQ(count(*db, "LClient"), 3);
    // refresh() returns how many tables it read again, so it gives 0 when no file changed.
    EXPECT_EQ(db->refresh(), 0);

    writeClients({{3, 0, "Cole, Dan", QDate(1970, 1, 1), "", true}});
    // The change is not visible until refresh() reads the table again; the next refresh then finds
    // nothing new.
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
    // Only the table whose file changed has to be read again; Stock is still served from the
    // cache.
    EXPECT_FALSE(db->isMirrored("LClient", "DbMain"));
    EXPECT_TRUE(db->isMirrored("Stock", "DbMain"));
    EXPECT_EQ(count(*db, "LClient"), 4);
}

TEST_F(ClientDatabaseTest, ForgetsATableWhoseFileIsGone)
{
    auto db = open();
    EXPECT_EQ(count(*db, "dbShared.RECCODE"), 2);
    ASSERT_TRUE(QFile::remove(dirs.SharedDir + "/RECCODE.DB"));
    // Once its file is gone, refresh() drops the table, and the query fails with an error that
    // names it.
    db->refresh();
    const QString error = errorOf([&] { count(*db, "RECCODE"); });
    EXPECT_TRUE(error.contains("Table RECCODE not found")) << error.toStdString();
}

TEST_F(ClientDatabaseTest, NeverWritesTheClientDirectories)
{
    // The sample table comes with its .MB file, so that companion file is covered by the no-writes
    // check too.
    QFile::copy(samplesDir() + "/paradoxdriver/db/CUSTOMER.DB", dirs.DataDir + "/CUSTOMER.DB");
    QFile::copy(samplesDir() + "/paradoxdriver/db/CUSTOMER.MB", dirs.DataDir + "/CUSTOMER.MB");
    const auto before = clientFileHashes();
    // Modification times are compared as well as content, since reading must not touch the files.
    QMap<QString, QDateTime> times;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        times.insert(it.key(), QFileInfo(it.key()).lastModified());
    {
        auto db = open();
        for (const auto& [table, alias] : {std::pair {"LClient", "DbMain"}, {"Stock", "DbMain"},
                 {"Customer", "DbMain"}, {"BROKERS", "DBBrenvox"}, {"RECCODE", "dbShared"}})
            db->ensureTable(QString::fromLatin1(table), QString::fromLatin1(alias));
        writeClients({}); // rewrite so refresh reads one table again
        db->refresh();
    }
    const auto after = clientFileHashes();
    // The same set of files must exist afterwards, so nothing was created or deleted in the client
    // directories.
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
    // The file is the right length but holds repeated filler bytes, not a table.
    garbage.write(QByteArray(3000, '\x7f'));
    garbage.close();
    QFile truncated(dirs.DataDir + "/Short.db");
    QFile source(dirs.DataDir + "/STOCK.DB");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly) && truncated.open(QIODevice::WriteOnly));
    // Only the first hundred bytes of a real table are kept, so the table is cut short.
    truncated.write(source.read(100));
    truncated.close();
    // An encrypted sample table is opened here without the password the next test supplies.
    QFile::copy(samplesDir() + "/paradoxdriver/encrypt/encrypted.db", dirs.DataDir + "/Secret.db");

    auto db = open();
    const struct {
        const char* sql;
        QStringList expected;
    } cases[] = {
        {"SELECT * FROM Missing", {"Table Missing not found in DbMain", dirs.DataDir}},
        {"SELECT * FROM DbMain.Missing", {"Table Missing not found", dirs.DataDir}},
        {"SELECT * FROM Broken", {"Broken.db"}},
        {"SELECT * FROM Short", {"Short.db"}},
        {"SELECT * FROM Secret", {"Secret.db"}},
        {"SELECT * FROM scratch.Absent", {"Scratch table Absent does not exist"}},
        {"SELECT Nonsense FROM LClient", {"no such column: Nonsense"}},
    };
    for (const auto& c : cases) {
        // Each statement is wrapped in parentheses so count() can run it as a subquery.
        const QString error = errorOf([&] { count(*db, QString("(%1)").arg(c.sql)); });
        for (const QString& part : c.expected)
            EXPECT_TRUE(error.contains(part)) << c.sql << ": " << error.toStdString();
    }
    // A file that cannot be read leaves no mirrored table behind, not even an empty one.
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

TEST_F(ClientDatabaseTest, MissingDirectoriesAndSettingsFilesAreNamed)
{
    dirs.SharedDir = root.filePath("nowhere");
    dirs.SystemDir.clear();
    dirs.UserIniPath = root.filePath("TULMW.INI");
    QFile ini(dirs.UserIniPath);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    auto db = open();
    const QString shared = errorOf([&] { count(*db, "dbShared.RECCODE"); });
    EXPECT_TRUE(shared.contains("directory " + dirs.SharedDir + " does not exist"))
        << shared.toStdString();
    const QString system = errorOf([&] { count(*db, "DBBrenvox.BROKERS"); });
    // An alias with no directory set names the settings file in which it would be configured.
    EXPECT_TRUE(system.contains("DBBrenvox (no directory configured in " + dirs.UserIniPath))
        << system.toStdString();

    // Without the user's settings file there is no data directory: say why.
    ASSERT_TRUE(QFile::remove(dirs.UserIniPath));
    // With the settings file deleted and no data directory, the error says the file does not
    // exist.
    dirs.DataDir.clear();
    auto unconfigured = open();
    const QString error = errorOf([&] { count(*unconfigured, "Stock"); });
    EXPECT_TRUE(error.contains(
        "Table Stock not found: the settings file " + dirs.UserIniPath + " does not exist"))
        << error.toStdString();

    dirs.PrivateDir = root.filePath("no-private");
    // A missing private directory makes open() itself throw, and the message names the directory.
    const QString privateError = errorOf([&] { open(); });
    EXPECT_TRUE(privateError.contains(dirs.PrivateDir)) << privateError.toStdString();
}

// Network shares keep coarse file times: an edit in place that keeps the
// size and the time still changes the table's header (its change counter).
TEST_F(ClientDatabaseTest, AnEditInPlaceKeepingSizeAndTimeIsSeen)
{
    const QString stock = dirs.DataDir + "/STOCK.DB";
    auto db = open();
    {
        Query before(*db, "SELECT CurrentValue FROM Stock WHERE Number = 'A-100'");
        before.exec();
        ASSERT_TRUE(before.next());
        EXPECT_DOUBLE_EQ(before.number(0), 1250.5);
    }

    // The file's times are saved so they can be put back after the edit.
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(stock).constData(), &st), 0);
    const QString edited = root.filePath("edited.db");
    paradox::WriterOptions options;
    // The rewrite sets the header's change counter. The header is the only place, besides the
    // edited value, where the new bytes reveal the change.
    options.changeCount = 1;
    demo::writeTable(edited,
        {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
            {"SequenceNo", FieldType::Short}, {"Number", FieldType::Alpha, 20},
            {"CurrentValue", FieldType::Number}, {"AsOf", FieldType::Date},
            {"CostBasis", FieldType::Money}},
        {{1, 0, 1, "A-100", 9999.0, QDate(2024, 6, 30), 1000.0},
            {1, 0, 2, "A-200", 0.0, QDate(2023, 1, 15), QVariant()},
            {2, 0, 1, "B-100", -3.25, QVariant(), 10.0}},
        options);
    QFile in(edited), out(stock);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadWrite));
    const QByteArray bytes = in.readAll();
    // Sizes are checked so that the edit changes content only, never the length.
    ASSERT_EQ(bytes.size(), out.size());
    ASSERT_EQ(out.write(bytes), bytes.size()); // same file, same size
    out.close();
    // Access and modification times are restored, so only the header can reveal the edit.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(stock).constData(), times, 0), 0);

    EXPECT_EQ(db->refresh(), 1);
    Query after(*db, "SELECT CurrentValue FROM Stock WHERE Number = 'A-100'");
    after.exec();
    ASSERT_TRUE(after.next());
    EXPECT_DOUBLE_EQ(after.number(0), 9999.0);
}

// The cache holds decrypted copies of protected tables.
TEST_F(ClientDatabaseTest, TheCacheIsReadableByTheUserOnly)
{
    QDir().mkpath(dirs.PrivateDir + "/merivane-cache");
    // The cache directory is made beforehand with group and other read and execute bits, to show
    // that open() narrows them.
    QFile::setPermissions(dirs.PrivateDir + "/merivane-cache",
        QFile::permissions(dirs.PrivateDir + "/merivane-cache") | QFile::ReadOther | QFile::ExeOther
            | QFile::ReadGroup | QFile::ExeGroup);
    auto db = open();
    EXPECT_EQ(count(*db, "Stock"), 3);
    const auto mode = [](const QString& path) {
        struct stat st { };
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st.st_mode & 0777;
    };
    // The directory must be 0700 and every file in it 0600, the scratch database included. The WAL
    // file shows the cache is in SQLite's WAL journal mode.
    EXPECT_EQ(mode(db->cacheDir()), 0700u);
    QStringList files = QDir(db->cacheDir()).entryList(QDir::Files);
    EXPECT_TRUE(files.contains("DbMain.sqlite-wal")) << files.join(' ').toStdString();
    for (const QString& file : files)
        EXPECT_EQ(mode(db->cacheDir() + "/" + file), 0600u) << file.toStdString();
    EXPECT_EQ(mode(db->scratchPath()), 0600u);
}

// A warm cache answers no one a cold one would refuse.
TEST_F(ClientDatabaseTest, EveryUseChecksTheTablePassword)
{
    QFile::copy(samplesDir() + "/paradoxdriver/encrypt/encrypted.db", dirs.DataDir + "/Secret.db");
    DatabaseSettings right;
    right.TablePassword = "123";
    // Opening with the right password stores a decrypted copy in the cache.
    EXPECT_GT(count(*open(right), "Secret"), 0); // now cached
    const struct {
        const char* password;
        const char* error;
    } cases[] = {{"wrong", "wrong password"}, {"", "password protected"}};
    for (const auto& c : cases) {
        DatabaseSettings settings;
        settings.TablePassword = QString::fromLatin1(c.password);
        auto db = open(settings);
        // The table is still mirrored, yet reading it fails, so the password is checked on each
        // use and not only when the table is first read.
        EXPECT_TRUE(db->isMirrored("Secret", "DbMain"));
        const QString error = errorOf([&] { count(*db, "Secret"); });
        EXPECT_TRUE(error.contains("Secret.db") && error.contains(c.error))
            << c.password << ": " << error.toStdString();
    }
    // Failed attempts do not spoil the cache for the right password.
    EXPECT_GT(count(*open(right), "Secret"), 0);
}

// Only real damage rebuilds the cache; it holds nothing that cannot be read again.
TEST_F(ClientDatabaseTest, ADamagedCacheIsRebuilt)
{
    QString cacheFile;
    {
        auto db = open();
        EXPECT_EQ(count(*db, "Stock"), 3);
        // cacheFile gives the path of the DbMain cache, which is overwritten below once the
        // database is closed.
        cacheFile = db->cacheFile("DbMain");
    }
    // The two kinds of damage are a page of filler bytes and a bare SQLite header string. The WAL
    // file is removed first so its pages cannot be replayed over the junk.
    for (const QByteArray& junk : {QByteArray(8192, '\x5a'), QByteArray("SQLite format 3")}) {
        QFile::remove(cacheFile + "-wal");
        QFile file(cacheFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(junk);
        file.close();
        auto db = open();
        // Both tables are read again from the client files after the cache is rebuilt.
        EXPECT_EQ(count(*db, "Stock"), 3);
        EXPECT_EQ(count(*db, "LClient"), 3);
    }
}
