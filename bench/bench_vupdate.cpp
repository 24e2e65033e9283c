// Variable Annuity and Variable Life Update over many people of the
// 20,000-client demo set, from the contract queries to the recorded pages:
// the time per person should not grow with the number of people. The demo
// set is made once under the build directory (or named by MERIVANE_BENCH_DEMO)
// and mirrored before timing.
#include "BenchSupport.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "reports/variable-updates/VariableUpdateReports.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using bench::kClients;

// MERIVANE_BENCH_DEMO names a set made already; else the trade blotter
// benchmark's set serves when it is there.
QString dataDir()
{
    const QString given = qEnvironmentVariable("MERIVANE_BENCH_DEMO");
    if (!given.isEmpty())
        return given;
    const QString shared = bench::demoDir(QStringLiteral("trade-blotter"));
    if (QFileInfo::exists(shared + QStringLiteral("/startup.ini")))
        return shared;
    return bench::demoDir(QStringLiteral("demo"));
}

struct Setup {
    std::unique_ptr<ClientDatabase> db;
    UpdateOptions everyone; // grid order, by name
};

Setup& setup()
{
    static Setup ready = [] {
        Setup s;
        const QString dir = dataDir();
        s.db = bench::openDemo(dir);
        Query q(*s.db,
            QStringLiteral("SELECT ClientID, DependentID, Tag FROM LClient ORDER BY SearchName"));
        q.exec();
        while (q.next())
            s.everyone.people.append({{int(q.integer(0)), int(q.integer(1))}, q.text(2)});
        // Mirror every table the reports read before any timing.
        bench::mirrorTables(*s.db, {"Vann", "VannSA", "VLife", "VLifeSA", "ComAgent"});
        std::fprintf(
            stderr, "%lld people in %s\n", qint64(s.everyone.people.size()), qPrintable(dir));
        return s;
    }();
    return ready;
}

template <int (*print)(ReportCanvas&, ReportContext&, const UpdateOptions&)>
void BM_Update(benchmark::State& state)
{
    Setup& s = setup();
    UpdateOptions o;
    o.people = s.everyone.people.mid(0, state.range(0));
    ReportContext ctx;
    ctx.database = s.db.get();
    ctx.today = QDate(2026, 12, 31);
    ctx.DisclaimerLines = {QStringLiteral("Values are not guaranteed.")};
    int pages = 0;
    for (auto _ : state) {
        const auto doc = ReportSystem::record(
            [&](ReportCanvas& canvas) { print(canvas, ctx, o); }, ReportRecording {});
        pages = doc ? doc->pageCount() : 0;
        benchmark::DoNotOptimize(pages);
    }
    state.counters["people"] = double(o.people.size());
    state.counters["pages"] = pages;
    // Seconds per person (shown with an SI prefix: 380u is 0.38 ms).
    state.counters["s/person"] = benchmark::Counter(double(o.people.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK_TEMPLATE(BM_Update, printVannUpdate)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(kClients)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_Update, printVLifeUpdate)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(kClients)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, [] { setup(); });
}
