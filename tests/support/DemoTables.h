#pragma once

#include "core/StartupConfig.h"
#include "data/demo/DemoSchema.h"
#include "data/demo/FixtureWriter.h"

#include <QList>
#include <QVariantMap>

// Writes a table of the demo schema into the agency directories with only
// the named fields set; the others stay empty.
inline void writeDemoTable(
    const Directories& dirs, demo::DemoTable table, const QList<QVariantMap>& rows)
{
    const demo::TableSchema& s = demo::tableSchema(table);
    QList<QVariantList> out;
    for (const QVariantMap& m : rows) {
        QVariantList r;
        for (const auto& f : s.fields)
            r << m.value(f.name);
        out << r;
    }
    const QString dir = s.folder == "data" ? dirs.DataDir
        : s.folder == "system"             ? dirs.SystemDir
                                           : dirs.SharedDir;
    demo::writeTable(dir + "/" + s.fileName, s.fields, out);
}
