#pragma once

// One-call table writing for tests: a small Paradox table from code.
//
//   demo::writeTable(dir + "/LClient.DB",
//                    {{"ClientID", paradox::FieldType::Long},
//                     {"SearchName", paradox::FieldType::Alpha, 40}},
//                    {{1, "Smith, Ann"}, {2, QVariant()}});

#include "data/paradox/ParadoxWriter.h"

#include <QList>
#include <QVariantList>

namespace demo {

inline void writeTable(const QString& dbPath, std::vector<paradox::FieldInfo> fields,
    const QList<QVariantList>& rows, const paradox::WriterOptions& options = {})
{
    paradox::TableWriter writer(dbPath, std::move(fields), options);
    for (const QVariantList& row : rows)
        writer.append(row);
    writer.finish();
}

} // namespace demo
