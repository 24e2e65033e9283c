#pragma once

#include "output/ReportStatus.h"

// The progress figures both status faces keep: the position always stays
// within minimum and maximum, and a maximum of 0 or less is ignored.
class ProgressState {
public:
    void setMin(qint64 v);
    void setMax(qint64 v);
    void setPosition(qint64 v);
    void add(qint64 n) { setPosition(m_position + n); }

    qint64 min() const { return m_min; }
    qint64 max() const { return m_max; }
    qint64 position() const { return m_position; }
    int percent() const; // 0..100, whole percent reached

private:
    qint64 m_min = 0;
    qint64 m_max = 400000000;
    qint64 m_position = 0;
};

// The progress half of a status face, shared by the window and the command
// line: the four progress operations keep their range rules in one place and
// then tell the face to show the new state (at once for AddProgress).
class ProgressStatus : public ReportStatus {
public:
    void SetProgressMin(qint64 v) override;
    void SetProgressMax(qint64 v) override;
    void SetProgress(qint64 v) override;
    void AddProgress(qint64 n) override;

    const ProgressState& progress() const { return m_progress; }

protected:
    virtual void progressChanged(bool immediate) = 0;

private:
    ProgressState m_progress;
};
