/*
 * Turns a report job's numbered status calls into a ReportStatus face made by an injected factory:
 * step 0 replaces any open face with a new one and shows it, step 1 records it as the face handed
 * to the job, and step 3 stops and closes it. The hook owns the face and closes one still open
 * when it is destroyed.
 */
#include "ui/StatusHook.h"

#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <QString>
#include <algorithm>

StatusHook::StatusHook(StatusHookVariant variant, Factory makeStatus)
    : variant_(variant)
    , makeStatus_(std::move(makeStatus))
{
}

StatusHook::~StatusHook()
{
    if (current_)
        current_->closeStatus();
}

void StatusHook::create()
{
    if (current_)
        current_->closeStatus();
    handed_ = nullptr;
    current_ = makeStatus_();
}

void StatusHook::operator()(int step)
{
    switch (step) {
    case 0:
        create();
        if (variant_ == StatusHookVariant::YearToDate) {
            current_->hideProgress();
            current_->setStatusInfo(QStringLiteral("Processing...Please wait."));
        }
        current_->showStatus();
        if (variant_ == StatusHookVariant::ChecksAndDisbursements)
            current_->startAnimation();
        break;
    case 1:
        // A step 1 without an earlier step 0 still builds a face, so attachTo never hands the job
        // a null status.
        if (!current_)
            create();
        handed_ = current_.get();
        if (variant_ != StatusHookVariant::ChecksAndDisbursements)
            current_->startAnimation();
        break;
    case 3:
        if (current_) {
            current_->stopAnimation();
            current_->closeStatus();
        }
        break;
    default:
        break;
    }
}

void StatusHook::attachTo(ReportSystem& job)
{
    job.OverrideStatus = [this](int step, ReportSystem& running) {
        (*this)(step);
        if (step == 1)
            running.setStatus(handed_);
    };
}
