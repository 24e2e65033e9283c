#pragma once

#include <QString>

class ClientDatabase;
class ReportCanvas;
struct ReportContext;

// Said wherever a job or window needs the client database start-up could not
// open.
QString databaseNotOpenMessage();

// The job's client database; throws DatabaseError when start-up could not open
// it.
ClientDatabase& requireDatabase(const ReportContext& ctx);

// Lets the status window paint, then ends the printout when the user cancelled.
void checkReportCancel(ReportCanvas& canvas, const ReportContext& ctx);
