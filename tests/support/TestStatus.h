#pragma once

#include "output/ReportStatus.h"

#include <QStringList>

// A status face that records what a report tells it and whose Cancel a test
// can press.
class TestStatus : public ReportStatus {
public:
    void setProgressMin(qint64) override { }
    void setProgressMax(qint64 v) override { max = v; }
    void setProgress(qint64 v) override { position = v; }
    void addProgress(qint64 n) override
    {
        position += n;
        ++steps;
    }
    void showPageNumber(int) override { }
    void nextPageNumber() override { ++pageAdvances; }
    void setStatusInfo(const QString& text) override { info << text; }
    void startAnimation() override { }
    void stopAnimation() override { }
    void hideProgress() override { }
    bool cancelRequested() const override { return cancel; }

    bool cancel = false;
    qint64 max = 0;
    qint64 position = 0;
    int steps = 0; // addProgress calls
    int pageAdvances = 0;
    QStringList info;
};
