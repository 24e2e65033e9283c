// Asset allocation on the 20,000-client demo set: the holdings table and the
// recorded pages of one client with the most holdings, of the client with the
// most dependents (combined, all dependents), and of runs over many clients,
// which should grow linearly. The demo set is made once under the build
// directory (bench-data/asset-allocation-20000) and mirrored before timing.
#include "BenchSupport.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "reports/asset-allocation/AssetAllocationReport.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using bench::kClients;

struct Setup {
    std::unique_ptr<ClientDatabase> db;
    ClientKey richest; // most fund, annuity and contract rows
    int family = 0; // the client with the most dependents
    QList<int> dependents;
};

ClientKey richestPerson(ClientDatabase& db)
{
    Query q(db,
        QStringLiteral("SELECT ClientID, DependentID, COUNT(*) AS n FROM ("
                       "SELECT ClientID, DependentID FROM Stock UNION ALL "
                       "SELECT ClientID, DependentID FROM Vann UNION ALL "
                       "SELECT ClientID, DependentID FROM VLife UNION ALL "
                       "SELECT ClientID, DependentID FROM Annuity UNION ALL "
                       "SELECT ClientID, DependentID FROM OAssets) "
                       "GROUP BY ClientID, DependentID ORDER BY n DESC LIMIT 1"));
    q.exec();
    q.next();
    return {int(q.integer(0)), int(q.integer(1))};
}

int largestFamily(ClientDatabase& db)
{
    Query q(db,
        QStringLiteral("SELECT ClientID FROM LClient GROUP BY ClientID "
                       "ORDER BY COUNT(*) DESC LIMIT 1"));
    q.exec();
    q.next();
    return int(q.integer(0));
}

Setup& setup()
{
    static Setup ready = [] {
        Setup s;
        const QString dir = bench::demoDir(QStringLiteral("asset-allocation"));
        s.db = bench::openDemo(dir);
        s.richest = richestPerson(*s.db);
        s.family = largestFamily(*s.db);
        s.dependents = dependentsInGridOrder(*s.db, s.family);
        std::fprintf(stderr, "Richest person %d/%d; client %d has %lld dependents\n",
            s.richest.ClientID, s.richest.DependentID, s.family,
            static_cast<long long>(s.dependents.size()));
        return s;
    }();
    return ready;
}

int record(const AssetAllocationOptions& options)
{
    Setup& s = setup();
    ReportContext ctx;
    ctx.database = s.db.get();
    ctx.today = QDate(2026, 12, 31);
    ctx.DisclaimerLines = {QStringLiteral("Past performance does not guarantee future results.")};
    const auto doc = ReportSystem::record(
        [&](ReportCanvas& canvas) { printAssetAllocation(canvas, ctx, options); }, {});
    return doc ? doc->pageCount() : 0;
}

void BM_AssetAllocationRichestClient(benchmark::State& state)
{
    AssetAllocationOptions o;
    o.client = setup().richest;
    for (auto _ : state)
        benchmark::DoNotOptimize(record(o));
}

void BM_CombinedAllDependents(benchmark::State& state)
{
    AssetAllocationOptions o;
    o.combined = true;
    o.client = {setup().family, 0};
    o.dependents = setup().dependents;
    for (auto _ : state)
        benchmark::DoNotOptimize(record(o));
}

// One report after another for the first N clients, without charts.
void BM_AssetAllocationClients(benchmark::State& state)
{
    const int n = int(state.range(0));
    AssetAllocationOptions o;
    o.showGraph = false;
    for (auto _ : state)
        for (int c = 1001; c < 1001 + n; ++c) {
            o.client = {c, 0};
            benchmark::DoNotOptimize(record(o));
        }
    state.SetComplexityN(n);
    state.counters["reports/s"]
        = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_AssetAllocationRichestClient)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CombinedAllDependents)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AssetAllocationClients)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, [] {
        setup(); // demo set made and mirrored before any timing
        AssetAllocationOptions warm;
        warm.client = setup().richest;
        record(warm);
    });
}
