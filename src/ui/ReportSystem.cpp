/*
 * Runs a report job from destination choice to output. execute gets a destination from a chooser
 * callback or the setup dialog, opens the PDF file up front when one is chosen, shows a status
 * window, then records the print routine's pages on a PageCanvas through generate and record;
 * deliver then opens a preview, prints, or leaves the file that was written page by page. The
 * status comes either from the OverrideStatus hook or from the nested EngineStatus dialog, whose
 * Cancel flag is polled at each page header. The static record, write and runHeadless serve runs
 * without any window, and every failure in execute goes through fail, which fills the run record.
 */
#include "ui/ReportSystem.h"

#include "core/OutputGuard.h"
#include "output/PageCanvas.h"
#include "output/PdfRenderer.h"
#include "output/PngRenderer.h"
#include "output/PrinterRenderer.h"
#include "output/Renderer.h"
#include "output/ReportStatus.h"
#include "output/RunLog.h"
#include "ui/ReportPreview.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// The engine's own status window, for jobs whose window brings none.
class ReportSystem::EngineStatus : public ReportStatus {
public:
    EngineStatus()
    {
        dialog_.setWindowTitle(QStringLiteral("Report Status"));
        dialog_.setObjectName(QStringLiteral("EngineReportStatus"));
        auto* layout = new QVBoxLayout(&dialog_);
        label_ = new QLabel;
        info_ = new QLabel;
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        // The button only sets a flag; the job sees it when the page header polls cancelRequested.
        QObject::connect(cancel, &QPushButton::clicked, [this] { cancel_ = true; });
        layout->addWidget(label_);
        layout->addWidget(info_);
        layout->addWidget(cancel);
        showPageNumber(1);
    }

    // Progress and animation calls are accepted and ignored; this window shows only the page
    // number and the info text.
    void setProgressMin(qint64) override { }
    void setProgressMax(qint64) override { }
    void setProgress(qint64) override { }
    void addProgress(qint64) override { }
    void showPageNumber(int n) override
    {
        page_ = n;
        // The placeholder is replaced rather than filled with arg, so n = 3 gives "Generating page
        // 3".
        label_->setText(
            QStringLiteral("Generating page %p").replace(QLatin1String("%p"), QString::number(n)));
    }
    // Counts on from the last page shown, so after showPageNumber(4) this displays page 5.
    void nextPageNumber() override { showPageNumber(page_ + 1); }
    void setStatusInfo(const QString& text) override { info_->setText(text); }
    void startAnimation() override { }
    void stopAnimation() override { }
    void hideProgress() override { }
    bool cancelRequested() const override { return cancel_; }
    // Runs the event loop so the dialog repaints and a Cancel click is delivered while pages are
    // generated.
    void processEvents() override { QApplication::processEvents(); }
    void show() { dialog_.show(); }
    void close() { dialog_.close(); }

    QString pageText() const { return label_->text(); }

private:
    QDialog dialog_;
    QLabel* label_ = nullptr;
    QLabel* info_ = nullptr;
    int page_ = 1;
    bool cancel_ = false;
};

ReportSystem::ReportSystem() = default;
ReportSystem::~ReportSystem() = default;

std::optional<ReportSetupChoice> ReportSystem::chooseDestination()
{
    // A chooser set by the caller replaces the dialog entirely and receives the same defaults.
    if (chooser_)
        return chooser_(defaults_);
    ReportSetupDialog dialog(defaults_, QApplication::activeWindow());
    // Closing or cancelling the dialog yields no choice, which execute reports as Cancelled.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

void ReportSystem::beginStatus()
{
    // Cleared first, so a hook that never calls setStatus at step 1 leaves the job with no status.
    status_ = nullptr;
    if (OverrideStatus) {
        // Steps 0 and 1 run back to back; no engine window is created, so generate's page counting
        // and cancel polling stay off.
        OverrideStatus(0, *this);
        OverrideStatus(1, *this);
        return;
    }
    engineStatus_ = std::make_unique<EngineStatus>();
    status_ = engineStatus_.get();
    engineStatus_->show();
}

void ReportSystem::endStatus()
{
    if (OverrideStatus)
        OverrideStatus(3, *this);
    else if (engineStatus_)
        engineStatus_->close();
    // Destroyed on both paths, so the next execute starts with a fresh window and a cleared cancel
    // flag.
    engineStatus_.reset();
    status_ = nullptr;
}

std::optional<PageDocument> ReportSystem::record(
    const PrintEvent& print, const ReportRecording& options)
{
    // An empty routine throws instead of producing an empty document.
    if (!print)
        throw std::invalid_argument("The report has no print routine.");
    PageCanvas canvas(options.paper, options.orientation);
    canvas.setPageHeaderEvent(options.pageHeader);
    canvas.setPageFooterEvent(options.pageFooter);
    // Only a set sink changes where finished pages go; without one they stay in the document.
    if (options.pageSink)
        canvas.setPageSink(options.pageSink);
    try {
        canvas.beginReport();
        print(canvas);
        canvas.endReport();
    } catch (const ReportAborted&) {
        return std::nullopt;
    }
    if (canvas.aborted())
        return std::nullopt;
    return canvas.takeDocument();
}

std::optional<PageDocument> ReportSystem::generate(PaperSize paper, PdfRenderer* file)
{
    ReportRecording options;
    options.paper = paper;
    if (file)
        options.pageSink
            = [file](const PageDocument& doc, const Page& page) { file->addPage(doc, page); };
    options.orientation = orientation_;
    options.pageFooter = OnPageFooter;
    // Taken now: it is null when OverrideStatus is in use, so only the engine's own window counts
    // pages and cancels.
    EngineStatus* own = engineStatus_.get();
    options.pageHeader = [this, own](ReportCanvas& canvas) {
        // The engine's own status counts pages and lets its Cancel abort.
        if (own) {
            own->showPageNumber(canvas.currentPage());
            own->processEvents();
            if (own->cancelRequested())
                canvas.abort();
        }
        if (OnPageHeader)
            OnPageHeader(canvas);
    };
    return record(OnPrint, options);
}

void ReportSystem::write(const PageDocument& doc, const ReportTarget& target, const QString& title)
{
    // Files and PNG directories are checked against the configured directories first; a printer
    // name is not a path and skips this check.
    if (target.kind != ReportTarget::Printer)
        if (const QString refusal = outputRefusal(target.path, currentConfig().dirs);
            !refusal.isEmpty())
            throw RenderError(refusal);
    switch (target.kind) {
    case ReportTarget::Pdf:
        PdfRenderer::write(doc, target.path, {title, target.archival, target.subject});
        break;
    case ReportTarget::PngDir:
        PngRenderer::write(doc, target.path, target.pngDpi);
        break;
    case ReportTarget::Printer:
        PrinterRenderer::print(
            doc, target.path, title.isEmpty() ? QStringLiteral("Report") : title);
        break;
    }
}

bool ReportSystem::runHeadless(const PrintEvent& print, const ReportRecording& options,
    const ReportTarget& target, const QString& title)
{
    std::optional<PageDocument> doc = record(print, options);
    // Nothing is written when recording aborted.
    if (!doc)
        return false;
    write(*doc, target, title);
    return true;
}

void ReportSystem::deliver(const ReportSetupChoice& choice, PageDocument doc)
{
    // A file's pages went to it as they were made; the job counted them.
    if (record_ && choice.destination != ReportDestination::File)
        record_->pages = doc.pageCount();
    switch (choice.destination) {
    case ReportDestination::Preview:
        if (record_)
            record_->destination = QStringLiteral("Preview");
        // The preview deletes itself when closed; preview_ is a QPointer, so preview() reads null
        // after that.
        preview_ = ReportPreview::open(std::move(doc));
        if (record_)
            preview_->setRunRecord(*record_);
        break;
    case ReportDestination::Printer:
        if (record_)
            record_->destination = choice.printerName.isEmpty()
                ? QStringLiteral("Printer (default)")
                : QStringLiteral("Printer ") + choice.printerName;
        // An empty printer name is passed on as is, which ReportTarget treats as the default
        // printer.
        write(doc, {ReportTarget::Printer, choice.printerName}, title_);
        break;
    case ReportDestination::File: // written while generated
        if (record_) {
            record_->destination
                = archival_ ? QStringLiteral("PDF/A file") : QStringLiteral("PDF file");
            record_->addFile(choice.fileName);
        }
        break;
    }
}

ReportSystem::Result ReportSystem::fail(const QString& message)
{
    // Callers return fail(...) directly, so the message, the record's outcome and the optional
    // warning box are set in one place.
    error_ = message;
    if (record_) {
        record_->outcome = QStringLiteral("failed");
        record_->message = message;
    }
    if (showErrors_)
        QMessageBox::warning(QApplication::activeWindow(),
            title_.isEmpty() ? QStringLiteral("Report") : title_, message);
    return Result::Failed;
}

ReportSystem::Result ReportSystem::execute()
{
    error_.clear();
    // Cleared so preview() only reports a window opened by this run.
    preview_ = nullptr;
    const std::optional<ReportSetupChoice> choice = chooseDestination();
    if (!choice)
        return Result::Cancelled;
    // A file is opened first (a destination that cannot be written is said
    // before the report runs) and written page by page.
    std::unique_ptr<PdfRenderer> file;
    // Opened before the status window and the print routine, so a refused path or an unwritable
    // file fails before anything is generated.
    if (choice->destination == ReportDestination::File) {
        try {
            if (const QString refusal = outputRefusal(choice->fileName, currentConfig().dirs);
                !refusal.isEmpty())
                throw RenderError(refusal);
            PdfRenderer::Info info {title_, archival_, {}};
            if (record_)
                info.subject = record_->optionsText();
            file = std::make_unique<PdfRenderer>(choice->fileName, info);
        } catch (const std::exception& e) {
            return fail(QString::fromStdString(e.what()));
        }
    }
    std::optional<PageDocument> doc;
    beginStatus();
    try {
        doc = generate(choice->paper, file.get());
    } catch (const std::exception& e) {
        // The status window is closed before fail may show its message box.
        endStatus();
        return fail(QString::fromStdString(e.what()));
    }
    endStatus();
    // An aborted recording gives Aborted with no message box and the outcome cancelled.
    if (!doc) {
        if (record_)
            record_->outcome = QStringLiteral("cancelled");
        return Result::Aborted;
    }
    try {
        if (file) {
            // finish runs only after a complete recording, and the page count is then read from
            // the file.
            file->finish();
            if (record_)
                record_->pages = file->pageCount();
        }
        deliver(*choice, std::move(*doc));
    } catch (const std::exception& e) {
        return fail(QString::fromStdString(e.what()));
    }
    if (record_)
        record_->outcome = QStringLiteral("done");
    return Result::Done;
}
