/*
 * A base window for report screens: a body widget above a status bar with three text panels, a
 * gauge shown only while a run goes, and question and warning icons. Behaviour is routed through
 * one process-wide Services object, whose callbacks (database, error display, destination chooser,
 * status factory, job runner) replace the defaults when set. Print calls collectOptions, then
 * runReportJob builds a ReportSystem that calls printReport, with a run record listing the visible
 * controls and an optional status hook; Export writes XLSX or CSV through exportTo. runReportJob
 * and exportTo both check the run log before producing output and log a record afterwards.
 */
#include "ReportWindow.h"

#include "core/OutputGuard.h"
#include "data/ClientDatabase.h"
#include "data/DatabaseError.h"
#include "output/RunLog.h"
#include "output/SettingsStore.h"
#include "output/TableExport.h"
#include "ui/AppIcons.h"
#include "ui/ClientPicker.h"
#include "ui/MultiSelectGrid.h"
#include "ui/PrintStatusWindow.h"
#include "ui/ReportJobChecks.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/StatusHook.h"
#include "ui/WindowControls.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

QToolButton* makeStatusIcon(AppIcons::Glyph glyph, const QString& tip, const QString& name)
{
    // Icons start hidden; the window shows them only when there is something to click.
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(glyph));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->hide();
    return button;
}

} // namespace

ReportWindow::Services& ReportWindow::services()
{
    // A function-local static created on first use, so every ReportWindow reads and writes the
    // same callbacks.
    static Services s;
    return s;
}

ReportWindow::ReportWindow(const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(caption);
    // The window is deleted after closing, so closeEvent is the last point where its settings can
    // be saved.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("body"));
    layout->addWidget(body_, 1);
    buildStatusBar();
    layout->addWidget(statusBar_);
}

void ReportWindow::buildStatusBar()
{
    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setMinimumWidth(60);
        panels_.append(panel);
        // Panel 0 takes the stretch; the other two keep their minimum width of 60.
        statusBar_->addWidget(panel, i == 0 ? 1 : 0);
    }
    gauge_ = new QProgressBar;
    gauge_->setObjectName(QStringLiteral("gauge"));
    gauge_->setFixedWidth(140);
    gauge_->setValue(0);
    gauge_->hide(); // a gauge that never moves says nothing: shown while a run goes
    statusBar_->addPermanentWidget(gauge_);
    sQuestion_ = makeStatusIcon(AppIcons::Glyph::Question,
        QStringLiteral("Click to view report information"), QStringLiteral("sQuestion"));
    sWarning_ = makeStatusIcon(AppIcons::Glyph::Warning,
        QStringLiteral("You have warnings, click to view."), QStringLiteral("sWarning"));
    statusBar_->addPermanentWidget(sQuestion_);
    statusBar_->addPermanentWidget(sWarning_);
    connect(sQuestion_, &QToolButton::clicked, this, [this] {
        // The icon does nothing unless a handler is registered.
        if (services().showAboutReport)
            services().showAboutReport(*this);
    });
    connect(sWarning_, &QToolButton::clicked, this, [this] {
        if (services().showWarnings)
            services().showWarnings(*this);
    });
}

QLabel* ReportWindow::statusPanel(int index) const
{
    // QList::value returns null for an index outside 0 to 2 instead of failing.
    return panels_.value(index);
}

void ReportWindow::setAboutReport(const QStringList& lines, bool showIcon)
{
    // The lines go to the shared list only when one is registered; the icon's visibility is set
    // either way.
    if (QStringList* about = services().aboutReportLines) {
        about->clear();
        about->append(lines);
    }
    sQuestion_->setVisible(showIcon);
}

void ReportWindow::cmdPrintClick()
{
    // A false from collectOptions stops the click before warnings are touched or a job starts.
    if (!collectOptions())
        return;
    QStringList* warnings = services().warningList;
    // Old warnings are cleared before the run and the icon shown afterwards only if the run added
    // some; windows that collect no warnings leave both alone.
    if (collectsWarnings()) {
        if (warnings)
            warnings->clear();
        sWarning_->hide();
    }
    runJobGuarded();
    if (collectsWarnings() && warnings)
        sWarning_->setVisible(!warnings->isEmpty());
}

void ReportWindow::runReportJob()
{
    // No output without its record: a log that cannot be written stops the run first.
    RunLog().checkWritable();
    ReportSystem job;
    job.setTitle(windowTitle());
    job.OnPrint = [this](ReportCanvas& canvas) { printReport(canvas); };
    std::unique_ptr<StatusHook> hook;
    // The hook replaces the engine's own status window; the factory from services wins, otherwise
    // a PrintStatusWindow owned by this window is made.
    if (usesStatusHook()) {
        StatusHook::Factory factory = services().makeStatus;
        if (!factory)
            factory = [this] { return std::make_unique<PrintStatusWindow>(this); };
        hook = std::make_unique<StatusHook>(statusVariant(), std::move(factory));
        job.OverrideStatus = [h = hook.get()](int step, ReportSystem& j) {
            (*h)(step);
            if (step == 1)
                j.setStatus(h->handedToJob());
        };
    }
    configureJob(job);
    if (services().chooseDestination)
        job.setDestinationChooser(services().chooseDestination);
    RunRecord record = RunRecord::start(QStringLiteral("window"), windowTitle());
    // Options are read from the controls before execute, so the record shows what was set when
    // Print was clicked.
    describeRun(record);
    job.setRunRecord(&record);
    // job_ points at a local object; the scope guard below clears it before this method returns.
    job_ = &job;
    // A table another run (or the start-up reading) has in hand is waited
    // for with the status window saying so and kept alive.
    ClientDatabase* db = services().database;
    if (db)
        db->setWaitHandler([this](const QString& message) {
            if (ReportStatus* status = jobStatus())
                status->setStatusInfo(message);
            QCoreApplication::processEvents();
        });
    setGaugeRunning(true);
    // The guard resets job_, the wait handler and the gauge on every exit, including an exception
    // thrown by execute.
    const auto clear = qScopeGuard([this, db] {
        job_ = nullptr;
        if (db)
            db->setWaitHandler({});
        setGaugeRunning(false);
    });
    // A job left at the destination dialog never ran.
    if (job.execute() != ReportSystem::Result::Cancelled)
        logRun(record);
}

void ReportWindow::logRun(const RunRecord& record)
{
    RunLog().append(record);
}

namespace {

// Marked rows: "all", or the names (a long list is summed up).
QString markedRows(const QStringList& marked, int rows)
{
    // rows > 0 keeps an empty grid from reading as all. Examples: 3 marked of 3 rows gives all, 60
    // of 200 gives "60 of 200", and 2 of 5 gives the two names joined by "; ".
    if (rows > 0 && marked.size() == rows)
        return QStringLiteral("all");
    if (marked.size() > 50)
        return QStringLiteral("%1 of %2").arg(marked.size()).arg(rows);
    return marked.join(QStringLiteral("; "));
}

// The value of an input control, or nothing for anything else.
std::optional<QString> controlValue(const QWidget* w)
{
    if (const auto* date = qobject_cast<const QDateEdit*>(w))
        return date->date().toString(windowDateFormat());
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    if (const auto* radio = qobject_cast<const QRadioButton*>(w))
        return radio->isChecked() ? std::optional<QString>(radio->text()) : std::nullopt;
    if (const auto* check = qobject_cast<const QCheckBox*>(w))
        return check->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        // A password field is never described.
        return edit->echoMode() == QLineEdit::Normal ? std::optional<QString>(edit->text())
                                                     : std::nullopt;
    if (const auto* grid = qobject_cast<const MultiSelectGrid*>(w))
        return markedRows(grid->selectedTexts(), grid->rows());
    if (const auto* picker = qobject_cast<const ClientPicker*>(w))
        return markedRows(picker->selectedNames(), picker->rowCount());
    return std::nullopt;
}

} // namespace

void ReportWindow::describeRun(RunRecord& record) const
{
    // findChildren searches recursively, so controls inside nested group boxes and panels are
    // included.
    for (const QWidget* w : body_->findChildren<QWidget*>()) {
        // Only named controls visible within the body count; hidden ones and Qt's internal qt_
        // parts are skipped.
        const QString name = w->objectName();
        // Controls' own parts (a date field's editor) are not options.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !w->isVisibleTo(body_)
            || qobject_cast<const QAbstractSpinBox*>(w->parentWidget())
            || qobject_cast<const QComboBox*>(w->parentWidget()))
            continue;
        // Widgets without a value, such as labels and unchecked radio buttons, add nothing.
        if (const std::optional<QString> value = controlValue(w))
            record.addOption(name, *value);
    }
}

QStringList ReportWindow::exportTo(const QString& path)
{
    ReportContext ctx = reportContext();
    // Checked before any file or log work, so an unopened database fails with nothing written.
    if (!ctx.database)
        throw DatabaseError(databaseNotOpenMessage());
    const QFileInfo file(path);
    // The suffix decides the format, case-insensitively: report.CSV is CSV, and anything else,
    // including no suffix, is XLSX.
    const bool csv = file.suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
    // CSV files go beside the chosen name, one per section.
    const QString target = csv ? file.absolutePath() : path;
    // For CSV the directory is checked, since the files are created inside it.
    if (const QString refusal = outputRefusal(target, currentConfig().dirs); !refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    RunLog().checkWritable();
    RunRecord record = RunRecord::start(QStringLiteral("window"), windowTitle());
    describeRun(record);
    record.destination = csv ? QStringLiteral("CSV files") : QStringLiteral("XLSX file");
    ctx.runRecord = &record;
    setGaugeRunning(true);
    const auto rest = qScopeGuard([this] { setGaugeRunning(false); });
    QStringList written;
    try {
        std::unique_ptr<TableExport> out
            = csv ? makeCsvExport(target, file.completeBaseName()) : makeXlsxExport(path);
        out->setDescription(windowTitle(), record.optionsText());
        exportRows(*out, ctx);
        written = out->finish();
    } catch (const std::exception& e) {
        record.outcome = QStringLiteral("failed");
        record.message = QString::fromUtf8(e.what());
        try {
            logRun(record);
        } catch (const std::exception&) {
            // The export's own failure is the one to report.
        }
        // The caught exception goes on to the caller unchanged after the failure is logged.
        throw;
    }
    // A successful export records every file finish reported before the run is logged.
    for (const QString& w : written)
        record.addFile(w);
    record.outcome = QStringLiteral("done");
    logRun(record);
    return written;
}

void ReportWindow::cmdExportClick()
{
    if (!collectOptions())
        return;
    // The suggestion follows the window title, so a window titled Sales suggests Sales.xlsx.
    const QString suggested = windowTitle() + QStringLiteral(".xlsx");
    const QString path = services().chooseExportFile
        ? services().chooseExportFile(this, suggested)
        : QFileDialog::getSaveFileName(this, QStringLiteral("Export"), suggested,
            QStringLiteral("Excel workbook (*.xlsx);;CSV files, one per section (*.csv)"));
    if (path.isEmpty())
        return;
    QString error;
    {
        // The braces end the wait cursor before any error box is shown.
        HourglassScope hourglass;
        try {
            exportTo(path);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }
    if (!error.isEmpty())
        showErrorMessage(error);
}

ReportStatus* ReportWindow::jobStatus() const
{
    // Null outside a running job, since job_ is set only while runReportJob runs.
    return job_ ? job_->status() : nullptr;
}

ReportContext ReportWindow::reportContext() const
{
    // Built fresh on each call, so status and run record belong to the job running at that moment;
    // exportTo replaces runRecord with its own.
    ReportContext context;
    context.database = services().database;
    if (services().disclaimerLines)
        context.DisclaimerLines = *services().disclaimerLines;
    context.status = jobStatus();
    context.runRecord = job_ ? job_->runRecord() : nullptr;
    context.WarningList = services().warningList;
    return context;
}

void ReportWindow::runJobGuarded()
{
    try {
        // A registered runJob replaces the whole job; a std::exception from either path becomes an
        // error message instead of leaving the click handler.
        if (services().runJob)
            services().runJob(*this);
        else
            runReportJob();
    } catch (const std::exception& e) {
        showErrorMessage(QString::fromUtf8(e.what()));
    }
}

void ReportWindow::showErrorMessage(const QString& text)
{
    if (services().showError)
        services().showError(this, text);
    else
        QMessageBox::critical(this, windowTitle(), text);
}

void ReportWindow::showEvent(QShowEvent* event)
{
    // Placement and settings are read once, on the first show, not again when the window is shown
    // later.
    if (!settingsRead_) {
        settingsRead_ = true;
        bool placed = false;
        if (!settingsSection().isEmpty()) {
            const SettingsStore store;
            placed = restorePlacement(store, settingsSection(), *this);
            readSettings(store, settingsSection());
        }
        // A window that asks for no place may open partly off-screen under a
        // window manager: it opens in the middle of the launching window's screen.
        if (!placed) {
            const QWidget* anchor = QApplication::activeWindow();
            // The active window is used as anchor only when it is another window; otherwise null
            // is passed.
            centreWindow(*this, anchor && anchor != this ? anchor : nullptr);
        }
    }
    QWidget::showEvent(event);
}

void ReportWindow::setGaugeRunning(bool running)
{
    // Reset to 0 both ways so each run starts from an empty bar.
    gauge_->setValue(0);
    gauge_->setVisible(running);
}

void ReportWindow::closeEvent(QCloseEvent* event)
{
    // A window without a settings section saves nothing.
    if (!settingsSection().isEmpty()) {
        SettingsStore store;
        savePlacement(store, settingsSection(), *this);
        writeSettings(store, settingsSection());
        // The values are written out now, before the store goes out of scope and the window is
        // deleted.
        store.sync();
    }
    QWidget::closeEvent(event);
}

HourglassScope::HourglassScope()
{
    // The wait cursor lasts as long as the object, and the destructor restores the previous one;
    // Qt keeps override cursors on a stack, so nested scopes unwind in order.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassScope::~HourglassScope()
{
    QApplication::restoreOverrideCursor();
}
