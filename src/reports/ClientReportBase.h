#pragma once

#include "ui/ReportJobChecks.h"

class ClientDatabase;
class ReportCanvas;
struct ReportContext;

// What every client report's print routines work on: the page, the job's
// context, the window's options and the open client database.
template <class Options> class ClientReportBase {
protected:
    ClientReportBase(ReportCanvas& canvas, ReportContext& ctx, const Options& options)
        : canvas_(canvas)
        , ctx_(ctx)
        , opt_(options)
        , db_(requireDatabase(ctx))
    {
    }

    void checkCancel() { checkReportCancel(canvas_, ctx_); }

    ReportCanvas& canvas_;
    ReportContext& ctx_;
    const Options& opt_;
    ClientDatabase& db_;
};
