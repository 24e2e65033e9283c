#pragma once

#include "output/PageDocument.h"
#include "output/ReportCanvas.h"
#include "ui/ReportPreview.h"
#include "ui/ReportSetupDialog.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PdfRenderer;
class ReportStatus;
struct RunRecord;

// What a headless run writes.
struct ReportTarget {
    enum Kind { Pdf, PngDir, Printer } kind = Pdf;
    QString path; // PDF file, PNG directory or printer name (empty: default printer)
    double pngDpi = 150;
    bool archival = false; // PDF/A-1b
    QString subject = QString(); // PDF metadata: the run's options
};

// Everything needed to record a report without any window.
struct ReportRecording {
    PaperSize paper = PaperSize::Letter;
    Orientation orientation = Orientation::Portrait;
    ReportCanvas::PageEvent pageHeader;
    ReportCanvas::PageEvent pageFooter;
    // Set: each page goes there when finished and is not kept in the
    // document (a file written as the report is recorded).
    std::function<void(const PageDocument&, const Page&)> pageSink;
};

// A report job: destination dialog, status window, the print routine on a
// recorded canvas, then preview, printout or PDF file. abort ends the job
// silently with nothing shown or printed.
class ReportSystem {
public:
    using PrintEvent = std::function<void(ReportCanvas&)>;
    // Called with step 0 before the first page, 1 when generation starts and 3
    // when it has ended (normally or not). Step 1 hands the status to the job
    // with setStatus().
    using StatusHook = std::function<void(int step, ReportSystem& job)>;
    using DestinationChooser
        = std::function<std::optional<ReportSetupChoice>(const ReportSetupChoice& initial)>;

    enum class Result { Done, Cancelled, Aborted, Failed };

    ReportSystem();
    ~ReportSystem();

    PrintEvent OnPrint;
    ReportCanvas::PageEvent OnPageHeader;
    ReportCanvas::PageEvent OnPageFooter;
    StatusHook OverrideStatus; // when empty the engine shows its own "Report Status"

    void setOrientation(Orientation o) { orientation_ = o; }
    void setTitle(const QString& title) { title_ = title; }
    void setDefaultChoice(const ReportSetupChoice& c) { defaults_ = c; }
    // Replaces the "Report Setup" dialog (tests, callers that already know).
    void setDestinationChooser(DestinationChooser chooser) { chooser_ = std::move(chooser); }
    // Failures show a message box unless turned off.
    void setShowErrors(bool on) { showErrors_ = on; }
    // PDF files are written as PDF/A-1b.
    void setArchival(bool on) { archival_ = on; }
    // The run log's record: the job adds pages, destination, files written
    // and the outcome.
    void setRunRecord(RunRecord* record) { record_ = record; }
    RunRecord* runRecord() const { return record_; }

    void setStatus(ReportStatus* status) { status_ = status; }
    ReportStatus* status() const { return status_; }

    Result execute();
    QString errorMessage() const { return error_; }
    // The preview window the last execute opened, while it is open.
    ReportPreview* preview() const { return preview_; }

    // Records a report; no value when the print routine aborted. Other
    // failures throw.
    static std::optional<PageDocument> record(
        const PrintEvent& print, const ReportRecording& options);
    // Writes a document to a file, a PNG directory or a printer; throws RenderError.
    static void write(
        const PageDocument& doc, const ReportTarget& target, const QString& title = QString());
    // The command line's entry: record and write. False when aborted (nothing written).
    static bool runHeadless(const PrintEvent& print, const ReportRecording& options,
        const ReportTarget& target, const QString& title = QString());

private:
    class EngineStatus;
    std::optional<ReportSetupChoice> chooseDestination();
    std::optional<PageDocument> generate(PaperSize paper, PdfRenderer* file);
    void deliver(const ReportSetupChoice& choice, PageDocument doc);
    void beginStatus();
    void endStatus();
    Result fail(const QString& message);

    Orientation orientation_ = Orientation::Portrait;
    QString title_;
    ReportSetupChoice defaults_;
    DestinationChooser chooser_;
    bool showErrors_ = true;
    bool archival_ = false;
    RunRecord* record_ = nullptr;
    ReportStatus* status_ = nullptr;
    std::unique_ptr<EngineStatus> engineStatus_;
    QString error_;
    QPointer<ReportPreview> preview_;
};
