#pragma once

#include "output/ReportContext.h"
#include "output/ReportStatus.h"
#include "ui/ReportSetupDialog.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QStatusBar;
class QToolButton;
class QVBoxLayout;
class ClientDatabase;
class ReportCanvas;
class ReportSystem;
class ReportWindow;
class SettingsStore;
class TableExport;
struct RunRecord;

// What every report window shares: a body its subclass fills, a status bar
// with text panels, a gauge, the information icon (sQuestion) and the
// warning icon (sWarning), its per-user settings read on show and written on
// close, and Print / Preview running the report job.
//
// A subclass builds its controls in body(), fills its options in
// collectOptions() and prints in printReport(); everything else is here.
class ReportWindow : public QWidget {
    Q_OBJECT
public:
    // What the windows get from the running program, set once at start-up.
    struct Services {
        // Replaces the report job (destination, status hook, print routine,
        // preview or printout); empty runs the real job.
        std::function<void(ReportWindow&)> runJob;
        // Makes the status window of a job; empty makes a PrintStatusWindow.
        std::function<std::unique_ptr<ReportStatus>()> makeStatus;
        std::function<void(ReportWindow&)> showWarnings; // warnings window
        std::function<void(ReportWindow&)> showAboutReport; // "About this report"
        std::function<void(QWidget*, const QString&)> showError;
        // Replaces the "Report Setup" dialog of the real job (tests, scripts).
        std::function<std::optional<ReportSetupChoice>(const ReportSetupChoice&)> chooseDestination;
        // Where to export the rows: an .xlsx workbook or .csv files; empty
        // answer: cancelled. Empty function: the file dialog.
        std::function<QString(QWidget*, const QString& suggested)> chooseExportFile;
        QStringList* warningList = nullptr;
        QStringList* aboutReportLines = nullptr;
        QStringList* disclaimerLines = nullptr;
        ClientDatabase* database = nullptr; // null when start-up could not open it
    };
    static Services& services();

    explicit ReportWindow(const QString& caption, QWidget* parent = nullptr);

    QStatusBar* statusBar() const { return statusBar_; }
    QProgressBar* gauge() const { return gauge_; }
    QToolButton* infoIcon() const { return sQuestion_; }
    QToolButton* warningIcon() const { return sWarning_; }
    QLabel* statusPanel(int index) const;
    // The gauge shows while a run goes and hides at rest.
    void setGaugeRunning(bool running);

    // Print / Preview: collects the options and runs the job. A database or
    // file error ends the action with its message; the window stays usable.
    void cmdPrintClick();

    // The report's print routine, run by the job on its canvas.
    virtual void printReport(ReportCanvas& canvas) = 0;
    virtual StatusHookVariant statusVariant() const { return StatusHookVariant::Standard; }
    // False for a job that shows the engine's own status window.
    virtual bool usesStatusHook() const { return true; }
    // Name of this window's section in the per-user settings; empty keeps none.
    virtual QString settingsSection() const { return {}; }
    // The real job: the window's print routine under its status hook.
    void runReportJob();

    // Export..: collects the options, asks where and writes the report's
    // rows; errors end the action with their message.
    void cmdExportClick();
    // Writes the rows to a workbook (.xlsx) or to CSV files beside the
    // chosen name (one per section), on record in the run log; answers the
    // files written. Throws on failure (nothing is then left written).
    QStringList exportTo(const QString& path);
    // A report whose rows can be exported says so.
    virtual bool canExport() const { return false; }
    // The status face of the running job, for the print routine's context.
    ReportStatus* jobStatus() const;
    // What the print routine needs from outside: the database, the disclaimer
    // lines, the running job's status and the warning list. The window sets
    // its own font roles.
    ReportContext reportContext() const;

protected:
    QWidget* body() const { return body_; }
    // Shows an error over this window (through the injected service when set).
    void showErrorMessage(const QString& text);

    // Fills the report's options from the controls; false abandons the job
    // (the subclass has told the user why).
    virtual bool collectOptions() { return true; }
    // Windows that collect warnings clear the list before each job and show
    // the warning icon after it when the list is not empty.
    virtual bool collectsWarnings() const { return false; }
    // The window's own items in its settings section; the base keeps the
    // placement. Read when first shown, written when closed.
    virtual void readSettings(const SettingsStore&, const QString& /*section*/) { }
    virtual void writeSettings(SettingsStore&, const QString& /*section*/) { }
    // Orientation, title and page events of the job.
    virtual void configureJob(ReportSystem&) { }
    // The options of this run for the run log: by default every named
    // control of the body as it stands (never a password field).
    virtual void describeRun(RunRecord& record) const;
    // The report's rows as data, with the options collected.
    virtual void exportRows(TableExport&, ReportContext&) { }
    // Appends a finished run to the run log; throws when it cannot.
    static void logRun(const RunRecord& record);

    // Hands this report's description to the "About this report" box.
    void setAboutReport(const QStringList& lines, bool showIcon);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildStatusBar();
    void runJobGuarded();

    QWidget* body_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QList<QLabel*> panels_;
    QProgressBar* gauge_ = nullptr;
    QToolButton* sQuestion_ = nullptr;
    QToolButton* sWarning_ = nullptr;
    bool settingsRead_ = false;
    ReportSystem* job_ = nullptr; // while a job runs
};

// The hourglass while a window is created or a report builds its queries;
// the pointer comes back however the scope is left.
class HourglassScope {
public:
    HourglassScope();
    ~HourglassScope();
    HourglassScope(const HourglassScope&) = delete;
    HourglassScope& operator=(const HourglassScope&) = delete;
};
