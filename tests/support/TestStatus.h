#pragma once

#include "output/ReportStatus.h"

#include <QStringList>

// A status face that records what a report tells it and whose Cancel a test
// can press.
class TestStatus : public ReportStatus {
public:
    void SetProgressMin(qint64) override { }
    void SetProgressMax(qint64 v) override { max = v; }
    void SetProgress(qint64 v) override { position = v; }
    void AddProgress(qint64 n) override
    {
        position += n;
        ++steps;
    }
    void ShowPageNumber(int) override { }
    void NextPageNumber() override { ++pageAdvances; }
    void SetStatusInfo(const QString& text) override { info << text; }
    void StartAnimation() override { }
    void StopAnimation() override { }
    void HideProgress() override { }
    bool CancelRequested() const override { return cancel; }

    bool cancel = false;
    qint64 max = 0;
    qint64 position = 0;
    int steps = 0; // AddProgress calls
    int pageAdvances = 0;
    QStringList info;
};
