/*
 * Declares the progress dialog that a report job drives through the ProgressStatus interface. The
 * job pushes page numbers, status text and animation start and stop into it, and polls
 * cancelRequested() between steps. The window keeps its own page counter and cancel flag, and a
 * timer whose activity is what animating() reports.
 */
#pragma once

#include "output/ReportStatus.h"
#include "ui/StatusHook.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;
class StatusAnimation;

// The "Report Status" window shown while a job generates its pages.
class PrintStatusWindow : public QDialog, public ProgressStatus {
    Q_OBJECT
public:
    explicit PrintStatusWindow(QWidget* parent = nullptr);
    ~PrintStatusWindow() override;

    void showPageNumber(int n) override;
    void nextPageNumber() override;
    void setStatusInfo(const QString& text) override;
    void startAnimation() override;
    void stopAnimation() override;
    void hideProgress() override;
    bool cancelRequested() const override { return cancelRequested_; }
    void processEvents() override;
    void showStatus() override;
    void closeStatus() override;

    int pageCounter() const { return pageCounter_; }
    bool animating() const { return timer_.isActive(); }
    int animationFrame() const;

private:
    void progressChanged(bool immediate) override;

    QLabel* lblPageGen;
    QProgressBar* proGauge;
    QLabel* lblAdditionalInfo;
    QPushButton* cmdCancel;
    StatusAnimation* animation_;
    QTimer timer_;
    QElapsedTimer pumped_; // the last processEvents that ran
    static constexpr qint64 kPumpIntervalMs = 40;
    // Starts at 1, so the first page counts as page 1 before any nextPageNumber call.
    int pageCounter_ = 1;
    // Starts false, and cancelRequested() hands it back as it is.
    bool cancelRequested_ = false;
};
