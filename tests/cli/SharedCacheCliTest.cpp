/*
 * Builds a trade-blotter demo agency once per suite and checks that many merivane-report runs
 * started together share one private cache under private/merivane-cache without failing or
 * changing their output. The setup picks the agent with the most Stock rows, so every run prints a
 * real blotter. runTogether starts all runs before waiting on any, so they overlap while the cache
 * is being built or read. The second test takes the cache's lock file itself through CacheLock to
 * show that a run waits, reports the wait and finishes once the lock is freed.
 */
#include "core/StartupConfig.h"
#include "data/CacheLock.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// Many runs of one user at once share one private cache: scheduled blotters,
// several windows. Each must succeed with the same output as a run alone.
class SharedCacheCli : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        // The database is created once and shared by both tests; TearDownTestSuite deletes it.
        demo::makeDemoDatabase(dir->path(), 40, 5, {}, QDate(2026, 6, 30));
        ClientDatabase db(StartupConfig::load(dir->path()).dirs);
        // Sorting by row count, with ties broken by name, picks the busiest agent the same way on
        // every run.
        Query q(db,
            QStringLiteral("SELECT a.Name FROM Stock s JOIN ComAgent a ON a.Name = s.AgentName "
                           "GROUP BY a.Name ORDER BY COUNT(*) DESC, a.Name LIMIT 1"));
        q.exec();
        q.next();
        agent = new QString(q.text(0));
    }
    static void TearDownTestSuite()
    {
        delete agent;
        delete dir;
    }

    QStringList args(const QString& html) const
    {
        return {"trade-blotter", "--program-dir", dir->path(), "--today", "2026-07-01", "--agent",
            *agent, "--from", "07/01/2025", "--to", "06/30/2026", "--html", html};
    }

    // Starts n runs together and waits for all; returns each run's HTML.
    QList<QByteArray> runTogether(int n)
    {
        // Every process is started before any is waited on, so the runs overlap.
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < n; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start(
                toolsDir() + "/merivane-report", args(out.filePath(QString("run%1.html").arg(i))));
        }
        QList<QByteArray> pages;
        for (int i = 0; i < n; ++i) {
            QProcess& p = *runs[size_t(i)];
            // Three minutes per run before it counts as hung.
            EXPECT_TRUE(p.waitForFinished(180000)) << "run " << i;
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "run " << i;
            EXPECT_EQ(p.exitCode(), 0)
                << "run " << i << ": " << p.readAllStandardError().toStdString();
            QFile html(out.filePath(QString("run%1.html").arg(i)));
            // A missing file reads as empty, so the comparison with the run made alone fails.
            pages << (html.open(QIODevice::ReadOnly) ? html.readAll() : QByteArray());
        }
        return pages;
    }

    QString cacheDir() const { return dir->filePath("private/merivane-cache"); }

    static QTemporaryDir* dir;
    static QString* agent;
    QTemporaryDir out;
};

QTemporaryDir* SharedCacheCli::dir = nullptr;
QString* SharedCacheCli::agent = nullptr;

TEST_F(SharedCacheCli, RunsStartedTogetherOnAColdAndAWarmCacheAllSucceedAlike)
{
    // Clears the cache so the run made alone builds it from nothing.
    QDir(cacheDir()).removeRecursively();
    const ProgramRun alone
        = runProgram(toolsDir() + "/merivane-report", args(out.filePath("alone.html")));
    ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    QFile aloneFile(out.filePath("alone.html"));
    ASSERT_TRUE(aloneFile.open(QIODevice::ReadOnly));
    const QByteArray expected = aloneFile.readAll();
    ASSERT_TRUE(expected.contains("Trade Blotter"));

    for (const bool cold : {true, false}) {
        if (cold) {
            // The cold round starts from no cache; the warm round reuses what the cold round left.
            ASSERT_TRUE(QDir(cacheDir()).removeRecursively());
        }
        const QList<QByteArray> pages = runTogether(8);
        for (int i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(pages[i] == expected) << (cold ? "cold" : "warm") << " run " << i;
        // The cache database must remain after both rounds.
        EXPECT_TRUE(QFile::exists(cacheDir() + "/DbMain.sqlite"));
    }
}

// A run that finds another one reading the cache waits for it, says so on
// its status line, and finishes once the other is done.
TEST_F(SharedCacheCli, ARunWaitingForAnotherSaysSoAndThenFinishes)
{
    QDir(cacheDir()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(cacheDir()));
    // Holding DbMain.lock from this process stands in for another run reading the cache, until
    // reset() releases it.
    auto other = std::make_unique<CacheLock>(cacheDir() + "/DbMain.lock");
    QProcess run;
    run.start(toolsDir() + "/merivane-report", args(out.filePath("waited.html")));
    QByteArray err;
    const QDeadlineTimer deadline(60000);
    // Polls standard error every 200 ms until the message appears, 60 seconds pass or the run
    // exits.
    while (!err.contains("Waiting for another run") && !deadline.hasExpired()
        && run.state() != QProcess::NotRunning) {
        run.waitForReadyRead(200);
        err += run.readAllStandardError();
    }
    EXPECT_TRUE(err.contains("Waiting for another run")) << err.toStdString();
    // While the lock is held the run must not have written its page yet.
    EXPECT_FALSE(QFile::exists(out.filePath("waited.html")));
    // Releasing the lock must let the waiting run go on and finish.
    other.reset();
    ASSERT_TRUE(run.waitForFinished(180000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(out.filePath("waited.html")));
}

} // namespace
