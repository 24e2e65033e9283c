#pragma once

// A complete, invented agency database in Paradox format, for demonstrations,
// tests and benchmarks. The same seed, client count and date give the same files.

#include <QDate>
#include <QString>

#include <functional>
#include <map>

namespace demo {

// Called with a short message after each stage ("LClient: 300 rows").
using DemoProgress = std::function<void(const QString& message)>;

struct DemoSummary {
    std::map<QString, qint64> rowCounts; // table file name -> rows written
    qint64 totalRows() const;
};

// Writes under programDir: data/, system/, shared/, private/, users/TULMW.INI,
// startup.ini and Disclaim.txt. asOf is the last day of the history (today
// when invalid). Throws paradox::Error when a file cannot be written.
DemoSummary makeDemoDatabase(const QString& programDir, int clients, quint64 seed,
    const DemoProgress& progress = {}, QDate asOf = {});

} // namespace demo
