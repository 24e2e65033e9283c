// Portfolio Performance on the 20,000-client demo set: fifty people with the
// most fund holdings over the last full year of the data, from the balance
// scratch table and the per-person queries to the recorded pages. The demo
// set is the trade blotter benchmark's (bench-data/trade-blotter-20000), made
// once and mirrored before timing.
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "reports/portperf/PortEvalReport.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kClients = 20000;
constexpr int kPeople = 50;

QString dataDir()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(exe).dir().absoluteFilePath(
        QStringLiteral("../bench-data/trade-blotter-%1").arg(kClients));
}

struct Setup {
    std::unique_ptr<ClientDatabase> db;
    PortEvalOptions options;
    qint64 holdings = 0;
};

Setup& setup()
{
    static Setup s = [] {
        Setup s;
        const QString dir = dataDir();
        if (!QFileInfo::exists(dir + QStringLiteral("/startup.ini"))) {
            std::fprintf(
                stderr, "Making the %d-client demo set in %s ...\n", kClients, qPrintable(dir));
            demo::makeDemoDatabase(dir, kClients, 1);
        }
        s.db = std::make_unique<ClientDatabase>(StartupConfig::load(dir).dirs);
        Query last(*s.db, QStringLiteral("SELECT MAX(YearNo) FROM PrBalHst"));
        last.exec();
        last.next();
        const int year = int(last.integer(0)) - 1;
        s.options.dateStart = QDate(year, 1, 1);
        s.options.dateEnd = QDate(year, 12, 31);
        s.options.percentChange = PercentChange::AutoSelect;
        Query q(*s.db,
            QStringLiteral("SELECT ClientID, DependentID, COUNT(*) AS n FROM Stock "
                           "GROUP BY ClientID, DependentID ORDER BY n DESC, ClientID LIMIT %1")
                .arg(kPeople));
        q.exec();
        while (q.next()) {
            s.options.clients.append({int(q.integer(0)), int(q.integer(1))});
            s.holdings += q.integer(2);
        }
        // Mirror the tables the report reads before anything is timed.
        for (const char* table : {"PrBalHst", "SDeposit", "DSTSPHST", "LClient", "ComAgent"}) {
            Query warm(*s.db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
            warm.exec();
        }
        std::fprintf(stderr, "%d people, %lld holdings, %s .. %s\n", kPeople, s.holdings,
            qPrintable(s.options.dateStart.toString(Qt::ISODate)),
            qPrintable(s.options.dateEnd.toString(Qt::ISODate)));
        return s;
    }();
    return s;
}

PageDocument recordReport()
{
    Setup& s = setup();
    QStringList warnings;
    ReportContext ctx;
    ctx.database = s.db.get();
    ctx.today = QDate(2026, 12, 31);
    ctx.WarningList = &warnings;
    ReportRecording rec;
    rec.orientation = Orientation::Landscape;
    return *ReportSystem::record(
        [&](ReportCanvas& canvas) { PrintPortEval(canvas, ctx, s.options); }, rec);
}

void BM_PortfolioPerformance50(benchmark::State& state)
{
    Setup& s = setup();
    int pages = 0;
    for (auto _ : state) {
        const PageDocument doc = recordReport();
        pages = doc.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["people"] = kPeople;
    state.counters["holdings"] = double(s.holdings);
    state.counters["pages"] = pages;
}

} // namespace

BENCHMARK(BM_PortfolioPerformance50)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setup();
    recordReport();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
