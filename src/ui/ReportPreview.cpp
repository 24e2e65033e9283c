#include "ui/ReportPreview.h"

#include "core/OutputGuard.h"

#include "output/PdfRenderer.h"
#include "output/PngRenderer.h"
#include "output/PrinterRenderer.h"
#include "output/Renderer.h"
#include "output/RunLog.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr double kScreenDpi = 96.0; // 100 %: one inch of paper is 96 pixels
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
constexpr double kZoomStep = 1.25;

} // namespace

ReportPreview::ReportPreview(PageDocument doc, QWidget* parent)
    : QMainWindow(parent)
    , m_doc(std::move(doc))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Report Preview"));
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("pageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea;
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(false);
    setCentralWidget(m_scroll);
    buildToolBar();
    statusBar()->setObjectName(QStringLiteral("previewStatus"));
    refresh();
}

ReportPreview* ReportPreview::open(PageDocument doc)
{
    auto* preview = new ReportPreview(std::move(doc));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->showMaximized();
    return preview;
}

void ReportPreview::buildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Preview"));
    bar->setObjectName(QStringLiteral("previewToolBar"));
    bar->setMovable(false);
    auto add = [&](const QString& name, const QString& text, auto slot) {
        QAction* a = bar->addAction(text, this, slot);
        a->setObjectName(name);
        return a;
    };
    add(QStringLiteral("actPrint"), tr("&Print..."), &ReportPreview::printDocument);
    add(QStringLiteral("actSavePdf"), tr("&Save as PDF..."), &ReportPreview::saveAsPdf);
    bar->addSeparator();
    m_first = add(QStringLiteral("actFirstPage"), tr("First"), &ReportPreview::firstPage);
    m_prev = add(QStringLiteral("actPreviousPage"), tr("Previous"), &ReportPreview::previousPage);
    m_pageBox = new QSpinBox;
    m_pageBox->setObjectName(QStringLiteral("spnPage"));
    m_pageBox->setRange(1, std::max(1, m_doc.pageCount()));
    bar->addWidget(m_pageBox);
    m_pageCountLabel = new QLabel(tr(" of %1 ").arg(m_doc.pageCount()));
    bar->addWidget(m_pageCountLabel);
    connect(m_pageBox, &QSpinBox::valueChanged, this, &ReportPreview::showPage);
    m_next = add(QStringLiteral("actNextPage"), tr("Next"), &ReportPreview::nextPage);
    m_last = add(QStringLiteral("actLastPage"), tr("Last"), &ReportPreview::lastPage);
    bar->addSeparator();
    add(QStringLiteral("actZoomOut"), tr("Zoom Out"), &ReportPreview::zoomOut);
    m_zoomLabel = new QLabel;
    m_zoomLabel->setObjectName(QStringLiteral("lblZoom"));
    bar->addWidget(m_zoomLabel);
    add(QStringLiteral("actZoomIn"), tr("Zoom In"), &ReportPreview::zoomIn);
    add(QStringLiteral("actZoomFit"), tr("Fit Page"), &ReportPreview::zoomToFit);
}

QImage ReportPreview::pageImage() const
{
    return PngRenderer::renderPage(m_doc, m_page, kScreenDpi * m_zoom);
}

void ReportPreview::refresh()
{
    m_view->setPixmap(QPixmap::fromImage(pageImage()));
    m_view->adjustSize();
    m_zoomLabel->setText(QStringLiteral(" %1 % ").arg(qRound(m_zoom * 100)));
    updateActions();
}

void ReportPreview::updateActions()
{
    m_first->setEnabled(m_page > 1);
    m_prev->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < pageCount());
    m_last->setEnabled(m_page < pageCount());
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(m_page);
}

void ReportPreview::showPage(int number)
{
    number = std::clamp(number, 1, std::max(1, pageCount()));
    if (number == m_page && !m_view->pixmap().isNull())
        return;
    m_page = number;
    refresh();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    refresh();
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the preview, as it leaves a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void ReportPreview::firstPage()
{
    showPage(1);
}
void ReportPreview::previousPage()
{
    showPage(m_page - 1);
}
void ReportPreview::nextPage()
{
    showPage(m_page + 1);
}
void ReportPreview::lastPage()
{
    showPage(pageCount());
}
void ReportPreview::zoomIn()
{
    setZoom(m_zoom * kZoomStep);
}
void ReportPreview::zoomOut()
{
    setZoom(m_zoom / kZoomStep);
}

void ReportPreview::zoomToFit()
{
    const Page& page = m_doc.page(m_page);
    const QSize area = m_scroll->viewport()->size();
    const double zx = (area.width() - 8) / (page.width * kScreenDpi);
    const double zy = (area.height() - 8) / (page.height * kScreenDpi);
    setZoom(std::min(zx, zy));
}

void ReportPreview::savePdf(const QString& path) const
{
    if (const QString refusal = outputRefusal(path, currentConfig().dirs); !refusal.isEmpty())
        throw RenderError(refusal);
    PdfRenderer::write(m_doc, path, windowTitle());
    logOutput(QStringLiteral("PDF file from the preview"), path);
}

void ReportPreview::setRunRecord(const RunRecord& run)
{
    m_run = std::make_shared<const RunRecord>(run);
}

void ReportPreview::logOutput(const QString& destination, const QString& file) const
{
    if (!m_run)
        return;
    RunRecord r = RunRecord::start(m_run->origin, m_run->report);
    r.options = m_run->options;
    r.rows = m_run->rows;
    r.pages = m_doc.pageCount();
    r.destination = destination;
    if (!file.isEmpty())
        r.addFile(file);
    r.outcome = QStringLiteral("done");
    try {
        RunLog().append(r);
    } catch (const std::exception& e) {
        throw RenderError(QString::fromUtf8(e.what()));
    }
}

void ReportPreview::saveAsPdf()
{
    const QString path
        = QFileDialog::getSaveFileName(this, tr("Save as PDF"), QString(), tr("PDF files (*.pdf)"));
    if (!path.isEmpty())
        saveAsPdfTo(path);
}

void ReportPreview::saveAsPdfTo(QString path)
{
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    try {
        savePdf(path);
        // The user must be able to find the file again.
        statusBar()->showMessage(tr("Saved as %1").arg(QDir::toNativeSeparators(path)));
    } catch (const RenderError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

void ReportPreview::printDocument()
{
    if (PrinterRenderer::availablePrinters().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), tr("No printer is installed."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        PrinterRenderer::print(m_doc, printer);
        logOutput(QStringLiteral("Printer %1 from the preview").arg(printer.printerName()), {});
    } catch (const RenderError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}
