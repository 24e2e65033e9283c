#pragma once

// The header of a Paradox .DB file: table layout, fields, block geometry.

#include "ByteSource.h"
#include "CodePageDecoder.h"
#include "ParadoxTable.h"

#include <memory>
#include <vector>

namespace paradox {

struct TableHeader {
    TableInfo info;
    std::vector<FieldInfo> fields;
    int headerSize = 0;
    int firstBlock = 0;
    int availableBlocks = 0; // whole data blocks the file holds
    quint32 encryption = 0; // 0 = not encrypted
    std::shared_ptr<CodePageDecoder> codec;

    // Validates everything the scan relies on; throws Error naming path.
    static TableHeader parse(ByteSource& source, const QString& path, const OpenOptions& options);
};

} // namespace paradox
