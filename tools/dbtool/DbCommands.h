#pragma once

// The commands of merivane-dbtool. Each writes its results to out, its
// messages to err, and returns the process exit code.

#include <QString>
#include <QStringList>

#include <cstdio>

namespace dbtool {

enum ExitCode { Ok = 0, Failed = 1, Usage = 2 };

// Refuses a directory that holds anything unless force is set: an agency's
// tables there would be overwritten.
int makeDemo(const QString& dir, int clients, quint64 seed, bool force, FILE* out, FILE* err);
int listTables(const QString& dir, const QString& password, FILE* out, FILE* err);
int dumpTable(const QString& dir, const QString& table, bool csv, const QString& password,
    FILE* out, FILE* err);

// The .db files under dir (and its data, system and shared folders), sorted.
QStringList findTables(const QString& dir);

} // namespace dbtool
