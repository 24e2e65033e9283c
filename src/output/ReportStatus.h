#pragma once

#include <QString>

// What a print routine may tell the user while it generates pages, and the
// Cancel flag it polls. The status window and the command line's progress
// line are the two faces of this interface.
class ReportStatus {
public:
    virtual ~ReportStatus() = default;

    virtual void SetProgressMin(qint64 v) = 0;
    virtual void SetProgressMax(qint64 v) = 0; // ignored unless v > 0
    virtual void SetProgress(qint64 v) = 0; // kept within min and max
    virtual void AddProgress(qint64 n) = 0;
    virtual void ShowPageNumber(int n) = 0;
    virtual void NextPageNumber() = 0;
    virtual void SetStatusInfo(const QString& text) = 0;
    virtual void StartAnimation() = 0;
    virtual void StopAnimation() = 0;
    virtual void HideProgress() = 0;
    virtual bool CancelRequested() const = 0;

    // Lets pending window messages run, so Cancel and the animation stay alive
    // during a long loop. The command line face does nothing here.
    virtual void processEvents() { }

    // Put up and take down the face; the command line has nothing to show.
    virtual void showStatus() { }
    virtual void closeStatus() { }
};

// The three ways a report window drives its status window around a job.
enum class StatusHookVariant { Standard, YearToDate, ChecksAndDisbursements };
