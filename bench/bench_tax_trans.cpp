// Tax Qualification and Transaction blotter on the 20,000-client demo set
// (the trade blotter's, made once under the build directory and mirrored
// before timing), from the queries to the recorded pages:
// - the transaction blotter over every client for the last year of the data
//   (the unique client list, then one joined query per client), stocks and
//   variable annuities;
// - the same for a single chosen client;
// - the tax qualification report for the first 1,000 and 4,000 clients by
//   name, to show the run grows linearly.
#include "BenchSupport.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "reports/tax-qualification/TaxQualificationReport.h"
#include "reports/transaction-blotter/TransactionBlotterReport.h"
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
    QDate from, to;
    QStringList allNames;
    QString oneName;
    QList<ClientKey> byName;
};

QString text(ClientDatabase& db, const QString& sql)
{
    Query q(db, sql);
    q.exec();
    return q.next() ? q.text(0) : QString();
}

Setup& setup()
{
    static Setup ready = [] {
        Setup s;
        const QString dir = bench::demoDir(QStringLiteral("trade-blotter"));
        s.db = bench::openDemo(dir);
        s.to = QDate::fromString(
            text(*s.db, QStringLiteral("SELECT MAX(DepositDate) FROM SDeposit")), Qt::ISODate);
        s.from = s.to.addYears(-1).addDays(1);
        Query q(*s.db,
            QStringLiteral("SELECT ClientID, DependentID, SearchName FROM LClient "
                           "ORDER BY SearchName, ClientID, DependentID"));
        q.exec();
        while (q.next()) {
            s.byName.append({int(q.integer(0)), int(q.integer(1))});
            s.allNames << q.text(2);
        }
        s.oneName = s.allNames.value(s.allNames.size() / 2);
        // Mirror every table the reports read before any timing.
        TaxQualificationOptions warm;
        warm.clients = s.byName.mid(0, 1);
        ReportContext ctx;
        ctx.database = s.db.get();
        ReportSystem::record([&](ReportCanvas& c) { printTaxQualification(c, ctx, warm); }, {});
        for (TransactionFamily f :
            {TransactionFamily::Stocks, TransactionFamily::Vann, TransactionFamily::VLife})
            uniqueClientList(*s.db, f, s.from, s.to);
        allTransactionTypes(*s.db);
        std::fprintf(stderr, "%lld clients, %s .. %s\n", qlonglong(s.byName.size()),
            qPrintable(s.from.toString(Qt::ISODate)), qPrintable(s.to.toString(Qt::ISODate)));
        return s;
    }();
    return ready;
}

PageDocument recordTrans(const TransactionBlotterOptions& o)
{
    ReportContext ctx;
    ctx.database = setup().db.get();
    ReportRecording rec;
    rec.orientation = Orientation::Landscape;
    return *ReportSystem::record([&](ReportCanvas& c) { printTransactionBlotter(c, ctx, o); }, rec);
}

void transBlotter(benchmark::State& state, TransactionFamily family, bool oneClient)
{
    Setup& s = setup();
    TransactionBlotterOptions o;
    o.StartDate = s.from;
    o.EndDate = s.to;
    o.family = family;
    o.selectedNames = oneClient ? QStringList {s.oneName} : s.allNames;
    int pages = 0;
    for (auto _ : state)
        pages = recordTrans(o).pageCount();
    const qsizetype clients
        = uniqueClientList(*s.db, family, s.from, s.to, &o.selectedNames).size();
    state.counters["pages"] = pages;
    state.counters["clients"] = double(clients);
    state.counters["clients/s"]
        = benchmark::Counter(double(clients), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TransactionBlotterStocksAll(benchmark::State& state)
{
    transBlotter(state, TransactionFamily::Stocks, false);
}
void BM_TransactionBlotterVannAll(benchmark::State& state)
{
    transBlotter(state, TransactionFamily::Vann, false);
}
void BM_TransactionBlotterStocksOne(benchmark::State& state)
{
    transBlotter(state, TransactionFamily::Stocks, true);
}

void BM_TaxQualification(benchmark::State& state)
{
    Setup& s = setup();
    TaxQualificationOptions o;
    o.clients = s.byName.mid(0, state.range(0));
    ReportContext ctx;
    ctx.database = s.db.get();
    ctx.DisclaimerLines = {QStringLiteral("Values are not guaranteed.")};
    ReportRecording rec;
    rec.orientation = Orientation::Landscape;
    int pages = 0;
    for (auto _ : state)
        pages
            = ReportSystem::record([&](ReportCanvas& c) { printTaxQualification(c, ctx, o); }, rec)
                  ->pageCount();
    state.counters["pages"] = pages;
    state.counters["clients/s"] = benchmark::Counter(
        double(o.clients.size()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_TransactionBlotterStocksAll)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_TransactionBlotterVannAll)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_TransactionBlotterStocksOne)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK(BM_TaxQualification)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, [] {
        setup(); // demo set made and mirrored before any timing
    });
}
