/*
 * Holds the guards that report jobs share. A missing database in the context becomes a
 * DatabaseError. The cancel check pumps the status window before asking the context whether to
 * abort the canvas.
 */
#include "ui/ReportJobChecks.h"

#include "data/DatabaseError.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"

QString databaseNotOpenMessage()
{
    return QStringLiteral("The client database is not open.");
}

ClientDatabase& requireDatabase(const ReportContext& ctx)
{
    if (!ctx.database)
        throw DatabaseError(databaseNotOpenMessage());
    return *ctx.database;
}

void checkReportCancel(ReportCanvas& canvas, const ReportContext& ctx)
{
    // Events are processed first, so a Cancel click still waiting in the queue counts in this
    // check.
    if (ctx.status)
        ctx.status->processEvents();
    if (ctx.cancelRequested())
        canvas.abort();
}
