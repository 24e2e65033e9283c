#include "output/ProgressStatus.h"

#include <algorithm>

void ProgressState::setMin(qint64 v)
{
    m_min = v;
    m_max = std::max(m_max, v);
    setPosition(m_position);
}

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

int ProgressState::percent() const
{
    if (m_max <= m_min)
        return 0;
    // Both differences fit comfortably in a double's exact range here.
    return int(double(m_position - m_min) * 100.0 / double(m_max - m_min));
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

void ProgressStatus::AddProgress(qint64 n)
{
    m_progress.add(n);
    progressChanged(true);
}
