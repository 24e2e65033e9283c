// Asset Reports on the 20,000-client demo set, Investment Performance style
// (the heaviest path: sub-account sums and invested amounts for every
// holding), from the category queries into the scratch tables to the
// recorded pages. One client with all its dependents, and runs over more and
// more clients to show the growth is linear. The demo set is made once under
// the build directory (bench-data/asset-reports-20000), or taken from
// MERIVANE_BENCH_DEMO, and mirrored before timing.
#include "BenchSupport.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "reports/asset-reports/AssetReportsReport.h"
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
    QList<int> clients; // primary clients in ClientID order
    int busiest = 0; // the client with the most holdings, dependents included
};

QList<int> dependentsOf(ClientDatabase& db, int clientId)
{
    Query q(db,
        QStringLiteral("SELECT DependentID FROM LClient WHERE ClientID = :P1 AND DependentID > 0"));
    q.bind(QStringLiteral("P1"), clientId);
    q.exec();
    QList<int> ids;
    while (q.next())
        ids << int(q.integer(0));
    return ids;
}

Setup& setup()
{
    static Setup ready = [] {
        Setup s;
        const QString dir = bench::givenOrDemoDir(QStringLiteral("asset-reports"));
        s.db = bench::openDemo(dir);
        Query q(*s.db,
            QStringLiteral("SELECT ClientID FROM LClient WHERE DependentID = 0 ORDER BY ClientID"));
        q.exec();
        while (q.next())
            s.clients << int(q.integer(0));
        Query most(*s.db,
            QStringLiteral("SELECT ClientID FROM (SELECT ClientID FROM Stock UNION ALL "
                           "SELECT ClientID FROM Vann UNION ALL SELECT ClientID FROM VLife "
                           "UNION ALL SELECT ClientID FROM Annuity) GROUP BY ClientID "
                           "ORDER BY COUNT(*) DESC LIMIT 1"));
        most.exec();
        most.next();
        s.busiest = int(most.integer(0));
        // Mirror everything the report reads before timing.
        for (const char* t : {"LClient", "Stock", "SDeposit", "Annuity", "ADeposit", "Policy",
                 "Vann", "VannSA", "VannTx", "VLife", "VLifeSA", "VLifeTx", "OAssets", "ComAgent"})
            s.db->ensureTable(QString::fromLatin1(t));
        s.db->ensureTable(QStringLiteral("BROKERS"), QStringLiteral("DBBrenvox"));
        std::fprintf(stderr, "%lld primary clients; busiest client %d\n",
            static_cast<long long>(s.clients.size()), s.busiest);
        return s;
    }();
    return ready;
}

// One client's whole report; answers its pages.
int runOne(ClientDatabase& db, int clientId)
{
    AssetReportsOptions o;
    o.clientId = clientId;
    o.dependents = dependentsOf(db, clientId);
    o.style = AssetReportStyle::InvestmentPerformance;
    const AssetTotals totals = buildReportData(db, o);
    ReportContext ctx;
    ctx.database = &db;
    ctx.today = QDate(2026, 12, 12);
    ctx.DisclaimerLines = {QStringLiteral("Values are not guaranteed.")};
    ReportRecording rec;
    rec.orientation = assetStyleOrientation(o.style);
    rec.pageHeader = [&](ReportCanvas& c) { reportSystemPrintHeader(c, ctx, o); };
    rec.pageFooter = reportSystemPrintFooter;
    const std::optional<PageDocument> doc
        = ReportSystem::record([&](ReportCanvas& c) { printAssetReports(c, ctx, o, totals); }, rec);
    return doc ? doc->pageCount() : 0;
}

void BM_AssetReportsBusiestClient(benchmark::State& state)
{
    Setup& s = setup();
    int pages = 0;
    for (auto _ : state)
        pages = runOne(*s.db, s.busiest);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_AssetReportsBusiestClient)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

// The first n clients one after another: time per client should stay flat.
void BM_AssetReportsClients(benchmark::State& state)
{
    Setup& s = setup();
    const int n = int(std::min<qsizetype>(state.range(0), s.clients.size()));
    qint64 pages = 0;
    for (auto _ : state) {
        pages = 0;
        for (int i = 0; i < n; ++i)
            pages += runOne(*s.db, s.clients[i]);
    }
    state.counters["pages"] = double(pages);
    state.counters["per_client"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AssetReportsClients)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, [] {
        setup(); // demo set made and mirrored before any timing
    });
}
