// Portfolio Performance on the 20,000-client demo set: fifty people with the
// most fund holdings over the last full year of the data, from the balance
// scratch table and the per-person queries to the recorded pages. The demo
// set is the trade blotter benchmark's (bench-data/trade-blotter-20000), made
// once and mirrored before timing.
#include "BenchSupport.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "reports/portfolio-performance/PortfolioPerformanceReport.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using bench::kClients;
constexpr int kPeople = 50;

struct Setup {
    std::unique_ptr<ClientDatabase> db;
    PortfolioPerformanceOptions options;
    qint64 holdings = 0;
};

Setup& setup()
{
    static Setup ready = [] {
        Setup s;
        const QString dir = bench::demoDir(QStringLiteral("trade-blotter"));
        s.db = bench::openDemo(dir);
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
        bench::mirrorTables(*s.db, {"PrBalHst", "SDeposit", "DSTSPHST", "LClient", "ComAgent"});
        std::fprintf(stderr, "%d people, %lld holdings, %s .. %s\n", kPeople, s.holdings,
            qPrintable(s.options.dateStart.toString(Qt::ISODate)),
            qPrintable(s.options.dateEnd.toString(Qt::ISODate)));
        return s;
    }();
    return ready;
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
        [&](ReportCanvas& canvas) { printPortfolioPerformance(canvas, ctx, s.options); }, rec);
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
    return bench::runBenchmarks(argc, argv, [] {
        setup();
        recordReport();
    });
}
