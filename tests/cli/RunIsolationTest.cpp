#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "support/ProgramRun.h"
#include "support/TwelveClientAgency.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

// Runs of one user at the same time, on one program directory: each run
// prints what it would print alone, and what one writes never reaches another.
namespace {

class RunIsolation : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        agency = new TwelveClientAgency;
        dir = &agency->dir;
        agent = &agency->agent;
        ClientDatabase db(StartupConfig::load(dir->path()).dirs);
        Query withDependent(db,
            QStringLiteral("SELECT ClientID, MIN(DependentID) FROM LClient WHERE DependentID > 0 "
                           "GROUP BY ClientID ORDER BY ClientID LIMIT 2"));
        withDependent.exec();
        while (withDependent.next())
            families << QStringList {
                "--client", withDependent.text(0), "--dependents", withDependent.text(1)};
    }
    static void TearDownTestSuite() { delete agency; }

    static QString program() { return toolsDir() + "/merivane-report"; }
    static QStringList common() { return {"--program-dir", dir->path(), "--today", "2026-07-01"}; }
    static QString scratchDir() { return dir->path() + "/private/merivane-scratch"; }

    // Starts every run at once and waits for all; answers their exit codes
    // (-1: crashed or still running after three minutes) and error output.
    static QList<std::pair<int, QString>> together(const QList<QStringList>& runs)
    {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QStringList& args : runs) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(program(), args);
        }
        QList<std::pair<int, QString>> results;
        for (const auto& p : processes) {
            const bool ended = p->waitForFinished(180000);
            results.append({ended && p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                QString::fromUtf8(p->readAllStandardError())});
        }
        return results;
    }

    static QMap<QString, QByteArray> files(const QString& path)
    {
        QMap<QString, QByteArray> out;
        for (const QFileInfo& info : QDir(path).entryInfoList(QDir::Files)) {
            QFile f(info.absoluteFilePath());
            if (f.open(QIODevice::ReadOnly))
                out.insert(info.fileName(), f.readAll());
        }
        return out;
    }

    static inline TwelveClientAgency* agency = nullptr;
    static QTemporaryDir* dir;
    static QString* agent;
    static inline QList<QStringList> families; // a client and a dependent, twice
    QTemporaryDir out;
};

QTemporaryDir* RunIsolation::dir = nullptr;
QString* RunIsolation::agent = nullptr;

// The reports that fill working tables, each run for two clients at once,
// many times: each PDF reads as the same run made alone.
TEST_F(RunIsolation, TwoClientsReportsAtOnceEachPrintTheirOwnClient)
{
    const struct {
        const char* report;
        QStringList first, second;
    } cases[] = {
        {"asset-allocation", {"--client", "1001"}, {"--client", "1003"}},
        {"combined-asset-allocation", families.value(0), families.value(1)},
        {"asset-reports", {"--client", "1001", "--dependents", "all"},
            {"--client", "1003", "--dependents", "all"}},
        {"portfolio-performance",
            {"--clients", "1001", "--from", "01/02/2026", "--to", "06/30/2026"},
            {"--clients", "1003", "--from", "01/02/2026", "--to", "06/30/2026"}},
    };
    const int rounds = 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        const auto args = [&](const QStringList& client, const QString& pdf) {
            return QStringList {c.report} + common() + client + QStringList {"--pdf", pdf};
        };
        const QString firstAlone = out.filePath("first-alone.pdf");
        const QString secondAlone = out.filePath("second-alone.pdf");
        for (const auto& [client, pdf] :
            {std::pair {c.first, firstAlone}, std::pair {c.second, secondAlone}}) {
            const ProgramRun alone = runProgram(program(), args(client, pdf));
            ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
        }
        const QString firstText = pdfText(firstAlone), secondText = pdfText(secondAlone);
        ASSERT_NE(firstText, secondText) << "the two clients must print apart to tell a mix";
        int wrong = 0;
        for (int round = 0; round < rounds; ++round) {
            const QString a = out.filePath(QString("a%1.pdf").arg(round));
            const QString b = out.filePath(QString("b%1.pdf").arg(round));
            // Either one first: the later start catches the other mid-run.
            QList<QStringList> runs {args(c.first, a), args(c.second, b)};
            if (round % 2)
                std::swap(runs[0], runs[1]);
            for (const auto& [code, err] : together(runs))
                EXPECT_EQ(code, 0) << err.toStdString();
            wrong += (pdfText(a) != firstText) + (pdfText(b) != secondText);
        }
        EXPECT_EQ(wrong, 0) << "of " << 2 * rounds << " runs";
    }
    // Every run took its scratch store with it.
    EXPECT_EQ(QDir(scratchDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Killed mid-run, a run leaves its store; the next run to open removes it.
TEST_F(RunIsolation, AKilledRunsScratchGoesWithTheNextRun)
{
    QProcess p;
    p.start(program(),
        QStringList {"asset-reports"} + common()
            + QStringList {
                "--client", "1003", "--dependents", "all", "--pdf", out.filePath("killed.pdf")});
    ASSERT_TRUE(p.waitForStarted());
    // Its store is made when the database opens.
    for (int i = 0; i < 600 && QDir(scratchDir()).entryList(QDir::Files).isEmpty(); ++i)
        QThread::msleep(10);
    ASSERT_FALSE(QDir(scratchDir()).entryList(QDir::Files).isEmpty());
    p.kill();
    p.waitForFinished();
    const ProgramRun next = runProgram(program(),
        QStringList {"asset-allocation"} + common()
            + QStringList {"--client", "1001", "--pdf", out.filePath("next.pdf")});
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_EQ(QDir(scratchDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFile::exists(out.filePath("killed.pdf")));
}

// The CSV files of a run into a directory are one set: a later run with
// fewer sections leaves none of the earlier run's other files, and runs
// into one directory at once leave one run's set, never a mix.
TEST_F(RunIsolation, CsvFilesOfARunAreOneWholeSet)
{
    const auto checks = [&](const QStringList& choice, const QString& into) {
        return QStringList {"checks"} + common()
            + QStringList {"--agent", *agent, "--from", "01/01/2000", "--to", "12/31/2026", "--csv",
                into}
        + choice;
    };
    const QStringList every {"--sort", "received"};
    const QStringList fewer {"--no-policies", "--no-annuities", "--sort", "sent"};
    QMap<QString, QByteArray> sets[2];
    const QStringList choices[2] = {every, fewer};
    for (int i = 0; i < 2; ++i) {
        const QString alone = out.filePath(QString("alone%1").arg(i));
        ASSERT_TRUE(QDir().mkpath(alone));
        const ProgramRun r = runProgram(program(), checks(choices[i], alone));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        sets[i] = files(alone);
    }
    ASSERT_GT(sets[0].size(), sets[1].size());
    ASSERT_GE(sets[1].size(), 1);
    // One after the other into one directory: the second run's set alone,
    // and a file that is none of the runs' stays.
    const QString shared = out.filePath("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    QFile mine(shared + "/my notes.csv");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("kept\r\n");
    mine.close();
    for (const QStringList& choice : {every, fewer})
        ASSERT_EQ(runProgram(program(), checks(choice, shared)).exitCode, 0);
    QMap<QString, QByteArray> expected = sets[1];
    expected.insert("my notes.csv", "kept\r\n");
    EXPECT_EQ(files(shared), expected);
    // Many at once, either choice.
    const int rounds = 4;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(shared + "/my notes.csv");
        QList<QStringList> runs;
        for (int i = 0; i < 6; ++i)
            runs << checks(choices[(i + round) % 2], shared);
        for (const auto& [code, err] : together(runs))
            EXPECT_EQ(code, 0) << err.toStdString();
        const QMap<QString, QByteArray> left = files(shared);
        EXPECT_TRUE(left == sets[0] || left == sets[1])
            << QStringList(left.keys()).join(", ").toStdString();
    }
}

} // namespace
