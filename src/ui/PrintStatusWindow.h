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

    void ShowPageNumber(int n) override;
    void NextPageNumber() override;
    void SetStatusInfo(const QString& text) override;
    void StartAnimation() override;
    void StopAnimation() override;
    void HideProgress() override;
    bool CancelRequested() const override { return m_cancelRequested; }
    void processEvents() override;
    void showStatus() override;
    void closeStatus() override;

    int PageCounter() const { return m_pageCounter; }
    bool animating() const { return m_timer.isActive(); }
    int animationFrame() const;

private:
    void progressChanged(bool immediate) override;

    QLabel* lblPageGen;
    QProgressBar* proGauge;
    QLabel* lblAdditionalInfo;
    QPushButton* cmdCancel;
    StatusAnimation* m_animation;
    QTimer m_timer;
    QElapsedTimer m_pumped; // the last processEvents that ran
    static constexpr qint64 kPumpIntervalMs = 40;
    int m_pageCounter = 1;
    bool m_cancelRequested = false;
};
