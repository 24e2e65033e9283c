/*
 * Declares the dialog that shows a job's progress while its pages are generated, and it implements
 * the ReportStatus calls. It has a page label, a progress bar, an info label, a cancel button and
 * a StatusAnimation driven by m_timer. The progress values are kept in m_progress, and the page
 * counter and cancel flag are plain fields. The public accessors give tests and callers read-only
 * access to that state.
 */
#pragma once

#include "output/ReportStatus.h"
#include "output/StatusHook.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;
class StatusAnimation;

// The "Report Status" window shown while a job generates its pages.
class TfrmPrintStatus : public QDialog, public ReportStatus {
    Q_OBJECT
public:
    explicit TfrmPrintStatus(QWidget* parent = nullptr);
    ~TfrmPrintStatus() override;

    void SetProgressMin(qint64 v) override;
    void SetProgressMax(qint64 v) override;
    void SetProgress(qint64 v) override;
    void AddProgress(qint64 n) override;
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
    const ProgressState& progress() const { return m_progress; }
    // The animation counts as running exactly while m_timer is active.
    bool animating() const { return m_timer.isActive(); }
    int animationFrame() const;

private:
    void showProgress();

    QLabel* lblPageGen;
    QProgressBar* proGauge;
    QLabel* lblAdditionalInfo;
    QPushButton* cmdCancel;
    StatusAnimation* m_animation;
    QTimer m_timer;
    ProgressState m_progress;
    // Starts at 1, the number of the first page.
    int m_pageCounter = 1;
    bool m_cancelRequested = false;
};
