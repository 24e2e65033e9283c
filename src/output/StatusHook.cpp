/*
 * Keeps a progress range whose position always lies within it, and drives a report's status window
 * through the numbered steps a ReportSystem sends to its OverrideStatus hook. Step 0 makes and
 * shows a fresh window, step 1 hands it to the running job and starts its animation, and step 3
 * stops and closes it. The variant decides which step starts the animation. ProgressStatus
 * forwards each setter to its ProgressState and then calls progressChanged.
 */
#include "output/StatusHook.h"

#include "output/ReportPreview.h" // ReportSystem.h needs it complete
#include "output/ReportSystem.h"

#include <QString>
#include <algorithm>

// A minimum above the maximum raises the maximum to match. For example, with 0..100 and position
// 50, setMin(150) gives 150..150 with position 150.
void ProgressState::setMin(qint64 v)
{
    m_min = v;
    m_max = std::max(m_max, v);
    setPosition(m_position);
}

// A maximum of zero or less is ignored. A maximum below the minimum lowers the minimum to match,
// and the position is clamped again.
void ProgressState::setMax(qint64 v)
{
    if (v <= 0)
        return;
    m_max = v;
    m_min = std::min(m_min, v);
    setPosition(m_position);
}

void ProgressState::setPosition(qint64 v)
{
    m_position = std::clamp(v, m_min, m_max);
}

// The result is truncated toward zero. For example, 0..200 at position 50 gives 25, while an empty
// range (max not above min) gives 0.
int ProgressState::percent() const
{
    if (m_max <= m_min)
        return 0;
    // Both differences fit comfortably in a double's exact range here.
    return int(double(m_position - m_min) * 100.0 / double(m_max - m_min));
}

StatusHook::StatusHook(StatusHookVariant variant, Factory makeStatus)
    : m_variant(variant)
    , m_makeStatus(std::move(makeStatus))
{
}

StatusHook::~StatusHook()
{
    if (m_current)
        m_current->closeStatus();
}

// Any earlier window is closed first, and m_handed is cleared so the job is never given a window
// that has been replaced.
void StatusHook::create()
{
    if (m_current)
        m_current->closeStatus();
    m_handed = nullptr;
    m_current = m_makeStatus();
}

void StatusHook::operator()(int step)
{
    switch (step) {
    case 0:
        create();
        if (m_variant == StatusHookVariant::YearToDate) {
            m_current->HideProgress();
            m_current->SetStatusInfo(QStringLiteral("Processing...Please wait."));
        }
        m_current->showStatus();
        if (m_variant == StatusHookVariant::ChecksAndDisbursements)
            m_current->StartAnimation();
        break;
    case 1:
        // Step 1 without a step 0 still makes a window, so the job always receives one.
        if (!m_current)
            create();
        m_handed = m_current.get();
        if (m_variant != StatusHookVariant::ChecksAndDisbursements)
            m_current->StartAnimation();
        break;
    // m_current is kept after closing here, so the destructor calls closeStatus on it again.
    case 3:
        if (m_current) {
            m_current->StopAnimation();
            m_current->closeStatus();
        }
        break;
    default:
        break;
    }
}

// The hook is captured by pointer, so it must outlive every run of the job that still calls
// OverrideStatus.
void StatusHook::attachTo(ReportSystem& job)
{
    job.OverrideStatus = [this](int step, ReportSystem& running) {
        (*this)(step);
        if (step == 1)
            running.setStatus(m_handed);
    };
}

void ProgressStatus::SetProgressMin(qint64 v)
{
    m_progress.setMin(v);
    progressChanged(false);
}

void ProgressStatus::SetProgressMax(qint64 v)
{
    m_progress.setMax(v);
    progressChanged(false);
}

void ProgressStatus::SetProgress(qint64 v)
{
    m_progress.setPosition(v);
    progressChanged(false);
}

// Only AddProgress passes true to progressChanged; the setters pass false.
void ProgressStatus::AddProgress(qint64 n)
{
    m_progress.add(n);
    progressChanged(true);
}
