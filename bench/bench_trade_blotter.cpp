// Trade blotter throughput on the 20,000-client demo set: one agent over the
// last year of the data, from the transaction queries to the recorded pages,
// then the pages written to PDF; and the same report to a PDF file both
// headless (the command line's path) and through the window's own job with
// its status window (offscreen), which must stay within 1.3 times the former. The demo set is made
// once under the build directory (bench-data/trade-blotter-20000) and mirrored before timing.
#include "compliance/BlotterEmail.h"
#include "compliance/MultiSelectGrid.h"
#include "compliance/TfrmTradeBlotter.h"
#include "compliance/TradeBlotterReport.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kClients = 20000;

QString dataDir()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(exe).dir().absoluteFilePath(
        QStringLiteral("../bench-data/trade-blotter-%1").arg(kClients));
}

struct Setup {
    std::unique_ptr<ClientDatabase> db;
    TradeBlotterOptions options;
    qint64 rowsInRange = 0;
};

QDate lastDeposit(ClientDatabase& db)
{
    Query q(db, QStringLiteral("SELECT MAX(DepositDate) FROM SDeposit"));
    q.exec();
    q.next();
    return q.date(0);
}

// The agent with the most stock and fund holdings.
AgentInfo busiestAgent(ClientDatabase& db)
{
    Query q(db,
        QStringLiteral("SELECT AgentName FROM Stock GROUP BY AgentName "
                       "ORDER BY COUNT(*) DESC LIMIT 1"));
    q.exec();
    q.next();
    return loadAgent(db, q.text(0));
}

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
        TradeBlotterOptions& o = s.options;
        o.dateEnd = lastDeposit(*s.db);
        o.dateStart = o.dateEnd.addYears(-1).addDays(1);
        o.agent = busiestAgent(*s.db);
        o.SelectedClients = allClientNames(*s.db);
        o.SelectedProductTypes = allProductTypes(*s.db);
        for (TradeSection section : {TradeSection::Stocks, TradeSection::Vann, TradeSection::VLife})
            s.rowsInRange += TradeRows(*s.db, section, o.dateStart, o.dateEnd).count();
        std::fprintf(stderr, "Agent %s, %s .. %s: %lld transaction rows in range\n",
            qPrintable(o.agent.Name), qPrintable(o.dateStart.toString(Qt::ISODate)),
            qPrintable(o.dateEnd.toString(Qt::ISODate)), s.rowsInRange);
        return s;
    }();
    return s;
}

PageDocument recordBlotter()
{
    Setup& s = setup();
    ReportContext ctx;
    ctx.database = s.db.get();
    ctx.fonts = FontRoles::compliance();
    ctx.today = QDate(2026, 12, 31);
    ReportRecording rec;
    rec.orientation = Orientation::Landscape;
    return *ReportSystem::record(
        [&](ReportCanvas& canvas) { PrintTransactions(canvas, ctx, s.options); }, rec);
}

void BM_TradeBlotterRecord(benchmark::State& state)
{
    Setup& s = setup();
    int pages = 0;
    for (auto _ : state) {
        const PageDocument doc = recordBlotter();
        pages = doc.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["rows"] = double(s.rowsInRange);
    state.counters["pages"] = pages;
    state.counters["rows/s"]
        = benchmark::Counter(double(s.rowsInRange), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TradeBlotterPdf(benchmark::State& state)
{
    const PageDocument doc = recordBlotter();
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("blotter.pdf"));
    for (auto _ : state)
        ReportSystem::write(doc, {ReportTarget::Pdf, pdf}, tradeblotter::Title);
    state.counters["pages"] = doc.pageCount();
    state.counters["pages/s"] = benchmark::Counter(
        double(doc.pageCount()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = double(QFileInfo(pdf).size()) / 1e6;
}

// The command line's path: record, then write the PDF file.
void BM_TradeBlotterHeadlessToPdf(benchmark::State& state)
{
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("headless.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const PageDocument doc = recordBlotter();
        ReportSystem::write(doc, {ReportTarget::Pdf, pdf}, tradeblotter::Title);
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}

// The window's path: Print / Preview with the file destination, the real job
// and its status window, the row loop serving window messages.
void BM_TradeBlotterWindowToPdf(benchmark::State& state)
{
    Setup& s = setup();
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("window.pdf"));
    ReportWindow::Services& services = ReportWindow::services();
    services.database = s.db.get();
    services.chooseDestination = [&pdf](const ReportSetupChoice& initial) {
        ReportSetupChoice c = initial;
        c.destination = ReportDestination::File;
        c.fileName = pdf;
        return std::optional<ReportSetupChoice>(c);
    };
    std::unique_ptr<TfrmTradeBlotter> window(TfrmTradeBlotter::create());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    window->cboRep->setCurrentIndex(window->cboRep->findText(s.options.agent.Name));
    window->dateStart->setDate(s.options.dateStart);
    window->dateEnd->setDate(s.options.dateEnd);
    for (auto _ : state) {
        window->cmdPrintClick();
        QApplication::processEvents();
    }
    state.counters["MB"] = double(QFileInfo(pdf).size()) / 1e6;
    services.chooseDestination = {};
}

} // namespace

BENCHMARK(BM_TradeBlotterHeadlessToPdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_TradeBlotterWindowToPdf)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_TradeBlotterRecord)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TradeBlotterPdf)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setup(); // demo set made and mirrored before any timing
    recordBlotter();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
