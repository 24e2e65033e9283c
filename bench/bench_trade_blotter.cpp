// Trade blotter throughput on the 20,000-client demo set: the busiest agent
// over the last year of the data, from the transaction queries to the
// recorded pages, then the pages written to PDF. Beside them two anchors on
// the same work: the report's own queries run bare (rows fetched and
// selected, nothing printed), and a bare QPainter loop writing the recorded
// strings to a PDF. Times are CPU seconds of the process; rates count the
// rows the report prints. The demo set is made once under the build
// directory (bench-data/trade-blotter-20000), or MERIVANE_BENCH_DEMO names
// one, and is mirrored before timing.
// The same report to a PDF file both headless (the command line's path) and
// through the window's own job with its status window (offscreen): the window
// must stay within 1.3 times the former.
#include "BenchSupport.h"
#include "compliance/BlotterLookups.h"
#include "compliance/TradeBlotterReport.h"
#include "compliance/TradeBlotterWindow.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "ui/MultiSelectGrid.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include "output/FontResolver.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using bench::kClients;

struct Setup {
    std::unique_ptr<ClientDatabase> db;
    TradeBlotterOptions options;
    qint64 rowsInRange = 0; // the agent's rows in range
    qint64 printedRows = 0;
};

constexpr TradeSection kSections[]
    = {TradeSection::Stocks, TradeSection::Vann, TradeSection::VLife};

// The report's queries, bare: every row fetched and tested, none printed.
qint64 runQueries(Setup& s)
{
    const TradeSelection selection(s.options);
    qint64 printed = 0;
    for (TradeSection section : kSections) {
        TradeRows rows(
            *s.db, section, s.options.dateStart, s.options.dateEnd, s.options.agent.Name);
        while (rows.next())
            printed += selection.accepts(rows.row()) ? 1 : 0;
    }
    return printed;
}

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
    static Setup ready = [] {
        Setup s;
        const QString dir = bench::givenOrDemoDir(QStringLiteral("trade-blotter"));
        s.db = bench::openDemo(dir);
        TradeBlotterOptions& o = s.options;
        o.dateEnd = lastDeposit(*s.db);
        o.dateStart = o.dateEnd.addYears(-1).addDays(1);
        o.agent = busiestAgent(*s.db);
        o.SelectedClients = allClientNames(*s.db);
        o.SelectedProductTypes = allProductTypes(*s.db);
        for (TradeSection section : kSections)
            s.rowsInRange
                += TradeRows(*s.db, section, o.dateStart, o.dateEnd, o.agent.Name).count();
        s.printedRows = runQueries(s);
        std::fprintf(stderr,
            "Agent %s, %s .. %s: %lld of the agent's rows in range, %lld printed\n",
            qPrintable(o.agent.Name), qPrintable(o.dateStart.toString(Qt::ISODate)),
            qPrintable(o.dateEnd.toString(Qt::ISODate)), s.rowsInRange, s.printedRows);
        return s;
    }();
    return ready;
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
        [&](ReportCanvas& canvas) { printTransactions(canvas, ctx, s.options); }, rec);
}

void BM_QueriesBare(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(runQueries(s));
    state.counters["rows"] = double(s.printedRows);
    state.counters["rows/s"]
        = benchmark::Counter(double(s.printedRows), benchmark::Counter::kIsIterationInvariantRate);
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
    state.counters["rows"] = double(s.printedRows);
    state.counters["pages"] = pages;
    state.counters["rows/s"]
        = benchmark::Counter(double(s.printedRows), benchmark::Counter::kIsIterationInvariantRate);
}

const PageDocument& recorded()
{
    static const PageDocument doc = recordBlotter();
    return doc;
}

void BM_TradeBlotterPdf(benchmark::State& state)
{
    const PageDocument& doc = recorded();
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("blotter.pdf"));
    for (auto _ : state)
        ReportSystem::write(doc, {ReportTarget::Pdf, pdf}, tradeblotter::Title);
    state.counters["pages"] = doc.pageCount();
    state.counters["rows/s"] = benchmark::Counter(
        double(setup().printedRows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = double(QFileInfo(pdf).size()) / 1e6;
}

// The same strings at the same places, painted straight onto a PDF.
void BM_BarePdfLoop(benchmark::State& state)
{
    const PageDocument& doc = recorded();
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("bare.pdf"));
    std::vector<QFont> fonts;
    for (const FontSpec& spec : doc.fonts())
        fonts.push_back(FontResolver::toQFont(spec));
    for (auto _ : state) {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (int p = 1; p <= doc.pageCount(); ++p) {
            if (p > 1)
                writer.newPage();
            int font = -1;
            for (const PageOp& op : doc.page(p).ops) {
                if (const auto* t = std::get_if<TextOp>(&op)) {
                    if (t->font != font) {
                        font = t->font;
                        painter.setFont(fonts[size_t(font)]);
                    }
                    painter.drawText(QPointF(t->x * 600, t->y * 600), t->text);
                }
            }
        }
    }
    state.counters["pages"] = doc.pageCount();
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
    std::unique_ptr<TradeBlotterWindow> window(TradeBlotterWindow::create());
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

BENCHMARK(BM_QueriesBare)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_TradeBlotterRecord)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_TradeBlotterPdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_BarePdfLoop)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime();
BENCHMARK(BM_TradeBlotterHeadlessToPdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_TradeBlotterWindowToPdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv, [] {
        setup(); // demo set made and mirrored before any timing
        recordBlotter();
    });
}
