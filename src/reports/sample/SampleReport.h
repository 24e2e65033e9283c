#pragma once

#include "output/Furniture.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"

class ClientDatabase;

// A report that shows what the page engine can do before real reports
// exist: tab stops, boxes and shading, fonts, lines, a chart picture, the
// page furniture for a client and a long table that breaks pages with its
// headings repeated.
struct SampleOptions {
    int clientId = 0; // 0: the first client of the database
    int dependentId = 0;
    int rows = 60; // rows of the long table
};

// The first client of LClient (lowest ClientID, then DependentID). Throws
// DatabaseError when the table has no rows.
ClientInfo firstClient(ClientDatabase& db);

// The furniture values of the sample for the canvas's orientation.
FurnitureVariant sampleFurniture(Orientation orientation);

// Texts the report prints, for tests and callers.
namespace sample {
inline const QString Title = QStringLiteral("\tMerivane Sample Report");
inline const QString TableHeading = QStringLiteral("Numbers and page breaks");
} // namespace sample

void printSample(ReportCanvas& canvas, ReportContext& ctx, const SampleOptions& options);

// "Page n" centred at the foot of the page; the sample's page footer event.
void printSamplePageFooter(ReportCanvas& canvas);
