// A second opinion: pxlib reads the sample tables that have no .MB file and
// are not encrypted (its blob functions abort), and must agree with us.

#include "data/paradox/ParadoxTable.h"
#include "support/TestPaths.h"

extern "C" {
#include <paradox.h>
}

#include <QDirIterator>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace paradox;

namespace {

// Added to a raw Paradox day count, this gives the Julian day that QDate uses, as the date and
// timestamp comparisons below do.
constexpr long kJulianDayOfDayZero = 1721425;

// Owns one pxlib document. It is created with the struct and closed and deleted in the destructor,
// so an ASSERT that returns early still releases it.
struct PxDoc {
    pxdoc_t* doc = PX_new();
    ~PxDoc()
    {
        PX_close(doc);
        PX_delete(doc);
    }
};

// pxlib 0.6.8 returns success with the raw minimum for an empty integer field.
bool pxLongNull(pxdoc_t* doc, char* data, long* value)
{
    // A return code of 0 counts as empty, and so does the lowest long value that pxlib reports for
    // an empty field.
    const int rc = PX_get_data_long(doc, data, 4, value);
    return rc == 0 || *value == -2147483647L - 1;
}

bool pxShortNull(pxdoc_t* doc, char* data, short* value)
{
    const int rc = PX_get_data_short(doc, data, 2, value);
    return rc == 0 || *value == -32768;
}

QByteArray pxBcd(pxdoc_t* doc, char* data, int decimals)
{
    char* value = nullptr;
    if (PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(data), decimals, &value) <= 0
        || !value)
        return {};
    QByteArray out(value);
    doc->free(doc, value);
    return out;
}

QByteArray pxText(pxdoc_t* doc, char* data, int len, bool bytes)
{
    char* value = nullptr;
    const int rc = bytes ? PX_get_data_bytes(doc, data, len, &value)
                         : PX_get_data_alpha(doc, data, len, &value);
    if (rc <= 0 || !value)
        return {};
    // Byte fields are copied at full length because they may contain zeros, while alpha text stops
    // at its first zero.
    QByteArray out = bytes ? QByteArray(value, len) : QByteArray(value);
    doc->free(doc, value);
    return out;
}

// Compares one field of the current record; returns a description of the
// difference, or an empty string.
QString compareField(pxdoc_t* doc, char* data, const Table& table, int f)
{
    const FieldInfo& info = table.fields()[size_t(f)];
    const bool null = table.isNull(f);
    long l = 0;
    double dbl = 0;
    short s = 0;
    char b = 0;
    switch (info.type) {
    case FieldType::Alpha: {
        const QByteArray raw = table.bytes(f);
        // Our raw alpha bytes are cut at the first zero byte to match pxlib's zero-terminated
        // text, so an all-zero field is empty on both sides.
        const QByteArray ours = raw.left(raw.indexOf('\0') < 0 ? raw.size() : raw.indexOf('\0'));
        return pxText(doc, data, info.size, false) == ours ? QString() : QStringLiteral("alpha");
    }
    case FieldType::Bytes:
        // Null byte fields are not compared at all.
        return null || pxText(doc, data, info.size, true) == table.bytes(f)
            ? QString()
            : QStringLiteral("bytes");
    case FieldType::Short:
        if (pxShortNull(doc, data, &s) != null || (!null && s != table.integer(f)))
            return QStringLiteral("short");
        return {};
    case FieldType::Long:
    case FieldType::AutoInc:
        if (pxLongNull(doc, data, &l) != null || (!null && l != table.integer(f)))
            return QStringLiteral("long");
        return {};
    case FieldType::Date:
        if (pxLongNull(doc, data, &l) != null
            || (!null && l + kJulianDayOfDayZero != table.date(f).toJulianDay()))
            return QStringLiteral("date");
        return {};
    case FieldType::Time:
        if (pxLongNull(doc, data, &l) != null
            || (!null && l != table.time(f).msecsSinceStartOfDay()))
            return QStringLiteral("time");
        return {};
    case FieldType::Number:
    case FieldType::Money:
        if ((PX_get_data_double(doc, data, 8, &dbl) == 0) != null
            || (!null && dbl != table.number(f)))
            return QStringLiteral("number");
        return {};
    case FieldType::Timestamp:
        // pxlib's double counts milliseconds from day zero. Whole days become a Julian date and
        // the remainder becomes the time after midnight UTC, so 3 * 86400000 + 5000 is day 3 at
        // 00:00:05.
        if ((PX_get_data_double(doc, data, 8, &dbl) == 0) != null)
            return QStringLiteral("timestamp null");
        return null
                || QDateTime(QDate::fromJulianDay(qint64(dbl / 86400000) + kJulianDayOfDayZero),
                       QTime(0, 0), Qt::UTC)
                        .addMSecs(qint64(std::fmod(dbl, 86400000.0)))
                    == table.timestamp(f)
            ? QString()
            : QStringLiteral("timestamp");
    case FieldType::Logical:
        if ((PX_get_data_byte(doc, data, 1, &b) == 0) != null
            || (!null && (b != 0) != table.logical(f)))
            return QStringLiteral("logical");
        return {};
    case FieldType::Bcd: {
        // pxlib keeps about 19 digits; compare as numbers.
        const QByteArray text = pxBcd(doc, data, info.size);
        if (null)
            return {};
        const double px = std::strtod(text.constData(), nullptr);
        // A relative tolerance of 1e-12 of pxlib's value, which becomes an absolute 1e-12 for
        // magnitudes below 1.
        return std::fabs(px - table.number(f)) <= 1e-12 * std::max(1.0, std::fabs(px))
            ? QString()
            : QStringLiteral("bcd");
    }
    default:
        return QStringLiteral("unexpected type");
    }
}

bool hasBlobFields(const Table& table)
{
    // Memo through Graphic are taken as one contiguous range of FieldType values; any of them
    // means the table has a blob file.
    for (const FieldInfo& field : table.fields())
        if (field.type >= FieldType::Memo && field.type <= FieldType::Graphic)
            return true;
    return false;
}

} // namespace

TEST(ParadoxTablePxlib, AgreesOnTablesWithoutBlobFiles)
{
    PX_boot();
    int tables = 0;
    qint64 values = 0;
    QDirIterator it(
        samplesDir(), {QStringLiteral("*.db")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // With password "123" and code page 1252 every sample opens; encrypted and blob tables are
        // then skipped, because pxlib is only run on the others.
        auto table = Table::open(path, OpenOptions {QStringLiteral("123"), 1252});
        if (hasBlobFields(*table) || table->info().encrypted)
            continue;
        SCOPED_TRACE(path.toStdString());
        PxDoc px;
        ASSERT_EQ(PX_open_file(px.doc, QFile::encodeName(path).constData()), 0);
        // The record counts must agree first. pxlib then fetches record r by index while our table
        // advances with next().
        ASSERT_EQ(PX_get_num_records(px.doc), table->info().recordCount);
        std::vector<char> data(size_t(table->info().recordSize));
        for (int r = 0; table->next(); ++r) {
            ASSERT_TRUE(PX_get_record(px.doc, r, data.data()));
            for (int f = 0; f < int(table->fields().size()); ++f) {
                // Each field is found by its offset in pxlib's raw record buffer; the const_cast
                // is there because pxlib's getters take a non-const pointer.
                const char* at = data.data() + table->fields()[size_t(f)].offset;
                const QString diff = compareField(px.doc, const_cast<char*>(at), *table, f);
                ASSERT_TRUE(diff.isEmpty())
                    << "row " << r << " field " << f << ": " << diff.toStdString();
                ++values;
            }
        }
        ++tables;
    }
    PX_shutdown();
    // The lower bounds on tables and values read keep the test from passing when the samples are
    // missing or mostly skipped.
    EXPECT_GE(tables, 40);
    EXPECT_GT(values, 100000);
}
