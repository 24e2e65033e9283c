// Report engine throughput: a synthetic 1,000-page landscape report (12 tab
// columns, a row per line, headings on every page) recorded, then written to
// PDF, next to a bare QPainter loop drawing the same strings at the same places.
#include "output/FontResolver.h"
#include "output/PageCanvas.h"
#include "output/PdfRenderer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPages = 1000;
constexpr int kColumns = 12;

void setBodyTabs(ReportCanvas& canvas)
{
    canvas.clearTabs();
    canvas.setTab(0.5, Justify::Left, 1.6, 5);
    for (int c = 1; c < kColumns; ++c)
        canvas.setTab(-1, c % 3 == 0 ? Justify::Center : Justify::Right, 0.8, 5);
}

void heading(ReportCanvas& canvas)
{
    canvas.setFont("Arial", 12);
    canvas.setBold(true);
    canvas.printCenter(QStringLiteral("Synthetic Trade Blotter"), 5.5);
    // The page number comes from currentPage(), so after a page break heading() has to run only
    // after newPage(); otherwise it would print the old page's number.
    canvas.printRight(QStringLiteral("Page %1").arg(canvas.currentPage()), 10.5);
    canvas.newLine();
    canvas.setFont("Arial", 8);
    canvas.setBold(true);
    QString line;
    for (int c = 0; c < kColumns; ++c)
        line += QStringLiteral("\tColumn %1").arg(c + 1);
    canvas.printLine(line);
    canvas.setBold(false);
}

// Prints numbered rows until the page is down to one line or fewer. It then stops if this is page
// kPages, or starts a new page with fresh headings. Each cell after the name is ((row*37 + c*101)
// mod 100000) followed by c as two digits. For row 1, column 1 that is 37+101 = 138, giving
// "138.01".
void syntheticReport(ReportCanvas& canvas)
{
    canvas.setMarginTop(0.5);
    canvas.setMarginBottom(0.5);
    canvas.setMarginLeft(0.5);
    setBodyTabs(canvas);
    heading(canvas);
    for (int row = 1;; ++row) {
        QString line = QStringLiteral("\tClient %1 Account").arg(row);
        for (int c = 1; c < kColumns; ++c)
            line += QStringLiteral("\t%1.%2")
                        .arg((row * 37 + c * 101) % 100000)
                        .arg(c % 100, 2, 10, QLatin1Char('0'));
        canvas.printLine(line);
        if (canvas.linesLeft() <= 1) {
            // The stop test only runs at a page break, so the report ends with exactly kPages full
            // pages.
            if (canvas.currentPage() == kPages)
                return;
            canvas.newPage();
            heading(canvas);
        }
    }
}

// Builds a new document on every call. BM_Record relies on this so that each iteration pays the
// full recording cost.
PageDocument record()
{
    PageCanvas canvas(PaperSize::Letter, Orientation::Landscape);
    syntheticReport(canvas);
    return canvas.takeDocument();
}

// Recorded once on first use and shared by both PDF benchmarks, so their timings leave out
// recording.
const PageDocument& recorded()
{
    static const PageDocument doc = record();
    return doc;
}

QString pdfPath(const char* name)
{
    return QDir::temp().filePath(QString::fromLatin1(name));
}

void BM_Record(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        PageDocument doc = record();
        pages = doc.pageCount();
        benchmark::DoNotOptimize(doc);
    }
    // The iteration-invariant rate multiplies by the number of iterations and divides by elapsed
    // time, giving pages per second.
    state.counters["pages/s"]
        = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WritePdf(benchmark::State& state)
{
    const PageDocument& doc = recorded();
    const QString path = pdfPath("merivane-bench-report.pdf");
    for (auto _ : state)
        PdfRenderer::write(doc, path);
    state.counters["pages/s"] = benchmark::Counter(
        double(doc.pageCount()), benchmark::Counter::kIsIterationInvariantRate);
    // The file size is read after the loop, from the output of the last write.
    state.counters["KiB"] = double(QFileInfo(path).size()) / 1024.0;
    state.counters["KiB/page"] = double(QFileInfo(path).size()) / 1024.0 / doc.pageCount();
}

// The same strings at the same places, straight onto QPdfWriter.
void BM_BarePdfLoop(benchmark::State& state)
{
    const PageDocument& doc = recorded();
    std::vector<QFont> fonts;
    for (const FontSpec& f : doc.fonts())
        fonts.push_back(FontResolver::toQFont(f));
    const QString path = pdfPath("merivane-bench-bare.pdf");
    const double dpi = PdfRenderer::kResolution;
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(PdfRenderer::kResolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&writer);
        // Starting at -1 makes the first TextOp always set a font. After that, setFont runs only
        // when the font index changes. The index selects from fonts, which follows the order of
        // doc.fonts().
        int current = -1;
        for (int n = 1; n <= doc.pageCount(); ++n) {
            if (n > 1)
                writer.newPage();
            for (const PageOp& op : doc.page(n).ops) {
                // Only TextOps are drawn and every other op is skipped, so this loop does less
                // work than PdfRenderer.
                const TextOp* t = std::get_if<TextOp>(&op);
                if (!t)
                    continue;
                if (t->font != current) {
                    current = t->font;
                    painter.setFont(fonts[size_t(current)]);
                }
                // Op coordinates are multiplied by the same resolution the renderer uses, so the
                // text lands where the renderer places it.
                painter.drawText(QPointF(t->x * dpi, t->y * dpi), t->text);
            }
        }
    }
    state.counters["pages/s"] = benchmark::Counter(
        double(doc.pageCount()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["KiB"] = double(QFileInfo(path).size()) / 1024.0;
}

} // namespace

// Recording runs for at least two seconds of repeats. The PDF writers run a fixed three iterations
// each.
BENCHMARK(BM_Record)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BarePdfLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform so the QApplication needed for fonts and QPdfWriter
    // starts without a display, while keeping any platform already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
