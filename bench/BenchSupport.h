#pragma once

// Set-up shared by the benchmarks on the large demo set: where the set lives,
// making it once, mirroring tables, and the program's main.
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>

namespace bench {

constexpr int kClients = 20000;

// The folder the benchmark program lies in.
inline QDir buildDir()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(exe).dir();
}

// The demo set `name` made under the build directory (bench-data/name-20000).
inline QString demoDir(const QString& name)
{
    return buildDir().absoluteFilePath(
        QStringLiteral("../bench-data/%1-%2").arg(name).arg(kClients));
}

// A set made already when MERIVANE_BENCH_DEMO names one, else demoDir(name).
inline QString givenOrDemoDir(const QString& name)
{
    const QString given = qEnvironmentVariable("MERIVANE_BENCH_DEMO");
    return given.isEmpty() ? demoDir(name) : given;
}

// Opens the demo set in `dir`, making it first when it is not there yet.
inline std::unique_ptr<ClientDatabase> openDemo(const QString& dir)
{
    if (!QFileInfo::exists(dir + QStringLiteral("/startup.ini"))) {
        std::fprintf(
            stderr, "Making the %d-client demo set in %s ...\n", kClients, qPrintable(dir));
        demo::makeDemoDatabase(dir, kClients, 1);
    }
    return std::make_unique<ClientDatabase>(StartupConfig::load(dir).dirs);
}

// Reads each table once so that no timing includes mirroring it.
inline void mirrorTables(ClientDatabase& db, std::initializer_list<const char*> tables)
{
    for (const char* table : tables) {
        Query warm(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
        warm.exec();
    }
}

// The benchmark program: an offscreen application (font metrics of the page
// model), then `prepare` (demo set made and mirrored) before any timing.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& prepare)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Timed runs go to a scratch run log, never the user's report history.
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("MERIVANE_RUN_LOG"))
        qputenv("MERIVANE_RUN_LOG", scratch.filePath("report-history.jsonl").toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
