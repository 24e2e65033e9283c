// Mirroring a large transaction table into the SQLite cache, against a bare
// pxlib loop over the same file, and re-opening the demo database when no
// file changed. Prints the figures and the mirror / pxlib ratio at the end.
//
// MERIVANE_BENCH_ROWS (default 1000000) sets the table size,
// MERIVANE_BENCH_CLIENTS (default 200) the demo database size.

#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "data/paradox/ParadoxWriter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

extern "C" {
#include <paradox.h>
}

using paradox::FieldType;

namespace {

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

qint64 envNumber(const char* name, qint64 fallback)
{
    bool ok = false;
    const qint64 v = qEnvironmentVariable(name).toLongLong(&ok);
    return ok && v > 0 ? v : fallback;
}

// A VannTx-like table written by our writer; no blob fields, so no .MB.
QString transactionTable()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    const QString dir = workDir().filePath("tx/data");
    QDir().mkpath(dir);
    path = dir + "/VannTx.DB";
    paradox::TableWriter writer(path,
        {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
            {"SequenceNo", FieldType::Short}, {"Number", FieldType::Alpha, 20},
            {"TxDate", FieldType::Date}, {"TxType", FieldType::Alpha, 3},
            {"Units", FieldType::Number}, {"UnitPrice", FieldType::Number},
            {"Amount", FieldType::Money}, {"CUSIP", FieldType::Alpha, 9},
            {"FundCode", FieldType::Alpha, 5}});
    const qint64 rows = envNumber("MERIVANE_BENCH_ROWS", 1000000);
    const QDate start(2015, 1, 1);
    for (qint64 i = 0; i < rows; ++i) {
        const int client = int(i / 50) + 1;
        writer.append({client, int(i % 3 == 0), int(i % 7) + 1,
            QString("VA%1").arg(client * 10 + i % 7, 8, 10, QChar('0')), start.addDays(i % 3650),
            i % 5 ? "100" : "900", 10.0 + double(i % 1000) / 7, 12.5 + double(i % 333) / 3,
            double(i % 100000) / 4.0, QString("9%1").arg(i % 997, 8, 10, QChar('0')),
            QString("F%1").arg(i % 113, 4, 10, QChar('0'))});
    }
    writer.finish();
    return path;
}

void readWithPxlib(const QString& path, benchmark::State& state)
{
    pxdoc_t* doc = PX_new();
    if (PX_open_file(doc, QFile::encodeName(path).constData()) < 0) {
        state.SkipWithError("pxlib cannot open the table");
        PX_delete(doc);
        return;
    }
    const pxhead_t* head = doc->px_head;
    std::vector<char> record(size_t(head->px_recordsize));
    double sum = 0;
    for (int r = 0; r < head->px_numrecords; ++r) {
        if (!PX_get_record(doc, r, record.data()))
            break;
        char* data = record.data();
        for (int f = 0; f < head->px_numfields; ++f) {
            const pxfield_t& field = head->px_fields[f];
            switch (field.px_ftype) {
            case pxfAlpha: {
                char* text = nullptr;
                if (PX_get_data_alpha(doc, data, field.px_flen, &text) > 0 && text) {
                    sum += text[0];
                    doc->free(doc, text);
                }
                break;
            }
            case pxfShort: {
                short v = 0;
                PX_get_data_short(doc, data, field.px_flen, &v);
                sum += v;
                break;
            }
            case pxfLong:
            case pxfDate: {
                long v = 0;
                PX_get_data_long(doc, data, field.px_flen, &v);
                sum += double(v);
                break;
            }
            default: {
                double v = 0;
                PX_get_data_double(doc, data, field.px_flen, &v);
                sum += v;
            }
            }
            data += field.px_flen;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = head->px_numrecords;
    PX_close(doc);
    PX_delete(doc);
}

void BM_PxlibRead(benchmark::State& state)
{
    const QString path = transactionTable();
    for (auto _ : state)
        readWithPxlib(path, state);
}

// Our reader alone, every field of every record: the mirror's reading share.
void BM_ReaderScan(benchmark::State& state)
{
    const QString path = transactionTable();
    for (auto _ : state) {
        auto table = paradox::Table::open(path);
        const int fields = int(table->fields().size());
        double sum = 0;
        while (table->next()) {
            for (int f = 0; f < fields; ++f)
                sum += table->isNull(f) ? 0 : table->value(f).toDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Mirror(benchmark::State& state)
{
    const QString path = transactionTable();
    Directories dirs;
    dirs.DataDir = QFileInfo(path).absolutePath();
    dirs.PrivateDir = workDir().filePath("tx/private");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dirs.PrivateDir).removeRecursively();
        QDir().mkpath(dirs.PrivateDir);
        state.ResumeTiming();
        ClientDatabase db(dirs);
        db.ensureTable("VannTx");
    }
    ClientDatabase db(dirs);
    Query q(db, "SELECT COUNT(*) FROM VannTx");
    q.exec();
    q.next();
    state.counters["rows"] = double(q.integer(0));
}

// The demo database with every table mirrored once; then each iteration is
// what a new run costs when nothing changed: open the cache and check files.
void BM_ReopenUnchanged(benchmark::State& state)
{
    const QString programDir = workDir().filePath("demo");
    demo::makeDemoDatabase(programDir, int(envNumber("MERIVANE_BENCH_CLIENTS", 200)), 1);
    const StartupConfig config = StartupConfig::load(programDir, "bench");
    int tables = 0;
    {
        ClientDatabase db(config.dirs, config.database);
        for (const QString& alias : ClientDatabase::aliasNames()) {
            for (const QString& file : QDir(db.aliasDir(alias)).entryList({"*.db", "*.DB"})) {
                db.ensureTable(QFileInfo(file).completeBaseName(), alias);
                ++tables;
            }
        }
    }
    for (auto _ : state) {
        ClientDatabase db(config.dirs, config.database);
        if (db.refresh() != 0)
            state.SkipWithError("a table was read again");
        Query q(db, "SELECT COUNT(*) FROM LClient");
        q.exec();
        q.next();
        benchmark::DoNotOptimize(q.integer(0));
    }
    state.counters["tables"] = tables;
}

BENCHMARK(BM_PxlibRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReaderScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Mirror)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReopenUnchanged)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratio can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            seconds_[run.benchmark_name()] = run.GetAdjustedRealTime() / 1000.0;
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto find = [&](const std::string& prefix) {
            for (const auto& [name, s] : seconds_) {
                if (name.rfind(prefix, 0) == 0)
                    return s;
            }
            return 0.0;
        };
        const double px = find("BM_PxlibRead"), mirror = find("BM_Mirror");
        const double reopen = find("BM_ReopenUnchanged");
        if (px > 0 && mirror > 0)
            std::printf("\npxlib read: %.3f s   mirror: %.3f s   ratio mirror/pxlib: %.2f "
                        "(target <= 2)\n",
                px, mirror, mirror / px);
        if (reopen > 0)
            std::printf("re-open, no file changed: %.1f ms (target < 50 ms)\n", reopen * 1000);
    }

private:
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
