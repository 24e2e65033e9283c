#pragma once

#include "output/ProgressStatus.h"

#include <functional>
#include <memory>

// Drives a report's status face around its job. The job calls it with step 0
// before the first page, 1 when generation starts and 3 when it has ended
// (normally or not). Step 2 (waiting for Cancel) is never asked for by our job
// and is ignored, so a headless run can never hang on it.
class ReportSystem;

class StatusHook {
public:
    using Factory = std::function<std::unique_ptr<ReportStatus>()>;

    StatusHook(StatusHookVariant variant, Factory makeStatus);
    ~StatusHook();

    void operator()(int step);

    // Makes this the job's status hook: the face created at step 0 becomes
    // the job's status at step 1. The hook must outlive the job's execute.
    void attachTo(ReportSystem& job);

    // The face of the current job: set at step 0, handed to the job at step 1.
    ReportStatus* current() const { return current_.get(); }
    ReportStatus* handedToJob() const { return handed_; }

private:
    void create();

    StatusHookVariant variant_;
    Factory makeStatus_;
    std::unique_ptr<ReportStatus> current_;
    ReportStatus* handed_ = nullptr;
};
