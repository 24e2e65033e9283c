/*
 * Runs CacheWarmer over the fixture's agency. It names the four report tables as alias-qualified
 * names, reads them in the background in that order and signals progress for each. It finishes
 * reporting four tables and no failures, and a ClientDatabase opened afterwards finds every table
 * already mirrored.
 */
#include "ClientDatabaseFixture.h"

#include "data/CacheWarmer.h"

#include <QSignalSpy>

using CacheWarmerTest = ClientDatabaseFixture;

TEST_F(CacheWarmerTest, ReadsTheReportTablesInTheBackgroundWithProgress)
{
    EXPECT_EQ(CacheWarmer::tablesToWarm(dirs),
        QStringList({"DbMain.LClient", "DbMain.STOCK", "DBBrenvox.BROKERS", "dbShared.RECCODE"}));
    CacheWarmer warmer(dirs, {});
    QSignalSpy progress(&warmer, &CacheWarmer::progress);
    QSignalSpy failed(&warmer, &CacheWarmer::tableFailed);
    QSignalSpy finished(&warmer, &CacheWarmer::finished);
    warmer.start();
    // wait() runs the event loop for up to sixty seconds until finished fires; its first argument
    // is the number of tables warmed.
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(finished.first().first().toInt(), 4);
    EXPECT_TRUE(failed.isEmpty());
    QStringList announced;
    // A table can announce progress more than once, so repeats are dropped and the order of first
    // mention is kept.
    for (const auto& signal : std::as_const(progress))
        if (!announced.contains(signal.first().toString()))
            announced << signal.first().toString();
    EXPECT_EQ(announced, QStringList({"LClient", "STOCK", "BROKERS", "RECCODE"}));

    auto db = open(); // a report run afterwards finds every table ready
    for (const auto& [table, alias] : {std::pair {"LClient", "DbMain"}, {"Stock", "DbMain"},
             {"BROKERS", "DBBrenvox"}, {"RECCODE", "dbShared"}})
        EXPECT_TRUE(db->isMirrored(table, alias)) << table;
}
