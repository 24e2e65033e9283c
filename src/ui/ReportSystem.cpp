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
        m_dialog.setWindowTitle(QStringLiteral("Report Status"));
        m_dialog.setObjectName(QStringLiteral("EngineReportStatus"));
        auto* layout = new QVBoxLayout(&m_dialog);
        m_label = new QLabel;
        m_info = new QLabel;
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        QObject::connect(cancel, &QPushButton::clicked, [this] { m_cancel = true; });
        layout->addWidget(m_label);
        layout->addWidget(m_info);
        layout->addWidget(cancel);
        ShowPageNumber(1);
    }

    void SetProgressMin(qint64) override { }
    void SetProgressMax(qint64) override { }
    void SetProgress(qint64) override { }
    void AddProgress(qint64) override { }
    void ShowPageNumber(int n) override
    {
        m_page = n;
        m_label->setText(
            QStringLiteral("Generating page %p").replace(QLatin1String("%p"), QString::number(n)));
    }
    void NextPageNumber() override { ShowPageNumber(m_page + 1); }
    void SetStatusInfo(const QString& text) override { m_info->setText(text); }
    void StartAnimation() override { }
    void StopAnimation() override { }
    void HideProgress() override { }
    bool CancelRequested() const override { return m_cancel; }
    void processEvents() override { QApplication::processEvents(); }
    void show() { m_dialog.show(); }
    void close() { m_dialog.close(); }

    QString pageText() const { return m_label->text(); }

private:
    QDialog m_dialog;
    QLabel* m_label = nullptr;
    QLabel* m_info = nullptr;
    int m_page = 1;
    bool m_cancel = false;
};

ReportSystem::ReportSystem() = default;
ReportSystem::~ReportSystem() = default;

std::optional<ReportSetupChoice> ReportSystem::chooseDestination()
{
    if (m_chooser)
        return m_chooser(m_defaults);
    ReportSetupDialog dialog(m_defaults, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

void ReportSystem::beginStatus()
{
    m_status = nullptr;
    if (OverrideStatus) {
        OverrideStatus(0, *this);
        OverrideStatus(1, *this);
        return;
    }
    m_engineStatus = std::make_unique<EngineStatus>();
    m_status = m_engineStatus.get();
    m_engineStatus->show();
}

void ReportSystem::endStatus()
{
    if (OverrideStatus)
        OverrideStatus(3, *this);
    else if (m_engineStatus)
        m_engineStatus->close();
    m_engineStatus.reset();
    m_status = nullptr;
}

std::optional<PageDocument> ReportSystem::record(
    const PrintEvent& print, const ReportRecording& options)
{
    if (!print)
        throw std::invalid_argument("The report has no print routine.");
    PageCanvas canvas(options.paper, options.orientation);
    canvas.setPageHeaderEvent(options.pageHeader);
    canvas.setPageFooterEvent(options.pageFooter);
    if (options.pageSink)
        canvas.setPageSink(options.pageSink);
    try {
        canvas.beginReport();
        print(canvas);
        canvas.endReport();
    } catch (const ReportAborted&) {
        return std::nullopt;
    }
    if (canvas.Aborted())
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
    options.orientation = m_orientation;
    options.pageFooter = OnPageFooter;
    EngineStatus* own = m_engineStatus.get();
    options.pageHeader = [this, own](ReportCanvas& canvas) {
        // The engine's own status counts pages and lets its Cancel abort.
        if (own) {
            own->ShowPageNumber(canvas.CurrentPage());
            own->processEvents();
            if (own->CancelRequested())
                canvas.Abort();
        }
        if (OnPageHeader)
            OnPageHeader(canvas);
    };
    return record(OnPrint, options);
}

void ReportSystem::write(const PageDocument& doc, const ReportTarget& target, const QString& title)
{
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
    if (!doc)
        return false;
    write(*doc, target, title);
    return true;
}

void ReportSystem::deliver(const ReportSetupChoice& choice, PageDocument doc)
{
    // A file's pages went to it as they were made; the job counted them.
    if (m_record && choice.destination != ReportDestination::File)
        m_record->pages = doc.pageCount();
    switch (choice.destination) {
    case ReportDestination::Preview:
        if (m_record)
            m_record->destination = QStringLiteral("Preview");
        m_preview = ReportPreview::open(std::move(doc));
        if (m_record)
            m_preview->setRunRecord(*m_record);
        break;
    case ReportDestination::Printer:
        if (m_record)
            m_record->destination = choice.printerName.isEmpty()
                ? QStringLiteral("Printer (default)")
                : QStringLiteral("Printer ") + choice.printerName;
        write(doc, {ReportTarget::Printer, choice.printerName}, m_title);
        break;
    case ReportDestination::File: // written while generated
        if (m_record) {
            m_record->destination
                = m_archival ? QStringLiteral("PDF/A file") : QStringLiteral("PDF file");
            m_record->addFile(choice.fileName);
        }
        break;
    }
}

ReportSystem::Result ReportSystem::fail(const QString& message)
{
    m_error = message;
    if (m_record) {
        m_record->outcome = QStringLiteral("failed");
        m_record->message = message;
    }
    if (m_showErrors)
        QMessageBox::warning(QApplication::activeWindow(),
            m_title.isEmpty() ? QStringLiteral("Report") : m_title, message);
    return Result::Failed;
}

ReportSystem::Result ReportSystem::Execute()
{
    m_error.clear();
    m_preview = nullptr;
    const std::optional<ReportSetupChoice> choice = chooseDestination();
    if (!choice)
        return Result::Cancelled;
    // A file is opened first (a destination that cannot be written is said
    // before the report runs) and written page by page.
    std::unique_ptr<PdfRenderer> file;
    if (choice->destination == ReportDestination::File) {
        try {
            if (const QString refusal = outputRefusal(choice->fileName, currentConfig().dirs);
                !refusal.isEmpty())
                throw RenderError(refusal);
            PdfRenderer::Info info {m_title, m_archival, {}};
            if (m_record)
                info.subject = m_record->optionsText();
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
        endStatus();
        return fail(QString::fromStdString(e.what()));
    }
    endStatus();
    if (!doc) {
        if (m_record)
            m_record->outcome = QStringLiteral("cancelled");
        return Result::Aborted;
    }
    try {
        if (file) {
            file->finish();
            if (m_record)
                m_record->pages = file->pageCount();
        }
        deliver(*choice, std::move(*doc));
    } catch (const std::exception& e) {
        return fail(QString::fromStdString(e.what()));
    }
    if (m_record)
        m_record->outcome = QStringLiteral("done");
    return Result::Done;
}
