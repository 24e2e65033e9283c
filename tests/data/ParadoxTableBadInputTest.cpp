// Damaged tables: every problem must end in a paradox::Error that names the
// file, never in a crash, an out-of-bounds read or a silently short table.

#include "data/paradox/ParadoxTable.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace paradox;

namespace {

// Returns an empty array when the file cannot be opened; the test asserts on this for the .DB,
// while an empty .MB only means no blob file is written.
QByteArray readSample(const QString& relative)
{
    QFile file(QDir(samplesDir()).filePath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Little-endian, low byte first: 0x1234 is stored as 0x34 then 0x12.
void put16(QByteArray& data, int at, quint16 value)
{
    data[at] = char(value & 0xFF);
    data[at + 1] = char(value >> 8);
}

// The low half goes at at and the high half at at+2, giving a four-byte little-endian value.
void put32(QByteArray& data, int at, quint32 value)
{
    put16(data, at, quint16(value & 0xFFFF));
    put16(data, at + 2, quint16(value >> 16));
}

// Little-endian read: the bytes 01 02 03 04 give 0x04030201.
quint32 get32(const QByteArray& data, int at)
{
    return quint32(uchar(data[at])) | quint32(uchar(data[at + 1])) << 8
        | quint32(uchar(data[at + 2])) << 16 | quint32(uchar(data[at + 3])) << 24;
}

// Opens, scans and reads every field; returns the error, or a null Error
// file when the table read cleanly.
Error readAll(const std::function<std::unique_ptr<Table>()>& open)
{
    // Every field of every record is read both as a value and as raw bytes, so damage that only
    // shows while a field is decoded still surfaces. Only paradox::Error is caught; any other
    // exception escapes and fails the test.
    try {
        auto table = open();
        while (table->next())
            for (int f = 0; f < int(table->fields().size()); ++f) {
                table->value(f);
                table->bytes(f);
            }
        // An Error with an empty file and an empty problem stands for a clean read, and callers
        // test e.file().isEmpty().
        return Error(QString(), QString());
    } catch (const Error& e) {
        return e;
    }
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // False if the file cannot be opened or the write comes up short.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// ORDERS.DB: Paradox 7, header 2048 bytes, 8 blocks of 2048 bytes, 71-byte records.
constexpr int kOrdersHeader = 2048;
constexpr int kOrdersBlock = 2048;
// memo.db: one Id field, then a 250-byte memo field whose last 10 bytes
// point into memo.mb.
constexpr int kMemoPointer = 2048 + 6 + 4 + 240;

// One way of damaging a sample. change edits the .DB bytes, and for memo tables the .MB bytes, in
// place before both are written out.
struct Damage {
    const char* name;
    const char* table; // sample to copy
    std::function<void(QByteArray& db, QByteArray& mb)> change;
    // Matched as a substring, so the empty problem of the huge blob length case matches any
    // message and that case checks only which file is named.
    const char* problem; // part of the expected Error::problem()
    bool blobError = false; // the error names the .MB file
};

// The offsets follow the layout that TableBytes uses. Bytes 0, 2 and 5 hold the record size, the
// header size and the block size code, and bytes 6 to 9 hold the record count. Block n starts at
// kOrdersHeader + (n-1) * kOrdersBlock. So kOrdersHeader + 2 * kOrdersBlock is block 3's
// next-block word, pointed back at block 1, and kOrdersHeader + 4 is block 1's record-count word.
const Damage kDamages[] = {
    {"empty file", "db/ORDERS.DB", [](QByteArray& db, QByteArray&) { db.clear(); }, "too short"},
    {"cut inside the header", "db/ORDERS.DB", [](QByteArray& db, QByteArray&) { db.truncate(600); },
        "bad header size"},
    {"cut inside the data", "db/ORDERS.DB",
        [](QByteArray& db, QByteArray&) { db.truncate(kOrdersHeader + 3 * kOrdersBlock + 100); },
        "truncated"},
    {"header size beyond the file", "db/ORDERS.DB",
        [](QByteArray& db, QByteArray&) { put16(db, 2, 0xFFFF); }, "bad header size"},
    {"index file, not a table", "db/ORDERS.DB", [](QByteArray& db, QByteArray&) { db[4] = 1; },
        "not a Paradox table"},
    {"block size code 0", "db/ORDERS.DB", [](QByteArray& db, QByteArray&) { db[5] = 0; },
        "bad block size"},
    {"record size 0", "db/ORDERS.DB", [](QByteArray& db, QByteArray&) { put16(db, 0, 0); },
        "bad record size"},
    {"record size not the fields' sum", "db/ORDERS.DB",
        [](QByteArray& db, QByteArray&) { put16(db, 0, 72); }, "does not match its fields"},
    {"unknown version", "db/ORDERS.DB", [](QByteArray& db, QByteArray&) { db[0x39] = 0x30; },
        "unknown file format version"},
    {"no fields", "db/ORDERS.DB", [](QByteArray& db, QByteArray&) { put16(db, 0x21, 0); },
        "no fields"},
    {"unknown field type", "db/ORDERS.DB", [](QByteArray& db, QByteArray&) { db[0x78] = 0x07; },
        "type this reader does not know"},
    {"impossible field size", "db/ORDERS.DB", [](QByteArray& db, QByteArray&) { db[0x79] = 3; },
        "impossible size"},
    {"field count past the header", "db/ORDERS.DB",
        [](QByteArray& db, QByteArray&) { put16(db, 0x21, 2000); }, "header"},
    {"unknown code page", "db/ORDERS.DB",
        [](QByteArray& db, QByteArray&) { put16(db, 0x6A, 4242); }, "unsupported code page 4242"},
    {"first block outside the file", "db/ORDERS.DB",
        [](QByteArray& db, QByteArray&) { put16(db, 0x0E, 300); }, "lies outside the file"},
    {"block list loops", "db/ORDERS.DB",
        [](QByteArray& db, QByteArray&) { put16(db, kOrdersHeader + 2 * kOrdersBlock, 1); },
        "loops back to block 1"},
    {"impossible record count in a block", "db/ORDERS.DB",
        [](QByteArray& db, QByteArray&) { put16(db, kOrdersHeader + 4, 0x7FF0); },
        "impossible record count"},
    {"header counts more records", "db/ORDERS.DB",
        [](QByteArray& db, QByteArray&) { put32(db, 6, 225); }, "header states 225 records"},
    {"header counts no records", "db/ORDERS.DB",
        [](QByteArray& db, QByteArray&) { put32(db, 6, 0); }, "header states 0 records"},
    {"blob pointer outside the .MB", "fields/memo.db",
        [](QByteArray& db, QByteArray&) { put32(db, kMemoPointer, 0x7FFFFFFF); },
        "outside the file", true},
    {"blob pointer to the .MB header", "fields/memo.db",
        [](QByteArray& db, QByteArray&) { put32(db, kMemoPointer, 0x000000FF); },
        "bad blob pointer", true},
    {"blob block of the wrong type", "fields/memo.db",
        [](QByteArray& db, QByteArray& mb) { mb[int(get32(db, kMemoPointer) & 0xFFFFFF00)] = 4; },
        "blob", true},
    {"blob length differs from the record", "fields/memo.db",
        [](QByteArray& db, QByteArray&) {
            // The four bytes after the blob pointer hold the length; adding one makes the record
            // and the .MB disagree by one byte.
            put32(db, kMemoPointer + 4, get32(db, kMemoPointer + 4) + 1);
        },
        "does not match its record", true},
    {"huge blob length", "fields/memo.db",
        [](QByteArray& db, QByteArray&) { put32(db, kMemoPointer + 4, 0xFFFFFFF0); }, "", true},
    {"cut .MB", "fields/memo.db", [](QByteArray&, QByteArray& mb) { mb.truncate(5000); },
        "outside the file", true},
};

// Each Damage entry from kDamages becomes one run of the parameterized test.
class ParadoxBadInput : public ::testing::TestWithParam<Damage> { };

} // namespace

TEST_P(ParadoxBadInput, ThrowsErrorNamingTheFile)
{
    const Damage& damage = GetParam();
    const QString table = QLatin1String(damage.table);
    // The .MB name is the table path with ".DB" swapped for ".mb". ORDERS.DB has no blob file, so
    // mb stays empty for those cases and no t.mb is written.
    QByteArray db = readSample(QStringLiteral("paradoxdriver/") + table);
    QByteArray mb = readSample(QStringLiteral("paradoxdriver/") + table.chopped(3) + ".mb");
    ASSERT_FALSE(db.isEmpty());
    damage.change(db, mb);

    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("t.db"));
    const QString mbPath = dir.filePath(QStringLiteral("t.mb"));
    ASSERT_TRUE(writeFile(dbPath, db));
    if (!mb.isEmpty()) {
        ASSERT_TRUE(writeFile(mbPath, mb));
    }

    const Error e = readAll([&] { return Table::open(dbPath); });
    // Blob damage must be blamed on t.mb and all other damage on t.db, and what() must begin with
    // that file's path.
    EXPECT_EQ(e.file(), damage.blobError ? mbPath : dbPath) << e.what();
    EXPECT_TRUE(e.problem().contains(QLatin1String(damage.problem))) << e.what();
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(e.file()));

    // The in-memory entry point finds the same problem.
    const Error m = readAll([&] { return Table::openMemory(db, mb, QStringLiteral("mem.db")); });
    // openMemory is given a display name rather than a path, so this only checks that some file is
    // named and that the problem matches.
    EXPECT_FALSE(m.file().isEmpty());
    EXPECT_TRUE(m.problem().contains(QLatin1String(damage.problem))) << m.what();
}

// gtest test names allow only letters, digits and underscores, so every other character becomes an
// underscore: "empty file" becomes "empty_file".
INSTANTIATE_TEST_SUITE_P(
    Cases, ParadoxBadInput, ::testing::ValuesIn(kDamages), [](const auto& param) {
        std::string name;
        for (const char c : std::string(param.param.name))
            name += std::isalnum(uchar(c)) ? c : '_';
        return name;
    });

TEST(ParadoxBadInputFiles, MissingFileAndMissingBlobFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("NOPE.DB"));
    // A path that does not exist must give exactly "file not found", naming that path.
    Error e = readAll([&] { return Table::open(missing); });
    EXPECT_EQ(e.file(), missing);
    EXPECT_EQ(e.problem(), QStringLiteral("file not found"));

    // memo.db is copied without its memo.mb, so opening must fail on the .DB and report that its
    // .MB is missing.
    const QString memo = dir.filePath(QStringLiteral("MEMO.DB"));
    ASSERT_TRUE(writeFile(memo, readSample(QStringLiteral("paradoxdriver/fields/memo.db"))));
    e = readAll([&] { return Table::open(memo); });
    EXPECT_EQ(e.file(), memo);
    EXPECT_TRUE(e.problem().contains(QStringLiteral(".MB) is missing"))) << e.what();
}

TEST(ParadoxBadInputFiles, BlobFileFoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("Memo.DB")),
        readSample(QStringLiteral("paradoxdriver/fields/memo.db"))));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("MEMO.mB")),
        readSample(QStringLiteral("paradoxdriver/fields/memo.mb"))));
    // Memo.DB must find MEMO.mB even though the case differs; an empty file in the returned Error
    // means the read was clean.
    const Error e = readAll([&] { return Table::open(dir.filePath(QStringLiteral("Memo.DB"))); });
    EXPECT_TRUE(e.file().isEmpty()) << e.what();
}

TEST(ParadoxBadInputFiles, AccessorsCheckTheirArguments)
{
    auto table
        = Table::open(QDir(samplesDir()).filePath(QStringLiteral("paradoxdriver/fields/long.db")));
    // Reading a field before next() has positioned on a record throws, as do out-of-range field
    // indexes, while an unknown field name gives -1 rather than throwing.
    EXPECT_THROW(table->value(0), Error); // before next()
    ASSERT_TRUE(table->next());
    EXPECT_THROW(table->value(2), Error);
    EXPECT_THROW(table->isNull(-1), Error);
    EXPECT_EQ(table->fieldIndex(u"nope"), -1);
    EXPECT_EQ(table->integer(table->fieldIndex(u"long")), 1);
}

// Inputs the fuzzer once crashed on: each must read cleanly or throw Error.
// Format: 4-byte little-endian length of the .DB part, the .DB, then the .MB.
TEST(ParadoxBadInputFiles, FuzzRegressions)
{
    const QDir dir(sourceDir() + QStringLiteral("/tests/data/paradox-regressions"));
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString& name : files) {
        if (name.endsWith(QStringLiteral(".md")))
            continue;
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray input = file.readAll();
        if (input.size() < 4)
            continue;
        // The stated .DB length is clamped to the bytes actually present, so a bogus prefix cannot
        // read past the input; whatever follows the .DB part becomes the .MB.
        const qsizetype dbSize = qMin<qsizetype>(get32(input, 0), input.size() - 4);
        const Error e = readAll(
            [&] { return Table::openMemory(input.mid(4, dbSize), input.mid(4 + dbSize), name); });
        // A clean read is accepted. Otherwise the error must name the file by the name passed in,
        // possibly with more text after it.
        if (!e.file().isEmpty()) {
            EXPECT_EQ(e.file().left(name.size()), name) << e.what();
        }
    }
}
