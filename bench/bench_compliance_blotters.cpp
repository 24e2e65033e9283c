// Broker's book, cross posting and check blotter throughput on the
// 20,000-client demo set: one agent, every client, company and product type,
// from the joined queries to the recorded pages. The demo set is made once
// under the build directory (bench-data/compliance-20000).
#include "compliance/BlotterLookups.h"
#include "compliance/BrokersBookReport.h"
#include "compliance/ChecksReport.h"
#include "compliance/CrossPostingReport.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The set's size, used both to name its directory and to make it, so a change here makes and uses
// a new set.
constexpr int kClients = 20000;

// The set is found from the running program's own path (read through /proc/self/exe), not from the
// working directory, so every run from any folder reuses the one set beside the build directory.
QString dataDir()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(exe).dir().absoluteFilePath(
        QStringLiteral("../bench-data/compliance-%1").arg(kClients));
}

// The first column of the first row as an integer; meant for queries such as COUNT(*) that give
// exactly one row.
qint64 scalar(ClientDatabase& db, const QString& sql)
{
    Query q(db, sql);
    q.exec();
    q.next();
    return q.integer(0);
}

struct Setup {
    std::unique_ptr<ClientDatabase> db;
    BrokersBookOptions book;
    CrossPostingOptions cross;
    ChecksOptions checks;
    qint64 bookRows = 0, crossRows = 0, checkRows = 0;
};

// Built on the first call only, as a function-local static; it makes the set when startup.ini is
// missing, chooses the period and agent, fills the three report options and counts their rows.
Setup& setup()
{
    static Setup ready = [] {
        Setup s;
        const QString dir = dataDir();
        if (!QFileInfo::exists(dir + QStringLiteral("/startup.ini"))) {
            std::fprintf(
                stderr, "Making the %d-client demo set in %s ...\n", kClients, qPrintable(dir));
            demo::makeDemoDatabase(dir, kClients, 1);
        }
        s.db = std::make_unique<ClientDatabase>(StartupConfig::load(dir).dirs);
        ClientDatabase& db = *s.db;
        Query last(db, QStringLiteral("SELECT MAX(DepositDate) FROM SDeposit"));
        last.exec();
        last.next();
        const QDate to = last.date(0);
        // The period is the year that ends on the last stock deposit: one year back, then one day
        // on, so a set whose last deposit is on the 30th of a month starts on the 1st of the next
        // month a year earlier.
        const QDate from = to.addYears(-1).addDays(1);
        // The agent with the most Stock rows, so the book and cross posting carry the largest
        // share of trades.
        Query busiest(db,
            QStringLiteral("SELECT AgentName FROM Stock GROUP BY AgentName "
                           "ORDER BY COUNT(*) DESC LIMIT 1"));
        busiest.exec();
        busiest.next();
        const AgentInfo agent = loadAgent(db, busiest.text(0));
        const QStringList clients = allClientNames(db);

        // Filled by member order of BrokersBookOptions, so these values must keep the order of
        // that struct's fields.
        s.book = {agent, from, to, clients, true, true, true};
        s.cross = {
            agent, from, to, clients, allProductTypes(db), allCompanies(db), TradeSection::Stocks};
        s.checks.agent = agent;
        // The wide date range lets every check through, which matches checkRows counting the whole
        // of PCRD with no filter.
        s.checks.dateStart = QDate(1900, 1, 1);
        s.checks.dateEnd = QDate(2100, 12, 31);
        s.checks.SelectedClients = clients;
        s.checks.SelectedCompanies = allCompanies(db);

        // The book's row count sums three sections over the period; the cross posting count covers
        // Stocks only, as its options select.
        for (TradeSection k : {TradeSection::Stocks, TradeSection::Vann, TradeSection::VLife})
            s.bookRows += BrokersBookRows(db, k, from, to).count();
        s.crossRows = CrossPostingRows(db, TradeSection::Stocks, from, to).count();
        s.checkRows = scalar(db, QStringLiteral("SELECT COUNT(*) FROM PCRD"));
        std::fprintf(stderr,
            "Agent %s, %s .. %s: %lld trades (book), %lld deposits (cross), %lld checks\n",
            qPrintable(agent.Name), qPrintable(from.toString(Qt::ISODate)),
            qPrintable(to.toString(Qt::ISODate)), s.bookRows, s.crossRows, s.checkRows);
        return s;
    }();
    return ready;
}

// Records one landscape report with the compliance fonts. The context and recording settings are
// made anew on each call, so every timed iteration pays for them too.
PageDocument record(const std::function<void(ReportCanvas&, ReportContext&)>& print)
{
    ReportContext ctx;
    ctx.database = setup().db.get();
    ctx.fonts = FontRoles::compliance();
    ctx.today = QDate(2026, 12, 31);
    ReportRecording rec;
    rec.orientation = Orientation::Landscape;
    return *ReportSystem::record([&](ReportCanvas& canvas) { print(canvas, ctx); }, rec);
}

// The rows/s counter divides the fixed row count by the time per iteration: 30000 rows at 0.5 s
// give 60000 rows/s. The pages counter keeps the last iteration's count.
void run(benchmark::State& state, qint64 rows,
    const std::function<void(ReportCanvas&, ReportContext&)>& print)
{
    int pages = 0;
    for (auto _ : state) {
        const PageDocument doc = record(print);
        pages = doc.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["rows"] = double(rows);
    state.counters["pages"] = pages;
    state.counters["rows/s"]
        = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BrokersBook(benchmark::State& state)
{
    // setup() here returns the static that is already built, so no set-up runs inside the timing.
    run(state, setup().bookRows, [](ReportCanvas& c, ReportContext& ctx) {
        brokersbook::printTransactions(c, ctx, setup().book);
    });
}

void BM_CrossPosting(benchmark::State& state)
{
    run(state, setup().crossRows, [](ReportCanvas& c, ReportContext& ctx) {
        crossposting::printTransactions(c, ctx, setup().cross);
    });
}

void BM_Checks(benchmark::State& state)
{
    run(state, setup().checkRows, [](ReportCanvas& c, ReportContext& ctx) {
        checks::printTransactions(c, ctx, setup().checks);
    });
}

} // namespace

BENCHMARK(BM_BrokersBook)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CrossPosting)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Checks)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    // The offscreen platform applies unless the caller chose one. The application exists before
    // setup() and before any report is recorded.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setup(); // demo set made and mirrored before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
