#pragma once

#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "output/PageDocument.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

// What a report printed on an empty cache, and which of the named tables it
// left copied whole in the cache.
struct EmptyCacheRun {
    QStringList lines; // every page's lines, in page order
    QStringList copied;
};

// Runs a report (run() prints it on `database`, which it must not replace)
// on an empty cache, with client slices allowed or not.
template <typename Run>
EmptyCacheRun runOnEmptyCache(const Directories& dirs, std::unique_ptr<ClientDatabase>& database,
    bool slices, const QStringList& tables, Run run)
{
    database.reset();
    QDir(dirs.PrivateDir).removeRecursively();
    QDir().mkpath(dirs.PrivateDir);
    database = std::make_unique<ClientDatabase>(dirs);
    if (slices)
        database->allowSlices(0);
    const PageDocument& doc = run();
    EmptyCacheRun result;
    for (int p = 1; p <= doc.pageCount(); ++p)
        result.lines << doc.textLines(p);
    for (const QString& table : tables) {
        if (database->isMirrored(table, QStringLiteral("DbMain")))
            result.copied << table;
    }
    return result;
}

// Runs a report on an empty cache with client slices, then again with whole
// copies: the second copies every named table and prints the same lines as
// the first. What the first run printed and copied.
template <typename Run>
EmptyCacheRun expectSlicesPrintAsCopies(const Directories& dirs,
    std::unique_ptr<ClientDatabase>& database, const QStringList& tables, Run run)
{
    const EmptyCacheRun sliced = runOnEmptyCache(dirs, database, true, tables, run);
    const EmptyCacheRun copied = runOnEmptyCache(dirs, database, false, tables, run);
    EXPECT_EQ(copied.copied, tables);
    EXPECT_EQ(sliced.lines, copied.lines);
    return sliced;
}
