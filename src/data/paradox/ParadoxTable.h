#pragma once

// Read-only reader for Paradox tables (.DB with optional .MB blob file),
// file format levels 3.0 to 7.x.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace paradox {

// Field type codes as stored in the table header.
enum class FieldType : quint8 {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Money = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FormattedMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

QString fieldTypeName(FieldType type);

struct FieldInfo {
    QString name;
    FieldType type = FieldType::Alpha;
    int size = 0; // bytes in the record (for BCD: the number of decimals)
    int offset = 0; // byte offset inside the record
};

struct TableInfo {
    int fileVersion = 0; // 30, 35, 40, 50, 70 (format level x 10)
    int recordSize = 0;
    qint64 recordCount = 0; // as the header states it
    int blockSize = 0; // bytes
    int codePage = 0; // as stored; 0 = unknown
    int keyFieldCount = 0;
    bool encrypted = false;
    bool hasBlobFile = false;
};

// Every problem with a table: names the file and says what is wrong.
class Error : public std::runtime_error {
public:
    Error(const QString& file, const QString& problem);
    QString file() const { return file_; }
    QString problem() const { return problem_; }
    QString message() const; // "<file>: <problem>"

private:
    QString file_;
    QString problem_;
};

struct OpenOptions {
    QString password; // for protected tables
    int defaultCodePage = 1252; // used when the header says 0
};

class Table {
public:
    // Throws Error for a missing, unreadable, corrupt or protected (wrong password) table.
    static std::unique_ptr<Table> open(const QString& dbPath, const OpenOptions& options = {});
    // The same from bytes in memory (.DB and, when the table has blob fields,
    // .MB contents); name stands for the file in error messages.
    static std::unique_ptr<Table> openMemory(const QByteArray& db, const QByteArray& mb,
        const QString& name, const OpenOptions& options = {});
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    QString path() const;
    const TableInfo& info() const;
    const std::vector<FieldInfo>& fields() const;
    int fieldIndex(QStringView name) const; // case-insensitive; -1 when absent

    // Sequential scan in physical order. next() moves to the next record and
    // returns false after the last one; it throws Error on a corrupt block.
    bool next();
    void rewind();
    qint64 recordNumber() const; // 0-based position of the current record in the scan

    // Where the current record lies: its data block (1-based, as numbered in
    // the file) and its place in that block.
    int blockNumber() const;
    int recordInBlock() const;
    // A fingerprint of the current block's records: their bytes and count.
    quint64 blockFingerprint() const;
    // Records in the current record's block.
    int recordsInBlock() const;
    // Moves past the rest of the current block to the first record of the
    // next one that holds any: the blocks in list order, without stepping
    // through their records. False after the last one.
    bool nextBlock();
    // Puts the scan on the first record of one data block, so that its
    // records can be read alone; false when the block holds none. next()
    // then stops at the end of that block, until rewind().
    bool seekBlock(int number);

    // Typed access to the current record. An empty field is null: isNull()
    // is true and the accessors return empty text, 0, false or an invalid date.
    bool isNull(int field) const;
    QString text(int field) const; // alpha, memo and formatted memo text
    // The same text as UTF-8: a view of the record itself when its bytes are
    // plain ASCII, else converted into buffer (which the view then shows).
    // Valid until the scan moves or buffer changes.
    QByteArrayView utf8Text(int field, std::string& buffer) const;
    qint64 integer(int field) const; // short, long, autoincrement, logical
    double number(int field) const; // number, money, BCD and the integer types
    QString decimal(int field) const; // BCD with all its digits, e.g. "-12.5000"
    bool logical(int field) const;
    QDate date(int field) const;
    QTime time(int field) const;
    QDateTime timestamp(int field) const; // wall time as stored, in Qt::UTC (no zone in the file)
    QByteArray bytes(
        int field) const; // bytes field or blob data (a graphic keeps its 8-byte header)
    qint64 blobSize(int field) const; // length of a memo or blob without reading it

    // The value in its natural type; QVariant() for an empty field.
    QVariant value(int field) const;

private:
    Table();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace paradox
