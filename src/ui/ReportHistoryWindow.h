#pragma once

#include "output/RunLog.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Report History": the runs of the run log, newest first, with what each
// chose and wrote; "Verify Files" checks the chosen run's kept files against
// the SHA-256 the log holds.
class ReportHistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportHistoryWindow(
        const QString& logPath = RunLog::defaultPath(), QWidget* parent = nullptr);

    // Reads the log again.
    void refresh();
    // Selects a listed run (0: the newest).
    void selectRun(int row);
    // Checks the selected run's files; answers one line per file, also shown
    // under the list.
    QStringList cmdVerifyClick();

    const QList<RunRecord>& records() const { return records_; } // newest first

    QTableWidget* lstRuns = nullptr;
    QPlainTextEdit* txtDetails = nullptr;
    QLabel* lblVerify = nullptr;
    QPushButton* cmdVerify = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void showDetails();
    const RunRecord* selected() const;

    QString path_;
    QList<RunRecord> records_;
};
