#pragma once

#include <QString>

// What a print routine may tell the user while it generates pages, and the
// Cancel flag it polls. The status window and the command line's progress
// line are the two faces of this interface.
class ReportStatus {
public:
    virtual ~ReportStatus() = default;

    virtual void setProgressMin(qint64 v) = 0;
    virtual void setProgressMax(qint64 v) = 0; // ignored unless v > 0
    virtual void setProgress(qint64 v) = 0; // kept within min and max
    virtual void addProgress(qint64 n) = 0;
    virtual void showPageNumber(int n) = 0;
    virtual void nextPageNumber() = 0;
    virtual void setStatusInfo(const QString& text) = 0;
    virtual void startAnimation() = 0;
    virtual void stopAnimation() = 0;
    virtual void hideProgress() = 0;
    virtual bool cancelRequested() const = 0;

    // Lets pending window messages run, so Cancel and the animation stay alive
    // during a long loop. The command line face does nothing here.
    virtual void processEvents() { }

    // Put up and take down the face; the command line has nothing to show.
    virtual void showStatus() { }
    virtual void closeStatus() { }
};

// The three ways a report window drives its status window around a job.
enum class StatusHookVariant { Standard, YearToDate, ChecksAndDisbursements };
