// Client Lists on the 20,000-client demo set: the whole agency sorted by last
// and first name through the shipped definitions (both styles), from the
// built query to the recorded pages, and runs over more and more rows of the
// same query to show the growth is linear. The demo set is taken from
// MERIVANE_BENCH_DEMO, or made once under the build directory
// (bench-data/client-list-20000), and mirrored before timing.
#include "BenchSupport.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/PageCanvas.h"
#include "output/ReportContext.h"
#include "output/definitions/ReportDefinition.h"
#include "reports/client-list/ClientListReport.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using bench::kClients;

struct Setup {
    std::unique_ptr<ClientDatabase> db;
    rdef::ReportProject project;
};

Setup& setup()
{
    static Setup ready = [] {
        Setup s;
        const QString dir = bench::givenOrDemoDir(QStringLiteral("client-list"));
        s.db = bench::openDemo(dir);
        s.project = rdef::loadReportProject(clientlist::projectPath(dir));
        bench::mirrorTables(*s.db, {"LClient"});
        return s;
    }();
    return ready;
}

void BM_ClientListWhole(benchmark::State& state)
{
    Setup& s = setup();
    const auto style = ClientListStyle(state.range(0));
    ReportContext ctx;
    ctx.database = s.db.get();
    ClientListOptions o;
    o.style = style;
    o.sortStrings = {QStringLiteral("LastName"), QStringLiteral("FirstName")};
    o.exclude = QStringLiteral("Inactive");
    int pages = 0;
    for (auto _ : state) {
        PageCanvas canvas;
        canvas.beginReport();
        printClientList(canvas, ctx, s.project.report(clientlist::definitionName(style)), o);
        canvas.endReport();
        pages = canvas.document().pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.SetLabel(clientlist::definitionName(style).toStdString());
}
BENCHMARK(BM_ClientListWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The first N rows of the sorted list through the simple style.
void BM_ClientListRows(benchmark::State& state)
{
    Setup& s = setup();
    ReportContext ctx;
    ctx.database = s.db.get();
    const auto& definition = s.project.report(QStringLiteral("ClientList"));
    for (auto _ : state) {
        auto q = std::make_unique<Query>(
            *s.db, QStringLiteral("SELECT * FROM LCLIENT ORDER BY LastName, FirstName LIMIT :n"));
        q->bind(QStringLiteral("n"), int(state.range(0)));
        q->exec();
        QueryConnection rows(std::move(q));
        TagFilteredConnection filtered(rows, {}, QStringLiteral("Inactive"), nullptr);
        rdef::Connections c;
        c.insert(clientlist::ConnectionName, &filtered);
        PageCanvas canvas;
        canvas.beginReport();
        rdef::executeDefinition(canvas, definition, c, ctx);
        canvas.endReport();
        benchmark::DoNotOptimize(canvas.document().pageCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClientListRows)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, [] {
        setup(); // demo set made and mirrored before any timing
    });
}
