#pragma once

#include "output/ReportStatus.h"

// The progress figures both status faces keep: the position always stays
// within minimum and maximum, and a maximum of 0 or less is ignored.
class ProgressState {
public:
    void setMin(qint64 v);
    void setMax(qint64 v);
    void setPosition(qint64 v);
    void add(qint64 n) { setPosition(position_ + n); }

    qint64 min() const { return min_; }
    qint64 max() const { return max_; }
    qint64 position() const { return position_; }
    int percent() const; // 0..100, whole percent reached

private:
    qint64 min_ = 0;
    qint64 max_ = 400000000;
    qint64 position_ = 0;
};

// The progress half of a status face, shared by the window and the command
// line: the four progress operations keep their range rules in one place and
// then tell the face to show the new state (at once for addProgress).
class ProgressStatus : public ReportStatus {
public:
    void setProgressMin(qint64 v) override;
    void setProgressMax(qint64 v) override;
    void setProgress(qint64 v) override;
    void addProgress(qint64 n) override;

    const ProgressState& progress() const { return progress_; }

protected:
    virtual void progressChanged(bool immediate) = 0;

private:
    ProgressState progress_;
};
