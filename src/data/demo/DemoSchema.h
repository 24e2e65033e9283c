#pragma once

// Tables of the demo database: folder, file name, fields and storage options.

#include "data/paradox/ParadoxWriter.h"

#include <vector>

namespace demo {

enum class DemoTable {
    LClient,
    Stock,
    SDeposit,
    Annuity,
    ADeposit,
    Vann,
    VannSA,
    VannTx,
    VLife,
    VLifeSA,
    VLifeTx,
    Policy,
    OAssets,
    PrBalHst,
    DstSpHst,
    Pcrd,
    ComAgent,
    Company,
    PType,
    Brokers,
    RecCode,
    Cusip,
    Count
};

struct TableSchema {
    QString folder; // "data", "system" or "shared"
    QString fileName; // e.g. "LClient.DB"
    std::vector<paradox::FieldInfo> fields;
    paradox::WriterOptions options;
};

const TableSchema& tableSchema(DemoTable table);

} // namespace demo
