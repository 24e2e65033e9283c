/*
 * Checks that the SQLite mirror of every sample table matches the table reader cell for cell. The
 * test walks the samples directory and hands each table file to checkSample. checkSample copies
 * the table and its same-named companion files into a fresh data directory, opens it through
 * paradox::Table and through a ClientDatabase query ordered by rowid, and steps both together,
 * passing each field to expectSameCell. A table the reader cannot open must instead make the query
 * throw DatabaseError.
 */
#include "data/ClientDatabase.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using paradox::FieldType;

namespace {

// Compares one mirrored cell with what the table reader gives for it.
void expectSameCell(const paradox::Table& t, int f, const Query& q, const QString& where)
{
    const auto type = t.fields()[f].type;
    // Nullness must agree first, and a null cell ends the check, since the typed getters below
    // have nothing to compare for it.
    ASSERT_EQ(q.isEmpty(f), t.isNull(f)) << where.toStdString();
    if (t.isNull(f))
        return;
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        EXPECT_EQ(q.storedText(f), t.text(f)) << where.toStdString();
        break;
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        EXPECT_EQ(q.integer(f), t.integer(f)) << where.toStdString();
        break;
    case FieldType::Logical:
        EXPECT_EQ(q.logical(f), t.logical(f)) << where.toStdString();
        break;
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Bcd:
        EXPECT_DOUBLE_EQ(q.number(f), t.number(f)) << where.toStdString();
        break;
    case FieldType::Date:
        // Only dates from year 1 onward are compared; for earlier reader dates the mirrored value
        // gets no check.
        if (t.date(f).year() >= 1) {
            EXPECT_EQ(q.date(f), t.date(f)) << where.toStdString();
        }
        break;
    case FieldType::Time:
        // Only the first eight characters, HH:mm:ss, are compared, so any fraction of a second in
        // the mirrored text is ignored.
        EXPECT_EQ(q.text(f).left(8), t.time(f).toString("HH:mm:ss")) << where.toStdString();
        break;
    case FieldType::Timestamp: {
        const QString expected = t.timestamp(f).toString("yyyy-MM-dd HH:mm:ss");
        // Only the prefix that the reader's formatted timestamp covers is compared, so anything
        // the mirror stores after the seconds does not count.
        EXPECT_EQ(q.text(f).left(expected.size()), expected) << where.toStdString();
        break;
    }
    default:
        // Every other type is compared as raw bytes: the mirrored value's bytes against the
        // reader's field bytes.
        EXPECT_EQ(q.value(f).toByteArray(), t.bytes(f)) << where.toStdString();
    }
}

// Mirrors one sample table alone in a data directory and checks every cell
// against the reader; a table the reader refuses must give an error too.
void checkSample(const QString& dbPath)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath("data");
    const QFileInfo info(dbPath);
    // Copies every file whose base name matches the table's, so companion files such as its .MB
    // travel with it, while other tables from the same sample directory stay out.
    for (const QFileInfo& f : info.dir().entryInfoList(QDir::Files)) {
        if (f.completeBaseName() == info.completeBaseName())
            QFile::copy(f.filePath(), root.filePath("data/" + f.fileName()));
    }
    Directories dirs;
    dirs.DataDir = root.filePath("data");
    dirs.PrivateDir = root.path();
    DatabaseSettings settings;
    settings.TablePassword = "123"; // the password of the protected samples
    // The reader gets the same password and code page as the database settings, so both sides
    // decode the table alike.
    paradox::OpenOptions options {settings.TablePassword, settings.DefaultCodePage};

    std::unique_ptr<paradox::Table> table;
    // A table the reader refuses leaves table null; the error is swallowed here and the database
    // side is expected to fail below.
    try {
        table = paradox::Table::open(root.filePath("data/" + info.fileName()), options);
    } catch (const paradox::Error&) {
    }
    ClientDatabase db(dirs, settings);
    Query q(db, "SELECT * FROM " + sqlIdent(info.completeBaseName()) + " ORDER BY rowid");
    if (!table) {
        EXPECT_THROW(q.exec(), DatabaseError) << dbPath.toStdString();
        return;
    }
    q.exec();
    int row = 0;
    // Reader and query advance in step: each reader row needs a query row, and once the reader
    // ends the query must have no rows left, so missing or extra mirrored rows both fail.
    while (table->next()) {
        ASSERT_TRUE(q.next()) << dbPath.toStdString() << " row " << row;
        for (int f = 0; f < int(table->fields().size()); ++f)
            expectSameCell(*table, f, q, QString("%1 row %2 field %3").arg(dbPath).arg(row).arg(f));
        ++row;
    }
    EXPECT_FALSE(q.next()) << dbPath.toStdString();
}

} // namespace

TEST(MirrorSamples, EverySampleTableMirrorsCellForCell)
{
    QDirIterator it(samplesDir(), {"*.db", "*.DB"}, QDir::Files, QDirIterator::Subdirectories);
    int tables = 0;
    while (it.hasNext()) {
        checkSample(it.next());
        ++tables;
    }
    // Requiring at least 50 tables keeps an empty or misplaced samples directory from passing
    // silently.
    EXPECT_GE(tables, 50);
}
