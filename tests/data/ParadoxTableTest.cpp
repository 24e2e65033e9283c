// Reads the real Paradox tables under the samples directory and checks them
// against the values their EXPECTED.json files state.

#include "data/paradox/ParadoxTable.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace paradox;

namespace {

// Every sample is opened with this password. EncryptedTablesNeedThePassword shows that "124" is
// rejected as wrong, so the encrypted samples accept this one.
const QString kSamplePassword = QStringLiteral("123");

QString samplePath(const QString& relative)
{
    return QDir(samplesDir()).filePath(relative);
}

// The default code page is applied only when the table header gives none.
// CodePageFromHeaderAndFromDefaultAgree shows such a table reporting code page 0 and still
// decoding with the default it was given.
std::unique_ptr<Table> openSample(const QString& relative, int defaultCodePage = 1252)
{
    OpenOptions options;
    options.password = kSamplePassword;
    options.defaultCodePage = defaultCodePage;
    return Table::open(samplePath(relative), options);
}

// A missing or unreadable file yields an empty object. Later lookups then give empty arrays, and
// the tests' size assertions fail instead of crashing.
QJsonObject loadJson(const QString& relative)
{
    QFile file(samplePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A field as EXPECTED.json writes it: "Alpha(30)", "Bytes(255)", "Long" ...
QString typeLabel(const FieldInfo& field)
{
    // Only Alpha and Bytes carry their width, so an Alpha of size 30 becomes "Alpha(30)". Every
    // other type is the bare type name, with its size ignored.
    const QString name = fieldTypeName(field.type);
    if (field.type == FieldType::Alpha || field.type == FieldType::Bytes)
        return QStringLiteral("%1(%2)").arg(name).arg(field.size);
    return name;
}

// A cell as EXPECTED.json writes it; a null QString for an empty field.
QString cellText(const Table& table, int field)
{
    // Nullness is tested before any typed accessor is called, so an empty field always yields a
    // null QString and never a formatted zero date or number. checkSortedRows depends on that null
    // to sort empty cells last.
    if (table.isNull(field))
        return {};
    switch (table.fields()[size_t(field)].type) {
    case FieldType::Date:
        return table.date(field).toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::Time:
        return table.time(field).toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Timestamp:
        return table.timestamp(field).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return table.text(field);
    }
}

// The kind of JSON value chooses the check. Null means the field must be empty, and a number is
// compared within the tolerance. A string is compared with cellText. An object holding "length"
// checks both the blob size and the byte count. An object holding "decoded_utf16le_rstrip_nul"
// compares the raw bytes read as UTF-16LE. ASSERT_FALSE only returns from this helper, so the
// caller goes on to the next field.
void expectCell(
    const Table& table, int field, const QJsonValue& want, double tolerance, const QString& where)
{
    SCOPED_TRACE(where.toStdString());
    if (want.isNull()) {
        EXPECT_TRUE(table.isNull(field));
    } else if (want.isDouble()) {
        ASSERT_FALSE(table.isNull(field));
        EXPECT_NEAR(table.number(field), want.toDouble(), tolerance);
    } else if (want.isString()) {
        EXPECT_EQ(cellText(table, field), want.toString());
    } else if (want.toObject().contains(QStringLiteral("length"))) {
        EXPECT_EQ(table.blobSize(field), want[QStringLiteral("length")].toInteger());
        EXPECT_EQ(table.bytes(field).size(), want[QStringLiteral("length")].toInteger());
    } else if (want.toObject().contains(QStringLiteral("decoded_utf16le_rstrip_nul"))) {
        const QByteArray raw = table.bytes(field);
        // Halving the byte count drops an odd trailing byte, since UTF-16 needs whole two-byte
        // units.
        QString decoded = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
        // Trailing NUL characters are trimmed one at a time, so "AB" followed by two NULs compares
        // as "AB".
        while (decoded.endsWith(QChar(0)))
            decoded.chop(1);
        EXPECT_EQ(decoded, want[QStringLiteral("decoded_utf16le_rstrip_nul")].toString());
    } else {
        ADD_FAILURE() << "unknown expectation " << QJsonDocument(want.toObject()).toJson().data();
    }
}

QStringList entryFiles(const QJsonObject& entry)
{
    // One entry can name several files, separated by " / " or ", ". For example, "a.db / b.db"
    // splits into two names, and each file is checked against the same expectations.
    return entry[QStringLiteral("file")].toString().split(QRegularExpression(" / |, "));
}

void checkFields(const Table& table, const QJsonArray& fields)
{
    // The counts must match before the loop indexes both sides. Each JSON field is a pair of the
    // name and the typeLabel text.
    ASSERT_EQ(table.fields().size(), size_t(fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(table.fields()[size_t(i)].name, fields[i][0].toString());
        EXPECT_EQ(typeLabel(table.fields()[size_t(i)]), fields[i][1].toString());
    }
}

// Every row as text cells, in physical order.
QList<QStringList> allRows(Table& table)
{
    // The cursor is consumed by this loop, so callers must rewind before reading the table again.
    QList<QStringList> rows;
    while (table.next()) {
        QStringList row;
        for (int f = 0; f < int(table.fields().size()); ++f)
            row << cellText(table, f);
        rows << row;
    }
    return rows;
}

void checkRows(Table& table, const QJsonObject& entry)
{
    // The tolerance is 1e-9 unless the entry sets its own. ASSERT_LT stops at the first row beyond
    // the expected list. The final EXPECT_EQ catches a table that has fewer rows than expected.
    const QJsonArray rows = entry[QStringLiteral("rows")].toArray();
    const double tolerance = entry[QStringLiteral("tolerance")].toDouble(1e-9);
    int r = 0;
    while (table.next()) {
        ASSERT_LT(r, rows.size());
        const QJsonArray row = rows[r].toArray();
        ASSERT_EQ(size_t(row.size()), table.fields().size());
        for (int f = 0; f < row.size(); ++f)
            expectCell(
                table, f, row[f], tolerance, QStringLiteral("row %1 field %2").arg(r).arg(f));
        ++r;
    }
    EXPECT_EQ(r, rows.size());
}

// Rows sorted as the entry says, empty values last.
void checkSortedRows(Table& table, const QJsonObject& entry)
{
    // The value of "sorted_by" is never read. Rows are ordered by every column from left to right,
    // comparing strings. A null cell sorts after any non-null one, so ["b", null] comes after
    // ["b", "a"]. The stable sort keeps rows that compare equal in their physical order. The
    // comparator assumes both rows have the same width, which holds because all rows come from one
    // table.
    QList<QStringList> rows = allRows(table);
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        for (int i = 0; i < a.size(); ++i) {
            if (a[i] == b[i])
                continue;
            if (a[i].isNull() || b[i].isNull())
                return b[i].isNull();
            return a[i] < b[i];
        }
        return false;
    });
    const QJsonArray want = entry[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), want.size());
    for (int r = 0; r < want.size(); ++r)
        for (int f = 0; f < rows[r].size(); ++f) {
            // A JSON null is turned into a null QString, so it matches what cellText gives for an
            // empty field.
            EXPECT_EQ(rows[r][f], want[r][f].isNull() ? QString() : want[r][f].toString())
                << "row " << r << " field " << f;
        }
}

// Each row is looked up by its field 0 integer, written as a decimal string. A row whose id is
// absent gets an empty object and checks nothing. Each key in an id's object names a field by its
// text before the first underscore, and its value is the expected blob length. found counts
// checked fields and must equal the number of ids, so this holds only when each id lists exactly
// one field.
void checkRowsById(Table& table, const QJsonObject& byId)
{
    int found = 0;
    while (table.next()) {
        const QJsonObject want = byId[QString::number(table.integer(0))].toObject();
        for (auto it = want.begin(); it != want.end(); ++it) {
            const QString fieldName = it.key().section(QLatin1Char('_'), 0, 0);
            const int field = table.fieldIndex(fieldName);
            ASSERT_GE(field, 0) << fieldName.toStdString();
            EXPECT_EQ(table.blobSize(field), it.value().toInteger());
            EXPECT_EQ(table.bytes(field).size(), it.value().toInteger());
            ++found;
        }
    }
    EXPECT_EQ(found, byId.size());
}

// The order of the checks matters. The rows checks consume the cursor, so "rows_physical" and
// "rows_by_id" each rewind first. "encrypted" is asserted only when it is true. "rows_physical"
// compares just the first column of each row.
void checkEntry(const QString& file, const QJsonObject& entry)
{
    SCOPED_TRACE(file.toStdString());
    auto table = openSample(QStringLiteral("paradoxdriver/") + file);
    if (entry.contains(QStringLiteral("fields")))
        checkFields(*table, entry[QStringLiteral("fields")].toArray());
    if (entry.contains(QStringLiteral("row_count"))) {
        EXPECT_EQ(table->info().recordCount, entry[QStringLiteral("row_count")].toInteger());
    }
    if (entry[QStringLiteral("encrypted")].toBool()) {
        EXPECT_TRUE(table->info().encrypted);
    }
    if (entry.contains(QStringLiteral("sorted_by")))
        checkSortedRows(*table, entry);
    else if (entry.contains(QStringLiteral("rows")))
        checkRows(*table, entry);
    if (entry.contains(QStringLiteral("rows_physical"))) {
        table->rewind();
        const QList<QStringList> rows = allRows(*table);
        const QJsonArray want = entry[QStringLiteral("rows_physical")].toArray();
        ASSERT_EQ(rows.size(), want.size());
        for (int r = 0; r < want.size(); ++r) {
            EXPECT_EQ(rows[r][0], want[r][0].toString());
        }
    }
    if (entry.contains(QStringLiteral("rows_by_id"))) {
        table->rewind();
        checkRowsById(*table, entry[QStringLiteral("rows_by_id")].toObject());
    }
}

// The search is recursive over the whole samples directory. The list is sorted so that failures
// are reported in a fixed order from run to run.
QStringList allSampleTables()
{
    QStringList tables;
    QDirIterator it(
        samplesDir(), {QStringLiteral("*.db")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        tables << it.next();
    tables.sort();
    return tables;
}

} // namespace

// Calling value() on every field forces each one to be decoded. A thrown Error is recorded and the
// loop moves on to the next file. The row count must equal the header's record count, and next()
// must stay false once the end is reached.
TEST(ParadoxTable, ReadsEverySampleTable)
{
    const QStringList tables = allSampleTables();
    ASSERT_EQ(tables.size(), 57);
    for (const QString& path : tables) {
        SCOPED_TRACE(path.toStdString());
        OpenOptions options;
        options.password = kSamplePassword;
        try {
            auto table = Table::open(path, options);
            qint64 rows = 0;
            while (table->next()) {
                for (int f = 0; f < int(table->fields().size()); ++f)
                    table->value(f);
                ++rows;
            }
            EXPECT_EQ(rows, table->info().recordCount);
            EXPECT_FALSE(table->next());
        } catch (const Error& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// A refresh compares blocks without reading their records: the walk must
// give the blocks a record scan passes through, with their counts.
TEST(ParadoxTable, WalkingTheBlocksMatchesTheRecordScan)
{
    // The scan groups consecutive records by block number. For each block it counts the records
    // and takes the fingerprint seen at the block's first record. The walk must produce the same
    // tuples in the same order. Calling next() after nextBlock moves the cursor to the block's
    // second record, and the following nextBlock must still go on to the next block.
    for (const QString& path : allSampleTables()) {
        SCOPED_TRACE(path.toStdString());
        OpenOptions options;
        options.password = kSamplePassword;
        auto table = Table::open(path, options);
        QList<std::tuple<int, int, quint64>> scanned, walked;
        while (table->next()) {
            if (scanned.isEmpty() || std::get<0>(scanned.last()) != table->blockNumber())
                scanned.append({table->blockNumber(), 0, table->blockFingerprint()});
            ++std::get<1>(scanned.last());
        }
        table->rewind();
        while (table->nextBlock()) {
            walked.append(
                {table->blockNumber(), table->recordsInBlock(), table->blockFingerprint()});
            if (table->recordsInBlock() > 1)
                table->next(); // a walk may start inside a block
        }
        EXPECT_EQ(walked, scanned);
        EXPECT_FALSE(table->nextBlock());
    }
}

// The mirror stores text as UTF-8 taken straight from the record; it must be
// the very bytes of the decoded text, in every code page the samples use.
TEST(ParadoxTable, Utf8TextIsTheDecodedTextAsUtf8)
{
    // checked counts every text cell compared. nonAscii counts cells whose UTF-8 byte length
    // differs from their UTF-16 length. For example, "Zoë" is 3 QChars but 4 UTF-8 bytes.
    qint64 checked = 0, nonAscii = 0;
    for (const QString& path : allSampleTables()) {
        SCOPED_TRACE(path.toStdString());
        OpenOptions options;
        options.password = kSamplePassword;
        // rparadox samples default to CP866 and all others to 1252, so text lacking a header code
        // page decodes the same way the rparadox tests expect.
        options.defaultCodePage = path.contains(QStringLiteral("rparadox")) ? 866 : 1252;
        std::unique_ptr<Table> table;
        try {
            table = Table::open(path, options);
        } catch (const Error&) {
            continue; // unreadable samples are another test's subject
        }
        std::string buffer;
        while (table->next()) {
            for (int f = 0; f < int(table->fields().size()); ++f) {
                const FieldType type = table->fields()[size_t(f)].type;
                if (type != FieldType::Alpha && type != FieldType::Memo
                    && type != FieldType::FormattedMemo)
                    continue;
                const QByteArray expected = table->text(f).toUtf8();
                // The same buffer is reused for every cell. Each result is compared before the
                // next call refills the buffer.
                ASSERT_EQ(table->utf8Text(f, buffer), QByteArrayView(expected));
                ++checked;
                nonAscii += expected.size() != table->text(f).size() ? 1 : 0;
            }
        }
    }
    EXPECT_GT(checked, 10000);
    EXPECT_GT(nonAscii, 100); // Cyrillic and accented text among them
}

TEST(ParadoxTable, MatchesParadoxDriverExpectations)
{
    // The JSON must list 18 entries, and an entry may expand into several files.
    const QJsonObject json = loadJson(QStringLiteral("paradoxdriver/EXPECTED.json"));
    const QJsonArray tables = json[QStringLiteral("tables")].toArray();
    ASSERT_EQ(tables.size(), 18);
    for (const QJsonValue& value : tables)
        for (const QString& file : entryFiles(value.toObject()))
            checkEntry(file, value.toObject());
}

TEST(ParadoxTable, NonNullCountOfDate7)
{
    const QJsonObject json = loadJson(QStringLiteral("paradoxdriver/EXPECTED.json"));
    // This test relies on entry 6 being date7.db, and the ASSERT stops it if the JSON is
    // reordered.
    const QJsonObject entry = json[QStringLiteral("tables")][6].toObject();
    ASSERT_EQ(entry[QStringLiteral("file")].toString(), QStringLiteral("fields/date7.db"));
    auto table = openSample(QStringLiteral("paradoxdriver/fields/date7.db"));
    int nonNull = 0;
    while (table->next())
        nonNull += table->isNull(0) ? 0 : 1;
    EXPECT_EQ(nonNull, entry[QStringLiteral("non_null_DATE")].toInt());
}

// The free-text assertions of EXPECTED.json, one by one.
TEST(ParadoxTable, LogicalHasATrueRow)
{
    // No logical cell may be empty, the table must have exactly four rows, and value() must report
    // a Bool rather than a number.
    auto table = openSample(QStringLiteral("paradoxdriver/fields/logical.db"));
    int trues = 0, falses = 0;
    while (table->next()) {
        ASSERT_FALSE(table->isNull(0));
        (table->logical(0) ? trues : falses)++;
        EXPECT_EQ(table->value(0).typeId(), QMetaType::Bool);
    }
    EXPECT_GE(trues, 1);
    EXPECT_EQ(trues + falses, 4);
}

TEST(ParadoxTable, EncryptedMemoReadsFromEncryptedBlobFile)
{
    // The decoded text length must equal blobSize, which holds only when each stored byte becomes
    // one character. Any replacement character would show that the decryption or decoding failed.
    auto table = openSample(QStringLiteral("paradoxdriver/encrypt/encryptedmemo.db"));
    int rows = 0;
    while (table->next()) {
        ASSERT_FALSE(table->isNull(0));
        const QString text = table->text(0);
        EXPECT_EQ(text.size(), table->blobSize(0));
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
        ++rows;
    }
    EXPECT_EQ(rows, 2);
    // After rewind, the first row is read again and its text is checked for a known phrase.
    table->rewind();
    ASSERT_TRUE(table->next());
    EXPECT_TRUE(table->text(0).contains(QStringLiteral("The PARADOX File Structure")));
}

TEST(ParadoxTable, DecimalHasARowEqualToOne)
{
    auto table = openSample(QStringLiteral("paradoxdriver/db/DECIMAL.DB"));
    bool found = false;
    // The comparison is exact equality with no tolerance, so the stored value must decode to
    // exactly 1.0.
    while (table->next())
        found = found || table->number(0) == 1.0;
    EXPECT_TRUE(found);
}

TEST(ParadoxTable, ShortMemoSitsInTheRecord)
{
    // The comment is 32 characters long, and blobSize reports those same 32 for a memo held in the
    // record.
    auto table = openSample(QStringLiteral("paradoxdriver/db/CUSTOMER.DB"));
    ASSERT_TRUE(table->next());
    const int comments = table->fieldIndex(u"comments");
    ASSERT_GE(comments, 0);
    EXPECT_EQ(table->text(comments), QStringLiteral("Small comment (less 100 symbols)"));
    EXPECT_EQ(table->blobSize(comments), 32);
}

TEST(ParadoxTable, ServerPrimaryKey)
{
    auto table = openSample(QStringLiteral("paradoxdriver/db/SERVER.DB"));
    // The key fields are the leading fields: a count of 2 means REQTYPE and URI, in that order.
    ASSERT_EQ(table->info().keyFieldCount, 2);
    EXPECT_EQ(table->fields()[0].name, QStringLiteral("REQTYPE"));
    EXPECT_EQ(table->fields()[1].name, QStringLiteral("URI"));
}

TEST(ParadoxTable, GeographyJoinCounts)
{
    // The product of the three record counts is a quick check on all three headers before the join
    // is computed.
    auto ac = openSample(QStringLiteral("paradoxdriver/geog/tblAC.DB"));
    auto states = openSample(QStringLiteral("paradoxdriver/geog/tblsttes.DB"));
    auto counties = openSample(QStringLiteral("paradoxdriver/geog/County.DB"));
    EXPECT_EQ(ac->info().recordCount * states->info().recordCount * counties->info().recordCount,
        41061680);
    // The join is on State text. Each county whose state exists in the states table adds that
    // state's number of AC rows. acPerState.value gives 0 for a state with no AC rows.
    QHash<QString, int> acPerState;
    while (ac->next())
        acPerState[ac->text(ac->fieldIndex(u"State"))]++;
    QSet<QString> stateKeys;
    while (states->next())
        stateKeys.insert(states->text(states->fieldIndex(u"State")));
    qint64 joined = 0;
    bool county205Joins = false;
    const int stateId = counties->fieldIndex(u"StateID");
    while (counties->next()) {
        const QString state = counties->text(stateId);
        if (!stateKeys.contains(state))
            continue;
        joined += acPerState.value(state);
        county205Joins = county205Joins || counties->integer(0) == 205;
    }
    EXPECT_EQ(joined, 14722);
    EXPECT_TRUE(county205Joins);
}

TEST(ParadoxTable, EncryptedTablesNeedThePassword)
{
    // Both encrypted samples must fail to open in two ways. With no options, the error names the
    // path and says "password protected". With "124", it says "wrong password".
    for (const char* file : {"encrypt/encrypted.db", "encrypt/encrypted35.db"}) {
        const QString path = samplePath(QStringLiteral("paradoxdriver/") + QLatin1String(file));
        try {
            Table::open(path);
            ADD_FAILURE() << file << " opened without a password";
        } catch (const Error& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_TRUE(e.problem().contains(QStringLiteral("password protected"))) << e.what();
        }
        OpenOptions wrong;
        wrong.password = QStringLiteral("124");
        try {
            Table::open(path, wrong);
            ADD_FAILURE() << file << " opened with a wrong password";
        } catch (const Error& e) {
            EXPECT_TRUE(e.problem().contains(QStringLiteral("wrong password"))) << e.what();
        }
    }
}

TEST(ParadoxTable, BcdKeepsAllItsDigits)
{
    // decimal returns the stored digits as text, without going through a double.
    auto table = openSample(QStringLiteral("paradoxdriver/fields/bcd.db"));
    ASSERT_TRUE(table->next());
    EXPECT_EQ(table->decimal(0), QStringLiteral("1.23"));
    EXPECT_EQ(table->decimal(1), QStringLiteral("1"));
    // 32 decimals; Paradox stored 0.123 as it came from a binary float.
    EXPECT_EQ(table->decimal(2), QStringLiteral("0.12299999999999999800000000000000"));
    ASSERT_TRUE(table->next());
    EXPECT_EQ(table->decimal(2), QStringLiteral("-0.12299999999999999800000000000000"));
    ASSERT_TRUE(table->next());
    EXPECT_EQ(table->decimal(0), QStringLiteral("0.00"));
    EXPECT_TRUE(table->isNull(1));
    EXPECT_FALSE(table->value(1).isValid());
    // "0." plus 32 decimals gives 34 characters, so only the length is checked in the third row.
    EXPECT_EQ(table->decimal(2).size(), 34);
}

TEST(ParadoxTable, EmptyFieldsAreNullNotZero)
{
    // Rows are keyed by their field 0 text, so the five names must be unique for byName to hold
    // five rows.
    auto table = openSample(QStringLiteral("typsammlung/TypSammlung.DB"));
    QHash<QString, QVariantList> byName;
    while (table->next()) {
        QVariantList row;
        for (int f = 0; f < int(table->fields().size()); ++f)
            row << table->value(f);
        byName.insert(table->text(0), row);
    }
    ASSERT_EQ(byName.size(), 5);
    const QVariantList zeros = byName.value(QStringLiteral("Null-Werte"));
    const QVariantList empty = byName.value(QStringLiteral("Erste Zeile"));
    // The "Null-Werte" row stores real zeros, which must read as valid values rather than as empty
    // ones.
    for (int f = 1; f <= 5; ++f) { // number, money, short, long, BCD
        EXPECT_TRUE(zeros[f].isValid()) << f;
        EXPECT_EQ(zeros[f].toDouble(), 0.0) << f;
    }
    for (int f = 2; f <= 9; ++f) { // money .. memo are empty in the first row
        EXPECT_FALSE(empty[f].isValid()) << f;
    }
    // The logical field of the first row reads as false rather than as empty.
    EXPECT_EQ(empty[10], QVariant(false));
    const QVariantList second = byName.value(QStringLiteral("Zweite Zeile"));
    EXPECT_EQ(second[3].toLongLong(), -40);
    EXPECT_EQ(second[5].toDouble(), -40.0);
    EXPECT_EQ(second[6].toDate(), QDate(1999, 9, 9));
    EXPECT_EQ(second[7].toTime(), QTime(11, 11, 11));
    EXPECT_EQ(second[8].toDateTime(), QDateTime(QDate(2003, 6, 10), QTime(11, 11, 11), Qt::UTC));
    const QVariantList fifth = byName.value(QStringLiteral("Fünfter Datensatz"));
    EXPECT_EQ(fifth[9].toString(), QStringLiteral("Dies ist eine Memo im 'Fünften Datensat'"));
    EXPECT_LT(fifth[6].toDate(), QDate(1, 1, 1)); // stored before year 1
}

// The schema Paradox itself exported for TypSammlung.DB.
TEST(ParadoxTable, TypSammlungMatchesItsSchema)
{
    // Each line of the .sch file beginning with "Field" holds five comma-separated parts after
    // "=": name, type, width, decimals and one more. One schema type can match several reader
    // types, for example Float matches Number, Money or BCD.
    QFile sch(samplePath(QStringLiteral("typsammlung/TYPSAMMLUNG.sch")));
    ASSERT_TRUE(sch.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(sch.readAll());
    const QHash<QString, QList<FieldType>> types = {
        {QStringLiteral("Char"), {FieldType::Alpha}},
        {QStringLiteral("Float"), {FieldType::Number, FieldType::Money, FieldType::Bcd}},
        {QStringLiteral("Number"), {FieldType::Short}},
        {QStringLiteral("Long Integer"), {FieldType::Long, FieldType::AutoInc}},
        {QStringLiteral("Date"), {FieldType::Date}},
        {QStringLiteral("Time"), {FieldType::Time}},
        {QStringLiteral("TimeStamp"), {FieldType::Timestamp}},
        {QStringLiteral("Bool"), {FieldType::Logical}},
    };
    auto table = openSample(QStringLiteral("typsammlung/TypSammlung.DB"));
    EXPECT_EQ(table->info().codePage, 1252);
    EXPECT_EQ(table->info().keyFieldCount, 2);
    int checked = 0;
    for (const QString& line : text.split(QRegularExpression("[\r\n]+"))) {
        if (!line.startsWith(QStringLiteral("Field")))
            continue;
        const QStringList parts = line.section(QLatin1Char('='), 1).split(QLatin1Char(','));
        ASSERT_EQ(parts.size(), 5) << line.toStdString();
        const int field = table->fieldIndex(parts[0]);
        ASSERT_GE(field, 0) << parts[0].toStdString();
        const FieldInfo& info = table->fields()[size_t(field)];
        EXPECT_TRUE(types.value(parts[1]).contains(info.type)) << line.toStdString();
        // Only Alpha widths and BCD decimal counts are compared against the schema; other sizes
        // are not checked.
        if (info.type == FieldType::Alpha) {
            EXPECT_EQ(info.size, parts[2].toInt());
        }
        if (info.type == FieldType::Bcd) {
            EXPECT_EQ(info.size, parts[3].toInt());
        }
        ++checked;
    }
    // Exactly 11 Field lines must be found and matched.
    EXPECT_EQ(checked, 11);
}

TEST(ParadoxTable, MatchesRparadoxExpectations)
{
    const QJsonObject json = loadJson(QStringLiteral("rparadox/EXPECTED.json"));
    int checked = 0;
    // Entries whose table file is missing are skipped, and exactly four must remain. Field names
    // are compared only as far as the entry lists them.
    for (const QJsonValue& value : json[QStringLiteral("tables")].toArray()) {
        const QJsonObject entry = value.toObject();
        const QString file = entry[QStringLiteral("file")].toString();
        if (!QFile::exists(samplePath(QStringLiteral("rparadox/") + file)))
            continue; // an entry for a table not among the samples
        SCOPED_TRACE(file.toStdString());
        // of.db has no code page in its header; its text is CP866.
        auto table = openSample(QStringLiteral("rparadox/") + file, 866);
        EXPECT_EQ(table->info().recordCount, entry[QStringLiteral("row_count")].toInteger());
        if (entry.contains(QStringLiteral("field_count"))) {
            EXPECT_EQ(
                qint64(table->fields().size()), entry[QStringLiteral("field_count")].toInteger());
        }
        const QJsonArray names = entry[QStringLiteral("fields")].toArray();
        for (int i = 0; i < names.size(); ++i) {
            EXPECT_EQ(table->fields()[size_t(i)].name, names[i].toString());
        }
        ++checked;
    }
    EXPECT_EQ(checked, 4);
}

TEST(ParadoxTable, CodePageFromHeaderAndFromDefaultAgree)
{
    // The of.db header has code page 0, so the default of 866 applies. of_cp866.db states 866 in
    // its header, and every one of its 2197 rows must match the other file cell for cell.
    auto withDefault = openSample(QStringLiteral("rparadox/of.db"), 866);
    auto fromHeader = openSample(QStringLiteral("rparadox/of_cp866.db"));
    EXPECT_EQ(withDefault->info().codePage, 0);
    EXPECT_EQ(fromHeader->info().codePage, 866);
    const QList<QStringList> a = allRows(*withDefault);
    const QList<QStringList> b = allRows(*fromHeader);
    ASSERT_EQ(a.size(), 2197);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(std::any_of(a.begin(), a.end(),
        [](const QStringList& row) { return row.contains(QStringLiteral("ПРАЧЕЧНАЯ")); }));
}

TEST(ParadoxTable, GraphicBlobsKeepTheirHeader)
{
    // bytes returns the whole stored value, including its 8 leading bytes, so the data length
    // equals blobSize.
    auto table = openSample(QStringLiteral("rparadox/mushrooms.db"));
    const int picture = table->fieldIndex(u"picture");
    int rows = 0;
    while (table->next()) {
        const QByteArray data = table->bytes(picture);
        ASSERT_EQ(data.size(), table->blobSize(picture));
        EXPECT_EQ(data.mid(8, 2), QByteArray("BM")); // a bitmap after 8 header bytes
        EXPECT_FALSE(table->text(table->fieldIndex(u"notes")).isEmpty());
        ++rows;
    }
    EXPECT_EQ(rows, 5);
}

TEST(ParadoxTable, OpenMemoryReadsLikeOpen)
{
    // openMemory takes the table and blob contents plus a name. path() then returns that name,
    // since there is no file on disk.
    QFile db(samplePath(QStringLiteral("paradoxdriver/fields/memo.db")));
    QFile mb(samplePath(QStringLiteral("paradoxdriver/fields/memo.mb")));
    ASSERT_TRUE(db.open(QIODevice::ReadOnly) && mb.open(QIODevice::ReadOnly));
    auto fromMemory = Table::openMemory(db.readAll(), mb.readAll(), QStringLiteral("memo.db"));
    auto fromFile = openSample(QStringLiteral("paradoxdriver/fields/memo.db"));
    EXPECT_EQ(allRows(*fromMemory), allRows(*fromFile));
    EXPECT_EQ(fromMemory->path(), QStringLiteral("memo.db"));
}

TEST(ParadoxTable, RewindStartsOver)
{
    // The full row list is read once, then rewind must replay exactly the same 43185 rows.
    auto table = openSample(QStringLiteral("paradoxdriver/areas/ZIPCODES.DB"));
    const QList<QStringList> first = allRows(*table);
    ASSERT_EQ(first.size(), 43185); // the last block of this file is cut short
    table->rewind();
    EXPECT_EQ(allRows(*table), first);
}
