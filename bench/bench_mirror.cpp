// Mirroring a large transaction table into the SQLite cache, against two
// anchors over the same file: our reader's sequential scan (every field
// decoded as the mirror decodes it) and a sequential pxlib loop (the blocks
// read in list order, the fields decoded by pxlib). Then the refresh after a
// day's work (1 % appended, 1 % changed in place) against a full mirror, and
// re-opening the demo database when no file changed. Times are CPU seconds
// of the process; the ratios are printed at the end.
//
// MERIVANE_BENCH_ROWS (default 1000000) sets the table size,
// MERIVANE_BENCH_CLIENTS (default 200) the demo database size.
//
// MERIVANE_BENCH_DEMO names a demo set (merivane-dbtool make-demo) for the
// day after: its balance history and stock deposits get a day's work (1 %
// appended with the day's date, 1 % changed in place; the set is changed for
// good), then the next Year to Date run (merivane-report, a process of its
// own, client MERIVANE_BENCH_CLIENT, default 1234) is timed from its start,
// beside a full mirror of the two tables. Before that, the first run on an
// empty cache (the user's cache of the set is emptied) and a warm one.
// With the same set, every table of its data directory is also mirrored into
// an empty cache of its own, beside our reader scanning the same files.

#include "core/StartupConfig.h"
#include "data/CacheWarmer.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "data/paradox/ParadoxWriter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <QProcess>

#include <cstdio>
#include <map>
#include <sys/resource.h>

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

// pxlib's PX_get_record(doc, r) walks the block list from the start for every
// record; this loop reads the blocks in list order itself and lets pxlib
// decode the fields, which is what a sequential pxlib reader costs.
void readWithPxlib(const QString& path, benchmark::State& state)
{
    pxdoc_t* doc = PX_new();
    if (PX_open_file(doc, QFile::encodeName(path).constData()) < 0) {
        state.SkipWithError("pxlib cannot open the table");
        PX_delete(doc);
        return;
    }
    const pxhead_t* head = doc->px_head;
    const int blockSize = head->px_maxtablesize * 1024;
    const int recordSize = head->px_recordsize;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot open the table");
        return;
    }
    std::vector<char> block(static_cast<size_t>(blockSize));
    double sum = 0;
    qint64 rows = 0;
    for (int number = int(head->px_firstblock); number > 0;) {
        const qint64 offset = head->px_headersize + qint64(number - 1) * blockSize;
        const qint64 got = file.seek(offset) ? file.read(block.data(), blockSize) : -1;
        if (got < 6)
            break;
        const auto* p = reinterpret_cast<const uchar*>(block.data());
        number = p[0] | p[1] << 8;
        const int last = qint16(quint16(p[4] | p[5] << 8));
        const int records = last < 0 ? 0 : last / recordSize + 1;
        for (int r = 0; r < records; ++r, ++rows) {
            char* data = block.data() + 6 + r * recordSize;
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
    }
    benchmark::DoNotOptimize(sum);
    state.counters["rows"] = double(rows);
    PX_close(doc);
    PX_delete(doc);
}

void BM_PxlibRead(benchmark::State& state)
{
    const QString path = transactionTable();
    for (auto _ : state)
        readWithPxlib(path, state);
}

// Our reader alone, every field of every record decoded to the values the
// mirror stores (text, integers, numbers, dates): the mirror's reading share.
double scanTable(const QString& path)
{
    auto table = paradox::Table::open(path);
    const auto& fields = table->fields();
    double sum = 0;
    while (table->next()) {
        for (int f = 0; f < int(fields.size()); ++f) {
            if (table->isNull(f))
                continue;
            switch (fields[size_t(f)].type) {
            case FieldType::Alpha:
            case FieldType::Memo:
            case FieldType::FormattedMemo:
                sum += double(table->text(f).size());
                break;
            case FieldType::Short:
            case FieldType::Long:
            case FieldType::AutoInc:
            case FieldType::Logical:
                sum += double(table->integer(f));
                break;
            case FieldType::Date:
                sum += double(table->date(f).day());
                break;
            case FieldType::Time:
                sum += double(table->time(f).msecsSinceStartOfDay());
                break;
            case FieldType::Timestamp:
                sum += double(table->timestamp(f).date().day());
                break;
            case FieldType::Blob:
            case FieldType::Graphic:
            case FieldType::Ole:
            case FieldType::Bytes:
                sum += double(table->bytes(f).size());
                break;
            default:
                sum += table->number(f);
            }
        }
    }
    return sum;
}

void BM_ReaderScan(benchmark::State& state)
{
    const QString path = transactionTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(scanTable(path));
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

// A day's work on the table: 1 % of rows appended and 1 % changed in place
// (values rewritten where they are; the day's edits touch recent rows, here
// one run of rows near the end), then the refresh that brings a warm cache
// up to date. The appended rows are the day's transactions, so they carry
// the day's date.
void BM_RefreshAfterADay(benchmark::State& state)
{
    const QString original = transactionTable();
    const QString dir = workDir().filePath("day/data");
    QDir().mkpath(dir);
    const QString path = dir + "/VannTx.DB";
    Directories dirs;
    dirs.DataDir = dir;
    dirs.PrivateDir = workDir().filePath("day/private");
    qint64 written = 0, updated = 0;
    int changedBlocks = 0, blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        QFile::copy(original, path);
        QDir(dirs.PrivateDir).removeRecursively();
        QDir().mkpath(dirs.PrivateDir);
        {
            ClientDatabase db(dirs);
            db.ensureTable("VannTx");
        }
        // Append 1 % and change 1 % in place: the rows are copies of earlier
        // ones with another amount, so the file keeps its layout.
        auto source = paradox::Table::open(original);
        const qint64 rows = source->info().recordCount;
        std::vector<paradox::FieldInfo> fields = source->fields();
        {
            paradox::TableWriter writer(path, fields);
            const qint64 editFrom = rows * 9 / 10, editTo = editFrom + rows / 100;
            qint64 r = 0;
            while (source->next()) {
                QVariantList values;
                for (int f = 0; f < int(fields.size()); ++f)
                    values << source->value(f);
                if (r >= editFrom && r < editTo)
                    values[8] = values[8].toDouble() + 1.0; // Amount changed in place
                writer.append(values);
                ++r;
            }
            source->rewind();
            const QDate today(2025, 1, 2); // the day after the last one in the table
            for (qint64 i = 0; i < rows / 100 && source->next(); ++i) {
                QVariantList values;
                for (int f = 0; f < int(fields.size()); ++f)
                    values << source->value(f);
                values[4] = today; // TxDate
                writer.append(values);
            }
            writer.finish();
        }
        ClientDatabase db(dirs);
        state.ResumeTiming();
        db.refresh();
        db.ensureTable("VannTx");
        state.PauseTiming();
        written = db.lastMirrorStats().rowsWritten;
        updated = db.lastMirrorStats().rowsUpdated;
        changedBlocks = db.lastMirrorStats().blocksChanged;
        blocks = db.lastMirrorStats().blocks;
        if (!db.lastMirrorStats().incremental)
            state.SkipWithError("the refresh read the whole table");
        state.ResumeTiming();
    }
    state.counters["rows_written"] = double(written);
    state.counters["rows_updated"] = double(updated);
    state.counters["blocks_changed"] = changedBlocks;
    state.counters["blocks"] = blocks;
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

double cpuSeconds(int who)
{
    rusage u {};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A day's work on one table of the demo set: the rows from 90 % on, 1 % of
// them, get a new value in place; 1 % are appended, copies of the first rows
// dated the day after the set's last date. Written as the owning program
// would leave it: a new version of the file.
void dayOfWork(const QString& path, const QString& changedField,
    const std::function<void(QVariantList&)>& dateToday)
{
    auto source = paradox::Table::open(path);
    const qint64 rows = source->info().recordCount;
    const std::vector<paradox::FieldInfo> fields = source->fields();
    const int changed = source->fieldIndex(changedField);
    const QString next = path + ".new";
    {
        paradox::WriterOptions options;
        options.blockSize = source->info().blockSize;
        options.codePage = source->info().codePage;
        options.keyFieldCount = source->info().keyFieldCount;
        paradox::TableWriter writer(next, fields, options);
        const qint64 editFrom = rows * 9 / 10, editTo = editFrom + rows / 100;
        qint64 r = 0;
        while (source->next()) {
            QVariantList values;
            for (int f = 0; f < int(fields.size()); ++f)
                values << source->value(f);
            if (r >= editFrom && r < editTo)
                values[changed] = values[changed].toDouble() + 1.0;
            writer.append(values);
            ++r;
        }
        source->rewind();
        for (qint64 i = 0; i < rows / 100 && source->next(); ++i) {
            QVariantList values;
            for (int f = 0; f < int(fields.size()); ++f)
                values << source->value(f);
            dateToday(values);
            writer.append(values);
        }
        writer.finish();
    }
    source.reset();
    QFile::remove(path);
    QFile::rename(next, path);
}

void BM_DemoYtdAfterADay(benchmark::State& state)
{
    const QString programDir = qEnvironmentVariable("MERIVANE_BENCH_DEMO");
    if (programDir.isEmpty()) {
        state.SkipWithError("MERIVANE_BENCH_DEMO names no demo set");
        return;
    }
    const QString client = qEnvironmentVariable("MERIVANE_BENCH_CLIENT", "1234");
    const QString report = QCoreApplication::applicationDirPath() + "/../merivane-report";
    const StartupConfig config = StartupConfig::load(programDir);
    const QDate today = QDate::currentDate();
    const auto ytd = [&] {
        QProcess p;
        p.start(report,
            {"ytd", "--program-dir", programDir, "--client", client, "--pdf",
                workDir().filePath("ytd.pdf")});
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            state.SkipWithError(p.readAllStandardError().constData());
    };
    const auto timed = [&](double* cpu, double* wallSeconds) {
        const double before = cpuSeconds(RUSAGE_CHILDREN);
        QElapsedTimer wall;
        wall.start();
        ytd();
        *wallSeconds = double(wall.nsecsElapsed()) / 1e9;
        *cpu = cpuSeconds(RUSAGE_CHILDREN) - before;
    };
    double fullCpu = 0, coldCpu = 0, coldWall = 0, warmCpu = 0, warmWall = 0, nextCpu = 0,
           nextWall = 0;
    for (auto _ : state) {
        // The first run on an empty cache reads the client's rows straight
        // from the large tables; the second copies them into the cache.
        QDir(config.dirs.PrivateDir + "/merivane-cache").removeRecursively();
        timed(&coldCpu, &coldWall);
        ytd(); // everything the report reads is in the cache
        timed(&warmCpu, &warmWall);
        for (const QString& table : {QString("PrBalHst"), QString("SDeposit")}) {
            const QString path
                = ClientDatabase(config.dirs, config.database).tableFile("DbMain", table);
            const auto t = paradox::Table::open(path);
            if (table == "PrBalHst") {
                const int y = t->fieldIndex(u"YearNo"), m = t->fieldIndex(u"MonthNo"),
                          d = t->fieldIndex(u"DayNo");
                dayOfWork(path, "Balance", [&](QVariantList& v) {
                    v[y] = today.year();
                    v[m] = today.month();
                    v[d] = today.day();
                });
            } else {
                const int date = t->fieldIndex(u"DepositDate");
                dayOfWork(path, "Shares", [&](QVariantList& v) { v[date] = today; });
            }
        }
        // The next run, from its start: it brings the two tables up to date.
        timed(&nextCpu, &nextWall);
        // A full mirror of the two tables, into a cache of its own.
        Directories dirs = config.dirs;
        dirs.PrivateDir = workDir().filePath("demo-full");
        QDir(dirs.PrivateDir).removeRecursively();
        QDir().mkpath(dirs.PrivateDir);
        ClientDatabase db(dirs, config.database);
        const double t0 = cpuSeconds(RUSAGE_SELF);
        for (const char* table : {"PrBalHst", "SDeposit"})
            db.ensureTable(table);
        fullCpu = cpuSeconds(RUSAGE_SELF) - t0;
    }
    state.counters["cold_ytd_cpu_s"] = coldCpu;
    state.counters["warm_ytd_cpu_s"] = warmCpu;
    state.counters["next_ytd_cpu_s"] = nextCpu;
    state.counters["next_ytd_wall_s"] = nextWall;
    state.counters["full_mirror_cpu_s"] = fullCpu;
    std::printf("\nDemo set: Year to Date on an empty cache %.2f CPU s (%.2f s wall), warm %.2f "
                "CPU s (%.2f s wall);\nthe next one after the day's update %.2f CPU s (%.2f s "
                "wall) from process start;\n"
                "full mirror of PrBalHst + SDeposit %.2f CPU s; refresh (next - warm) / full "
                "mirror %.1f %%\n",
        coldCpu, coldWall, warmCpu, warmWall, nextCpu, nextWall, fullCpu,
        fullCpu > 0 ? 100.0 * (nextCpu - warmCpu) / fullCpu : 0.0);
}

// Every table of the demo set's data directory mirrored into an empty cache,
// against our reader scanning the same files.
void BM_DemoFullMirror(benchmark::State& state)
{
    const QString programDir = qEnvironmentVariable("MERIVANE_BENCH_DEMO");
    if (programDir.isEmpty()) {
        state.SkipWithError("MERIVANE_BENCH_DEMO names no demo set");
        return;
    }
    const StartupConfig config = StartupConfig::load(programDir);
    QStringList tables;
    for (const QString& qualified : CacheWarmer::tablesToWarm(config.dirs)) {
        if (qualified.startsWith("DbMain."))
            tables << qualified.mid(7);
    }
    double scanCpu = 0, mirrorCpu = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        Directories dirs = config.dirs;
        dirs.PrivateDir = workDir().filePath("demo-all");
        QDir(dirs.PrivateDir).removeRecursively();
        QDir().mkpath(dirs.PrivateDir);
        ClientDatabase db(dirs, config.database);
        double t0 = cpuSeconds(RUSAGE_SELF);
        double sum = 0;
        for (const QString& table : tables)
            sum += scanTable(db.tableFile("DbMain", table));
        benchmark::DoNotOptimize(sum);
        scanCpu = cpuSeconds(RUSAGE_SELF) - t0;
        t0 = cpuSeconds(RUSAGE_SELF);
        for (const QString& table : tables)
            db.ensureTable(table);
        mirrorCpu = cpuSeconds(RUSAGE_SELF) - t0;
        rows = 0;
        for (const QString& table : tables)
            rows += paradox::Table::open(db.tableFile("DbMain", table))->info().recordCount;
    }
    state.counters["rows"] = double(rows);
    std::printf("\nDemo set, %lld tables, %lld rows: reader scan %.2f CPU s, full mirror %.2f "
                "CPU s, mirror / reader scan %.2f\n",
        qlonglong(tables.size()), qlonglong(rows), scanCpu, mirrorCpu,
        scanCpu > 0 ? mirrorCpu / scanCpu : 0.0);
}

BENCHMARK(BM_PxlibRead)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_ReaderScan)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_Mirror)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(BM_RefreshAfterADay)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_ReopenUnchanged)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DemoYtdAfterADay)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DemoFullMirror)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keeps each benchmark's time per iteration so the ratio can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            seconds_[run.benchmark_name()] = run.GetAdjustedCPUTime() / 1000.0;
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
        const double reader = find("BM_ReaderScan"), refresh = find("BM_RefreshAfterADay");
        const double reopen = find("BM_ReopenUnchanged");
        std::printf("\nCPU seconds: reader scan %.3f   pxlib sequential %.3f   mirror %.3f\n",
            reader, px, mirror);
        if (reader > 0 && mirror > 0)
            std::printf("mirror / reader scan: %.2f (target <= 1.5)\n", mirror / reader);
        if (px > 0 && mirror > 0)
            std::printf("mirror / pxlib sequential: %.2f\n", mirror / px);
        if (refresh > 0 && mirror > 0)
            std::printf("refresh after a day / full mirror: %.1f %% (target <= 5 %%)\n",
                100.0 * refresh / mirror);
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
