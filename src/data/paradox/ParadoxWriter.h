#pragma once

// Streaming writer for Paradox 7.x tables (.DB, plus a .MB file for long
// memos and blobs). Memory use does not grow with the number of rows.

#include "data/paradox/ParadoxTable.h"

#include <QFile>
#include <QVariantList>

#include <memory>
#include <vector>

namespace paradox {

struct WriterOptions {
    int codePage = 1252; // text and field names are stored in this code page
    int keyFieldCount = 0; // leading fields that form the primary key
    int blockSize = 4096; // 1024 .. 32768, a multiple of 1024
    int changeCount = 0; // the header's change counter, bumped by every edit of the table
};

// Field sizes: alpha and bytes take their width (1..255); BCD takes its
// number of decimals (0..32); memos and blobs take their bytes in the record
// (11..250, default 60), of which all but the last 10 hold the start of the
// text, so short memos need no room in the .MB file. A table with memo or
// blob fields always gets a .MB file. Other types have fixed sizes and a
// size of 0 means the type's own.
class TableWriter {
public:
    // Throws Error for invalid fields or options, or a file that cannot be created.
    TableWriter(
        const QString& dbPath, std::vector<FieldInfo> fields, const WriterOptions& options = {});
    ~TableWriter(); // finishes the table when finish() was not called
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    // One value per field, QVariant() for an empty field. Dates take QDate,
    // times QTime, timestamps QDateTime, BCD a number or a decimal string
    // ("-12.5000"), memos QString, blobs QByteArray, autoincrement QVariant()
    // for the next number. Throws Error on a bad value or a write failure.
    void append(const QVariantList& values);

    // Writes the header and closes the files. Throws Error on failure.
    void finish();

    const std::vector<FieldInfo>& fields() const { return fields_; }
    int recordSize() const { return recordSize_; }
    qint64 rowCount() const { return rowCount_; }

private:
    void encodeField(size_t index, const QVariant& value);
    void writeBlob(const FieldInfo& field, char* out, const QVariant& value);
    void openBlobFile();
    qint64 storeBlob(const QByteArray& data);
    void flushBlock();
    int headerSize() const;
    QByteArray buildHeader() const;

    struct Impl;
    std::unique_ptr<Impl> d;
    std::vector<FieldInfo> fields_;
    int recordSize_ = 0;
    qint64 rowCount_ = 0;
};

// Bytes a field of this type and declared size takes in the record.
int recordBytes(FieldType type, int size);

} // namespace paradox
