/*
 * Writes Paradox tables into a temporary directory with TableWriter and demo::writeTable, then
 * reads them back with this project's reader and with the pxlib C library. Each test gets its own
 * QTemporaryDir, which is removed when the test ends. The tests cover round trips of every field
 * type, null versus zero, where memos are stored, long block chains, empty tables, text code
 * pages, and errors that name the file. The third writeTable argument sets, judged by what the
 * tests assert, the code page, key field count and block size.
 */
#include "data/paradox/ParadoxWriter.h"
#include "data/demo/FixtureWriter.h"
#include "data/paradox/ParadoxTable.h"

extern "C" {
#include <paradox.h>
}

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using paradox::FieldInfo;
using paradox::FieldType;
using paradox::Table;
using paradox::TableWriter;

namespace {

// At over 300 characters the memo goes to the blob file. The quotes and newline check that text
// passes through unchanged.
const QString kLongMemo
    = QString("Line one, with \"quotes\".\nLine two: ") + QString(300, QChar('x'));

// Sizes mean different things by type: Alpha width, BCD decimal count, Bytes width, and the
// in-record part of Memo, Graphic and Blob fields.
std::vector<FieldInfo> everyType()
{
    return {{"Id", FieldType::AutoInc}, {"Name", FieldType::Alpha, 30}, {"Qty", FieldType::Short},
        {"Count", FieldType::Long}, {"Rate", FieldType::Number}, {"Price", FieldType::Money},
        {"Active", FieldType::Logical}, {"Born", FieldType::Date}, {"At", FieldType::Time},
        {"Stamp", FieldType::Timestamp}, {"Exact", FieldType::Bcd, 4}, {"Raw", FieldType::Bytes, 6},
        {"Note", FieldType::Memo, 30}, {"Picture", FieldType::Graphic, 10},
        {"Data", FieldType::Blob, 10}};
}

QList<QVariantList> everyTypeRows()
{
    // The graphic value starts with 8 zero bytes, matching the 8-byte header the reader keeps for
    // graphics. It must read back byte for byte.
    const QByteArray graphic = QByteArray(8, '\0') + QByteArray("PNGDATA", 7);
    // There are three rows: full values, all empty, and edge values. An empty Id in the second row
    // takes the next autoincrement number, 2, while the third row sets 40 explicitly.
    return {
        {QVariant(), "Müller & Söhne", 12, 123456789, 0.1, 1234.56, true, QDate(1961, 2, 28),
            QTime(13, 45, 7), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)),
            "-12345678901234.5678", QByteArray("\x01\x02\xff", 3), "short memo", graphic,
            QByteArray(5000, 'b')},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
            QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
            QVariant()},
        {40, "", -32767, -2147483647, -1e-300, 0.0, false, QDate(1, 1, 1), QTime(0, 0),
            QDateTime(QDate(1899, 12, 30), QTime(0, 0, 1)), 0.5, QByteArray(6, '\0'), kLongMemo,
            QVariant(), QByteArray("tiny")},
    };
}

class ParadoxWriterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(ParadoxWriterTest, EveryTypeRoundTripsThroughTheReader)
{
    // The reader's info must echo code page 1252, one key field and a block size of 2048.
    demo::writeTable(path("types.db"), everyType(), everyTypeRows(), {1252, 1, 2048});
    auto t = Table::open(path("types.db"));
    EXPECT_EQ(t->info().fileVersion, 70);
    EXPECT_EQ(t->info().recordCount, 3);
    EXPECT_EQ(t->info().codePage, 1252);
    EXPECT_EQ(t->info().keyFieldCount, 1);
    EXPECT_EQ(t->info().blockSize, 2048);
    ASSERT_EQ(t->fields().size(), everyType().size());
    EXPECT_EQ(t->fields()[10].size, 4);

    ASSERT_TRUE(t->next());
    EXPECT_EQ(t->integer(0), 1);
    EXPECT_EQ(t->text(1), "Müller & Söhne");
    EXPECT_EQ(t->integer(2), 12);
    EXPECT_EQ(t->integer(3), 123456789);
    EXPECT_EQ(t->number(4), 0.1);
    EXPECT_EQ(t->number(5), 1234.56);
    EXPECT_TRUE(t->logical(6));
    EXPECT_EQ(t->date(7), QDate(1961, 2, 28));
    EXPECT_EQ(t->time(8), QTime(13, 45, 7));
    EXPECT_EQ(t->timestamp(9), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(t->decimal(10), "-12345678901234.5678");
    // A Bytes value shorter than the field's width of 6 reads back padded with zero bytes.
    EXPECT_EQ(t->bytes(11), QByteArray("\x01\x02\xff\0\0\0", 6));
    EXPECT_EQ(t->text(12), "short memo");
    EXPECT_EQ(t->bytes(13), everyTypeRows()[0][13].toByteArray());
    EXPECT_EQ(t->blobSize(14), 5000);
    EXPECT_EQ(t->bytes(14), QByteArray(5000, 'b'));

    ASSERT_TRUE(t->next());
    EXPECT_EQ(t->integer(0), 2) << "an empty autoincrement takes the next number";
    for (int f = 1; f < int(everyType().size()); ++f)
        EXPECT_TRUE(t->isNull(f)) << t->fields()[size_t(f)].name.toStdString();

    ASSERT_TRUE(t->next());
    EXPECT_EQ(t->integer(0), 40);
    EXPECT_TRUE(t->isNull(1)) << "empty text is an empty field";
    EXPECT_EQ(t->integer(2), -32767);
    EXPECT_EQ(t->integer(3), -2147483647);
    EXPECT_EQ(t->number(4), -1e-300);
    EXPECT_FALSE(t->isNull(5)) << "zero is not empty";
    EXPECT_EQ(t->number(5), 0.0);
    EXPECT_FALSE(t->isNull(6));
    EXPECT_FALSE(t->logical(6));
    EXPECT_EQ(t->date(7), QDate(1, 1, 1));
    EXPECT_FALSE(t->isNull(8)) << "midnight is a time";
    EXPECT_EQ(t->time(8), QTime(0, 0));
    EXPECT_EQ(t->timestamp(9), QDateTime(QDate(1899, 12, 30), QTime(0, 0, 1)));
    // A BCD field with 4 decimals writes 0.5 and reads it back as "0.5000".
    EXPECT_EQ(t->decimal(10), "0.5000");
    EXPECT_EQ(t->text(12), kLongMemo);
    EXPECT_EQ(t->bytes(14), QByteArray("tiny"));
    EXPECT_FALSE(t->next());
}

TEST_F(ParadoxWriterTest, ShortMemosStayInTheRecordAndLongOnesGoToTheBlobFile)
{
    const std::vector<FieldInfo> fields = {{"Id", FieldType::Long}, {"Note", FieldType::Memo, 20}};
    // With a memo size of 20, 10-character memos stay in the record. The .mb file then holds only
    // its 4096-byte header.
    demo::writeTable(path("short.db"), fields, {{1, "ten chars!"}, {2, QString(10, 'y')}});
    EXPECT_EQ(QFileInfo(path("short.mb")).size(), 4096) << "only the blob file's header";
    auto t = Table::open(path("short.db"));
    ASSERT_TRUE(t->next());
    EXPECT_EQ(t->text(1), "ten chars!");

    // An 11-character memo no longer fits, so the blob file grows past its header. The blob file
    // takes the upper-case table name, LONG.MB.
    demo::writeTable(path("LONG.DB"), fields, {{1, QString(11, 'z')}});
    EXPECT_GT(QFileInfo(path("LONG.MB")).size(), 4096);
    auto l = Table::open(path("LONG.DB"));
    ASSERT_TRUE(l->next());
    EXPECT_EQ(l->text(1), QString(11, 'z'));
}

TEST_F(ParadoxWriterTest, ManyRowsFollowTheBlockChainInOrder)
{
    // A block size of 1024 and 20000 rows force many chained blocks. The writer is finished and
    // destroyed in the inner scope before the file is opened.
    const int rows = 20000;
    {
        TableWriter w(path("many.db"), {{"N", FieldType::Long}, {"Text", FieldType::Alpha, 12}},
            {1252, 0, 1024});
        for (int i = 0; i < rows; ++i)
            w.append({i, QString("row %1").arg(i)});
        w.finish();
        EXPECT_EQ(w.rowCount(), rows);
    }
    auto t = Table::open(path("many.db"));
    EXPECT_EQ(t->info().recordCount, rows);
    int seen = 0;
    while (t->next()) {
        ASSERT_EQ(t->integer(0), seen);
        ASSERT_EQ(t->text(1), QString("row %1").arg(seen));
        ++seen;
    }
    EXPECT_EQ(seen, rows);
}

TEST_F(ParadoxWriterTest, EmptyTableHasFieldsAndNoRows)
{
    demo::writeTable(path("empty.db"), {{"Name", FieldType::Alpha, 10}}, {});
    auto t = Table::open(path("empty.db"));
    EXPECT_EQ(t->info().recordCount, 0);
    EXPECT_EQ(t->fields().size(), 1u);
    EXPECT_FALSE(t->next());
}

TEST_F(ParadoxWriterTest, TextIsStoredInTheTablesCodePage)
{
    // Both the field name and the value, with their accented letters, must survive each code page
    // in text() and in utf8Text().
    for (int codePage : {1252, 850, 437}) {
        const QString file = path(QString("cp%1.db").arg(codePage));
        demo::writeTable(
            file, {{"Näme", FieldType::Alpha, 20}}, {{"Zoë Größe"}}, {codePage, 0, 4096});
        auto t = Table::open(file);
        EXPECT_EQ(t->info().codePage, codePage);
        EXPECT_EQ(t->fields()[0].name, "Näme");
        ASSERT_TRUE(t->next());
        EXPECT_EQ(t->text(0), "Zoë Größe") << codePage;
        std::string buffer;
        EXPECT_EQ(t->utf8Text(0, buffer), QByteArrayView("Zoë Größe")) << codePage;
    }
}

TEST_F(ParadoxWriterTest, BadFieldsAndValuesAreErrorsNamingTheFile)
{
    struct Case {
        const char* what;
        std::vector<FieldInfo> fields;
        QVariantList row;
    };
    // Each case must throw, either from the constructor or from append, with the file path and a
    // non-empty problem. An empty row reaches append only in cases where the fields themselves are
    // invalid.
    const std::vector<Case> cases = {
        {"alpha without width", {{"A", FieldType::Alpha}}, {}},
        {"alpha too wide", {{"A", FieldType::Alpha, 256}}, {}},
        {"BCD with 33 decimals", {{"B", FieldType::Bcd, 33}}, {}},
        {"empty field name", {{"", FieldType::Long}}, {}},
        {"text too long", {{"A", FieldType::Alpha, 3}}, {"four"}},
        {"short out of range", {{"S", FieldType::Short}}, {40000}},
        {"not a number", {{"N", FieldType::Number}}, {"abc"}},
        {"invalid date", {{"D", FieldType::Date}}, {QDate()}},
        {"too many BCD digits", {{"B", FieldType::Bcd, 30}}, {"123.5"}},
        {"wrong value count", {{"A", FieldType::Long}}, {1, 2}},
    };
    for (const Case& c : cases) {
        // Every case writes to the same path.
        const QString file = path("bad.db");
        try {
            TableWriter w(file, c.fields);
            w.append(c.row);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const paradox::Error& e) {
            EXPECT_EQ(e.file(), file) << c.what;
            EXPECT_FALSE(e.problem().isEmpty()) << c.what;
        }
    }
    // A path inside a directory that does not exist fails when the writer is constructed.
    EXPECT_THROW(
        TableWriter(dir.filePath("missing/dir/t.db"), {{"A", FieldType::Long}}), paradox::Error);
}

// A second opinion on the header and records: the C library reads our file.
TEST_F(ParadoxWriterTest, PxlibReadsTheWrittenTable)
{
    const QString file = path("px.db");
    demo::writeTable(file,
        {{"Id", FieldType::Long}, {"Name", FieldType::Alpha, 20}, {"Qty", FieldType::Short},
            {"Amount", FieldType::Money}, {"Day", FieldType::Date}, {"Flag", FieldType::Logical}},
        {{7, "Baker", -3, 99.25, QDate(1970, 1, 2), true},
            {8, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}},
        {1252, 1, 4096});
    // pxlib allocates each value and the row array. Non-null Alpha strings are freed separately
    // before their value structs.
    pxdoc_t* doc = PX_new();
    ASSERT_EQ(PX_open_file(doc, QFile::encodeName(file).constData()), 0);
    EXPECT_EQ(PX_get_num_records(doc), 2);
    EXPECT_EQ(PX_get_num_fields(doc), 6);
    EXPECT_STREQ(PX_get_fields(doc)[1].px_fname, "Name");
    pxval_t** row = PX_retrieve_record(doc, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[0]->value.lval, 7);
    EXPECT_EQ(QByteArray(row[1]->value.str.val, row[1]->value.str.len), "Baker");
    EXPECT_EQ(row[2]->value.lval, -3);
    EXPECT_EQ(row[3]->value.dval, 99.25);
    // pxlib's date is compared as QDate's Julian day number shifted by a fixed offset.
    EXPECT_EQ(row[4]->value.lval, QDate(1970, 1, 2).toJulianDay() - 1721425);
    // A true logical reads as 1 in pxlib.
    EXPECT_EQ(row[5]->value.lval, 1);
    for (int i = 0; i < 6; ++i) {
        if (row[i]->type == pxfAlpha && !row[i]->isnull)
            doc->free(doc, row[i]->value.str.val);
        doc->free(doc, row[i]);
    }
    doc->free(doc, row);
    // The second record has no non-null Alpha string, so only the value structs and the array are
    // freed.
    row = PX_retrieve_record(doc, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row[1]->isnull);
    EXPECT_TRUE(row[2]->isnull);
    EXPECT_TRUE(row[5]->isnull);
    for (int i = 0; i < 6; ++i)
        doc->free(doc, row[i]);
    doc->free(doc, row);
    PX_close(doc);
    PX_delete(doc);
}

} // namespace
