/*
 * Keeps the progress figures within their range and passes each ProgressStatus progress operation
 * through ProgressState before asking the face to show it. Only addProgress asks for an immediate
 * update.
 */
#include "output/ProgressStatus.h"

#include <algorithm>

void ProgressState::setMin(qint64 v)
{
    min_ = v;
    // Raising max along with min keeps min <= max, which std::clamp requires; for example, setting
    // min to 5 over a max of 3 makes both 5.
    max_ = std::max(max_, v);
    setPosition(position_);
}

void ProgressState::setMax(qint64 v)
{
    if (v <= 0)
        return;
    max_ = v;
    min_ = std::min(min_, v);
    setPosition(position_);
}

void ProgressState::setPosition(qint64 v)
{
    position_ = std::clamp(v, min_, max_);
}

int ProgressState::percent() const
{
    if (max_ <= min_)
        return 0;
    // Both differences fit comfortably in a double's exact range here.
    return int(double(position_ - min_) * 100.0 / double(max_ - min_));
}

void ProgressStatus::setProgressMin(qint64 v)
{
    progress_.setMin(v);
    progressChanged(false);
}

void ProgressStatus::setProgressMax(qint64 v)
{
    progress_.setMax(v);
    progressChanged(false);
}

void ProgressStatus::setProgress(qint64 v)
{
    progress_.setPosition(v);
    progressChanged(false);
}

void ProgressStatus::addProgress(qint64 n)
{
    progress_.add(n);
    progressChanged(true);
}
