#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class ClientDatabase;
struct sqlite3_stmt;

// A report's own working table. It lives in the user's scratch store (schema
// "scratch" of the client database's connection), so two users running the
// same report never meet. Queries name it with or without "scratch.".
class ScratchTable {
public:
    enum class Type { Text, Number, Integer, Date, Logical, Memo };
    struct Field {
        QString name;
        Type type = Type::Text;
    };

    // Creates the table, or empties and creates it again.
    ScratchTable(ClientDatabase& db, const QString& name, const QList<Field>& fields);
    ~ScratchTable();
    ScratchTable(const ScratchTable&) = delete;
    ScratchTable& operator=(const ScratchTable&) = delete;

    QString name() const { return name_; }

    // One row, values in field order (fewer values leave the rest empty). A
    // QDate is stored as ISO text, a bool as 0/1, a null QVariant as empty.
    void append(const QVariantList& values);

    static bool exists(ClientDatabase& db, const QString& name);
    static void drop(ClientDatabase& db, const QString& name); // no error when absent

private:
    ClientDatabase& db_;
    QString name_;
    int fieldCount_ = 0;
    sqlite3_stmt* insert_ = nullptr;
};

// Removes the scratch tables the reports leave behind (pTemp, aTemp, AnnTemp,
// sTemp, vTemp, vLTemp, oTable, tmpTable, totTemp) from the user's store.
// A table that cannot be dropped is skipped.
void deleteScratchTables(ClientDatabase& db);
