#include "ui/StatusHook.h"

#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <QString>
#include <algorithm>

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
        if (!m_current)
            create();
        m_handed = m_current.get();
        if (m_variant != StatusHookVariant::ChecksAndDisbursements)
            m_current->StartAnimation();
        break;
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

void StatusHook::attachTo(ReportSystem& job)
{
    job.OverrideStatus = [this](int step, ReportSystem& running) {
        (*this)(step);
        if (step == 1)
            running.setStatus(m_handed);
    };
}
