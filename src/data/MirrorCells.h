#pragma once

// How the cache stores a Paradox record: shared by the mirror, which writes
// whole tables, and the client slice, which keeps one client's rows.

#include "data/paradox/ParadoxTable.h"

#include <QByteArrayView>

#include <sqlite3.h>

#include <string>

enum class Kind { Text, Integer, Logical, Real, Date, Time, Timestamp, Blob };

Kind kindOf(paradox::FieldType type);
// The column type a field of this kind gets: INTEGER, REAL, BLOB or TEXT.
const char* sqlType(Kind kind);

// A field's value as the cache stores it. Text is UTF-8 straight from the
// record, or from the field's own buffer; either stays put until the scan
// moves or the buffer changes, so it is bound without a copy.
struct Cell {
    int type = SQLITE_NULL; // or SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB
    qint64 integer = 0;
    double real = 0;
    QByteArrayView bytes;
};

// Field f of the scan's current record.
Cell cellOf(Kind kind, const paradox::Table& t, int f, std::string& buffer);

// A value kept apart from its row: numbers in place, text and blob bytes in
// an arena its holder keeps.
struct StoredValue {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    size_t offset = 0; // of text and blob bytes in the arena
    size_t size = 0;
};

// Copies a cell's bytes into the arena.
StoredValue store(const Cell& c, std::string& arena);

// Rows keep the order of the table's block list: a row's rowid is its
// block's key times 2^16 plus its place in the block. A full mirror spaces
// the keys 2^20 apart, so blocks a later refresh finds between two others
// (a keyed table's block split) get keys in the gap.
constexpr int kRowBits = 16;
constexpr qint64 kKeySpacing = qint64(1) << 20;

constexpr qint64 rowidOf(qint64 key, int recordInBlock)
{
    return key << kRowBits | recordInBlock;
}
