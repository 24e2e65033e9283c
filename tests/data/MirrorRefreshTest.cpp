#include "ClientDatabaseFixture.h"

#include "data/DatabaseError.h"
#include "data/Query.h"

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A transaction table of small blocks, so a few hundred rows fill many.
std::vector<paradox::FieldInfo> txFields(bool withNote = false)
{
    std::vector<paradox::FieldInfo> fields
        = {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
            {"SequenceNo", FieldType::Short}, {"DepositDate", FieldType::Date},
            {"Shares", FieldType::Number}, {"Memo", FieldType::Alpha, 12}};
    if (withNote)
        fields.push_back({"Note", FieldType::Alpha, 8});
    return fields;
}

QVariantList txRow(int i, double shares = -1)
{
    return {1000 + i / 4, i % 4 ? 0 : 1, i % 3 + 1, QDate(2020, 1, 1).addDays(i % 900),
        shares >= 0 ? shares : 10.0 + i * 0.25, QString("r%1").arg(i)};
}

// The bytes of a table written by our writer, edited the way the program that
// owns the tables edits them: records removed inside a block, blocks split.
class TableBytes {
public:
    explicit TableBytes(const QString& path)
        : path_(path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        bytes_ = f.readAll();
    }
    void save(int changeCount)
    {
        bytes_[0x2D] = char(changeCount);
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write(bytes_), bytes_.size());
        f.resize(bytes_.size());
    }
    int u16(int at) const { return uchar(bytes_[at]) | uchar(bytes_[at + 1]) << 8; }
    void put16(int at, int v)
    {
        bytes_[at] = char(v & 0xff);
        bytes_[at + 1] = char((v >> 8) & 0xff);
    }
    int headerSize() const { return u16(2); }
    int blockSize() const { return uchar(bytes_[5]) * 1024; }
    int recordSize() const { return u16(0); }
    int blockAt(int block) const { return headerSize() + (block - 1) * blockSize(); }
    int records(int block) const { return qint16(u16(blockAt(block) + 4)) / recordSize() + 1; }
    void setRecords(int block, int n) { put16(blockAt(block) + 4, (n - 1) * recordSize()); }
    void setRecordCount(int delta)
    {
        quint32 n = quint32(uchar(bytes_[6])) | quint32(uchar(bytes_[7])) << 8
            | quint32(uchar(bytes_[8])) << 16 | quint32(uchar(bytes_[9])) << 24;
        n += quint32(delta);
        for (int i = 0; i < 4; ++i)
            bytes_[6 + i] = char((n >> (8 * i)) & 0xff);
    }

    void removeRecord(int block, int index)
    {
        const int at = blockAt(block) + 6 + index * recordSize();
        const int n = records(block);
        const int tail = (n - index - 1) * recordSize();
        std::memmove(bytes_.data() + at, bytes_.data() + at + recordSize(), size_t(tail));
        std::memset(bytes_.data() + at + tail, 0, size_t(recordSize()));
        setRecords(block, n - 1);
        setRecordCount(-1);
    }

    // Moves the second half of a block's records into a new block at the end
    // of the file, linked right after it.
    void splitBlock(int block)
    {
        const int blocks = u16(0x0C);
        const int fresh = blocks + 1;
        bytes_.resize(blockAt(fresh) + blockSize());
        std::memset(bytes_.data() + blockAt(fresh), 0, size_t(blockSize()));
        const int n = records(block);
        const int keep = n / 2;
        std::memcpy(bytes_.data() + blockAt(fresh) + 6,
            bytes_.constData() + blockAt(block) + 6 + keep * recordSize(),
            size_t((n - keep) * recordSize()));
        std::memset(bytes_.data() + blockAt(block) + 6 + keep * recordSize(), 0,
            size_t((n - keep) * recordSize()));
        const int next = u16(blockAt(block));
        put16(blockAt(fresh), next);
        put16(blockAt(fresh) + 2, block);
        if (next)
            put16(blockAt(next) + 2, fresh);
        else
            put16(0x10, fresh);
        put16(blockAt(block), fresh);
        setRecords(block, keep);
        setRecords(fresh, n - keep);
        for (int at : {0x0A, 0x0C, 0x3A})
            put16(at, fresh);
    }

private:
    QString path_;
    QByteArray bytes_;
};

// Every row of a mirrored table in row order, every cell with its type.
QStringList cells(ClientDatabase& db, const QString& table)
{
    QStringList out;
    sqlite3_stmt* stmt = db.prepare("SELECT * FROM " + table + " ORDER BY rowid");
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL:
                row << "null";
                break;
            case SQLITE_INTEGER:
                row << "i" + QString::number(sqlite3_column_int64(stmt, c));
                break;
            case SQLITE_FLOAT:
                row << "f" + QString::number(sqlite3_column_double(stmt, c), 'g', 17);
                break;
            default:
                row << "t"
                        + QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            }
        }
        out << row.join('|');
    }
    sqlite3_finalize(stmt);
    return out;
}

paradox::WriterOptions small(int keyFields = 0, int changeCount = 0)
{
    paradox::WriterOptions o;
    o.blockSize = 1024;
    o.keyFieldCount = keyFields;
    o.changeCount = changeCount;
    return o;
}

class MirrorRefreshTest : public ClientDatabaseFixture {
protected:
    QString deposits() const { return dirs.DataDir + "/SDeposit.DB"; }

    void writeDeposits(
        int rows, const paradox::WriterOptions& options = small(),
        const std::function<QVariantList(int)>& row = [](int i) { return txRow(i); },
        bool withNote = false)
    {
        QList<QVariantList> all;
        for (int i = 0; i < rows; ++i)
            all << row(i);
        demo::writeTable(deposits(), txFields(withNote), all, options);
    }

    // The same table mirrored whole by a run with a cache of its own.
    QStringList fullMirror()
    {
        Directories other = dirs;
        other.PrivateDir = root.filePath("other-private");
        QDir(other.PrivateDir).removeRecursively();
        QDir().mkpath(other.PrivateDir);
        ClientDatabase fresh(other);
        const QStringList rows = cells(fresh, "SDeposit");
        EXPECT_FALSE(fresh.lastMirrorStats().incremental);
        return rows;
    }
};

TEST_F(MirrorRefreshTest, ARefreshReadsOnlyChangedBlocksAndEqualsAFullMirror)
{
    const int rows = 400; // about 40 rows to a 1 KiB block
    writeDeposits(rows);
    auto db = open();
    ASSERT_EQ(cells(*db, "SDeposit").size(), rows);
    const int blocks = db->lastMirrorStats().blocks;
    ASSERT_GE(blocks, 10);
    // The date index a blotter has built is patched with the table.
    db->ensureIndex("SDeposit", {"DepositDate"});
    const auto dateIndex = [&] {
        Query q(*db,
            "SELECT name FROM DbMain.sqlite_master WHERE type = 'index' AND name LIKE 'ixq_%' "
            "AND tbl_name = 'SDeposit'");
        q.exec();
        return q.next() ? q.text(0) : QString();
    };
    const QString index = dateIndex();
    ASSERT_FALSE(index.isEmpty());

    // 31 records fill a block: 400 rows are 12 full blocks and 28 rows.
    // A changed block is patched row by row: rows written (new), updated in
    // place, deleted.
    const struct {
        const char* change;
        std::function<void()> apply;
        int maxBlocksChanged;
        qint64 rowsAfter;
        qint64 written, updated, deleted;
    } cases[] = {
        {"append", [&] { writeDeposits(rows + 30, small(0, 1)); }, 2, rows + 30, 30, 0, 0},
        {"edit in place",
            [&] {
                writeDeposits(
                    rows + 30, small(0, 2), [](int i) { return txRow(i, i == 200 ? 77.5 : -1); });
            },
            1, rows + 30, 0, 1, 0},
        {"edit an indexed date in place",
            [&] {
                writeDeposits(rows + 30, small(0, 3), [](int i) {
                    QVariantList r = txRow(i, i == 200 ? 77.5 : -1);
                    if (i == 100)
                        r[3] = QDate(2031, 1, 1);
                    return r;
                });
            },
            1, rows + 30, 0, 1, 0},
        {"delete inside a block",
            [&] {
                TableBytes t(deposits());
                t.removeRecord(3, 5); // the 25 behind it move up a place
                t.save(4);
            },
            1, rows + 29, 0, 25, 1},
        {"split a block",
            [&] {
                TableBytes t(deposits());
                t.splitBlock(2); // 15 stay, 16 move to a new block
                t.save(5);
            },
            2, rows + 29, 16, 0, 16},
    };
    for (const auto& c : cases) {
        c.apply();
        EXPECT_EQ(db->refresh(), 1) << c.change;
        const MirrorStats& stats = db->lastMirrorStats();
        EXPECT_TRUE(stats.incremental) << c.change;
        EXPECT_GE(stats.blocksChanged, 1) << c.change;
        EXPECT_LE(stats.blocksChanged, c.maxBlocksChanged) << c.change;
        EXPECT_EQ(stats.rowsWritten, c.written) << c.change;
        EXPECT_EQ(stats.rowsUpdated, c.updated) << c.change;
        EXPECT_EQ(stats.rowsDeleted, c.deleted) << c.change;
        const QStringList refreshed = cells(*db, "SDeposit");
        EXPECT_EQ(refreshed.size(), c.rowsAfter) << c.change;
        EXPECT_EQ(refreshed, fullMirror()) << c.change;
        // The indexes agree with the rows they index.
        Query check(*db, "PRAGMA DbMain.integrity_check");
        check.exec();
        ASSERT_TRUE(check.next());
        EXPECT_EQ(check.text(0), "ok") << c.change;
        EXPECT_EQ(dateIndex(), index) << c.change;
    }
    // The edited date is found through its index.
    Query byDate(*db, "SELECT Memo FROM SDeposit WHERE DepositDate = '2031-01-01'");
    byDate.exec();
    Query plan(
        *db, "EXPLAIN QUERY PLAN SELECT Memo FROM SDeposit WHERE DepositDate = '2031-01-01'");
    plan.exec();
    ASSERT_TRUE(plan.next());
    EXPECT_TRUE(plan.text(3).contains(index)) << plan.text(3).toStdString();
    ASSERT_TRUE(byDate.next());
    EXPECT_EQ(byDate.text(0), "r100");
    EXPECT_FALSE(byDate.next());
}

TEST_F(MirrorRefreshTest, AKeyedTableStaysInKeyOrderThroughBlockSplits)
{
    writeDeposits(300, small(3));
    auto db = open();
    const QStringList before = cells(*db, "SDeposit");
    for (int round = 0; round < 3; ++round) {
        TableBytes t(deposits());
        t.splitBlock(1); // the same gap again and again
        t.save(10 + round);
        ASSERT_EQ(db->refresh(), 1);
        EXPECT_TRUE(db->lastMirrorStats().incremental);
        const QStringList refreshed = cells(*db, "SDeposit");
        EXPECT_EQ(refreshed, before) << "a split moves no row";
        EXPECT_EQ(refreshed, fullMirror());
    }
}

TEST_F(MirrorRefreshTest, ANewLayoutIsReadWhole)
{
    writeDeposits(200);
    auto db = open();
    cells(*db, "SDeposit");
    writeDeposits(
        200, small(0, 1), [](int i) { return txRow(i) << QString("n%1").arg(i % 7); }, true);
    ASSERT_EQ(db->refresh(), 1);
    EXPECT_FALSE(db->lastMirrorStats().incremental);
    const QStringList refreshed = cells(*db, "SDeposit");
    ASSERT_EQ(refreshed.size(), 200);
    EXPECT_TRUE(refreshed.first().endsWith("|tn0")) << refreshed.first().toStdString();
    EXPECT_EQ(refreshed, fullMirror());
}

// The refresh is one transaction: a run killed in its middle leaves the
// copy as it was, and the next run brings it up to date.
TEST_F(MirrorRefreshTest, ARunKilledDuringARefreshLeavesTheOldCopyUsable)
{
    writeDeposits(400);
    auto db = open();
    const QStringList old = cells(*db, "SDeposit");
    writeDeposits(430, small(0, 1), [](int i) { return txRow(i, i == 380 ? 1.5 : -1); });

    const pid_t child = fork();
    if (child == 0) {
        ClientDatabase other(dirs);
        other.setProgressHandler([](const QString&, qint64, qint64) { ::raise(SIGKILL); });
        try {
            cells(other, "SDeposit");
        } catch (...) {
        }
        ::_exit(0); // not reached when the refresh wrote anything
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    EXPECT_EQ(cells(*db, "SDeposit"), old); // this run's copy, as it was
    Query check(*db, "PRAGMA DbMain.integrity_check");
    check.exec();
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.text(0), "ok");
    EXPECT_EQ(db->refresh(), 1);
    EXPECT_TRUE(db->lastMirrorStats().incremental);
    EXPECT_EQ(cells(*db, "SDeposit"), fullMirror());
}

} // namespace

// A table read whole that stops halfway, because its file ends early or
// because the run gives up, leaves no part of it in the cache.
TEST_F(MirrorRefreshTest, AReadStoppedHalfwayLeavesNoCopy)
{
    const int rows = 10000; // past the first few statements and progress reports
    writeDeposits(rows);
    const QString path = deposits();
    const qint64 size = QFileInfo(path).size();
    {
        // The file ends before its last block.
        ASSERT_TRUE(QFile::resize(path, size - 600));
        auto db = open();
        try {
            cells(*db, "SDeposit");
            ADD_FAILURE() << "a table cut short was read";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains("SDeposit.DB")) << e.message().toStdString();
        }
        EXPECT_FALSE(db->isMirrored("SDeposit", "DbMain"));
    }
    writeDeposits(rows);
    {
        // The storing side gives up, as a stopped warmer does.
        auto db = open();
        db->setProgressHandler([](const QString&, qint64 done, qint64) {
            if (done > 0)
                throw DatabaseError(QStringLiteral("stopped"));
        });
        EXPECT_THROW(cells(*db, "SDeposit"), DatabaseError);
        EXPECT_FALSE(db->isMirrored("SDeposit", "DbMain"));
    }
    auto db = open();
    const QStringList all = cells(*db, "SDeposit");
    ASSERT_EQ(all.size(), rows);
    EXPECT_EQ(all, fullMirror());
}
