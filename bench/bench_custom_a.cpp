// Custom Client Summary A on the 20,000-client demo set: the clients with the
// most fund holdings, 1 and 50 of them, from the grouped queries to the
// recorded pages (a run over many clients should grow linearly); and the fund
// comparison chart of the five funds with the longest price histories. The
// demo set is the trade blotter benchmark's (bench-data/trade-blotter-20000),
// made once and mirrored before timing.
#include "BenchSupport.h"
#include "chart/Chart.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "reports/custom-summary-a/CustomSummaryAReport.h"
#include "reports/fund-compare/FundCompareReport.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using bench::kClients;
constexpr int kMany = 50;

struct Setup {
    std::unique_ptr<ClientDatabase> db;
    QList<ClientKey> clients; // most holdings first
    FundCompareOptions funds;
};

Setup& setup()
{
    static Setup ready = [] {
        Setup s;
        const QString dir = bench::demoDir(QStringLiteral("trade-blotter"));
        s.db = bench::openDemo(dir);
        Query q(*s.db,
            QStringLiteral("SELECT ClientID, COUNT(*) AS n FROM Stock WHERE DependentID = 0 "
                           "GROUP BY ClientID ORDER BY n DESC, ClientID LIMIT %1")
                .arg(kMany));
        q.exec();
        while (q.next())
            s.clients.append({int(q.integer(0)), 0});
        Query f(*s.db,
            QStringLiteral("SELECT CUSIP, FundCode, MIN(PriceDate), MAX(PriceDate), COUNT(*) AS n "
                           "FROM DSTSPHST GROUP BY CUSIP, FundCode ORDER BY n DESC LIMIT 5"));
        f.exec();
        while (f.next()) {
            s.funds.funds.append({f.text(0), f.text(1)});
            const QDate from = f.date(2).addDays(-1), to = f.date(3).addDays(1);
            if (!s.funds.startDate.isValid() || from < s.funds.startDate)
                s.funds.startDate = from;
            if (!s.funds.endDate.isValid() || to > s.funds.endDate)
                s.funds.endDate = to;
        }
        bench::mirrorTables(
            *s.db, {"LClient", "Stock", "SDeposit", "Vann", "VannTx", "VannSA", "DSTSPHST"});
        return s;
    }();
    return ready;
}

int recordCustomSummaryA(int clients)
{
    Setup& s = setup();
    ReportContext ctx;
    ctx.database = s.db.get();
    ctx.today = QDate(2026, 12, 31);
    CustomSummaryAOptions o;
    o.clients = s.clients.mid(0, clients);
    ReportRecording rec;
    rec.orientation = Orientation::Landscape;
    return ReportSystem::record(
        [&](ReportCanvas& canvas) { printCustomSummaryA(canvas, ctx, o); }, rec)
        ->pageCount();
}

void BM_CustomSummaryA(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pages = recordCustomSummaryA(int(state.range(0))));
    state.counters["clients"] = double(state.range(0));
    state.counters["pages"] = pages;
}

void BM_FundCompare5(benchmark::State& state)
{
    Setup& s = setup();
    int points = 0;
    for (auto _ : state) {
        Chart chart;
        chart.setPixelSize(QSize(1000, 700));
        buildFundChart(chart, *s.db, s.funds);
        ReportRecording rec;
        rec.orientation = Orientation::Landscape;
        ReportSystem::record([&](ReportCanvas& canvas) { printFundChart(canvas, chart); }, rec);
        points = 0;
        for (int i = 0; i < chart.seriesCount(); ++i)
            points += chart.series(i).count();
    }
    state.counters["points"] = points;
}

} // namespace

BENCHMARK(BM_CustomSummaryA)->Arg(1)->Arg(kMany)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FundCompare5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, [] {
        setup();
        recordCustomSummaryA(1);
    });
}
