#pragma once

#include "output/definitions/DataConnection.h"
#include "output/definitions/ReportDefinition.h"

#include <QHash>

class ReportCanvas;
struct ReportContext;

namespace rdef {

// The data connections a window offers its definitions, by name.
using Connections = QHash<QString, DataConnection*>;

// Lays a report definition out on the canvas: page header and footer on every
// page, the report header once, each detail band once per row of its
// connection (with its column and group headers and footers), the summary at
// the end. Every connection is put on its first row before printing; fields of
// a connection no band walks read that row. Throws DefinitionError when the
// definition reads a connection or field that is not offered; polls the
// context's Cancel flag once per row.
void executeDefinition(ReportCanvas& canvas, const ReportDefinition& definition,
    const Connections& connections, const ReportContext& ctx);

// Puts the definition's margins in force (the job's page header may call it).
void applyDefinitionMargins(ReportCanvas& canvas, const ReportDefinition& definition);

} // namespace rdef
