/*
 * Shows a PageDocument one page at a time as an image in a scroll area, with printing and PDF
 * export. page_ and zoom_ hold the state. Every change goes through showPage or setZoom, which
 * clamp the value and call refresh to re-render the page and update the toolbar. Output always
 * covers the whole document. When setRunRecord has given a record, each print or saved PDF appends
 * a new run log entry.
 */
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
// Zooming in twice from 100 % gives 1.25 and then 1.5625, shown as 156 %. The 0.25 and 4.0 limits
// apply through setZoom.
constexpr double kZoomStep = 1.25;

} // namespace

ReportPreview::ReportPreview(PageDocument doc, QWidget* parent)
    : QMainWindow(parent)
    , doc_(std::move(doc))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Report Preview"));
    view_ = new QLabel;
    view_->setObjectName(QStringLiteral("pageView"));
    view_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea;
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(false);
    setCentralWidget(scroll_);
    buildToolBar();
    statusBar()->setObjectName(QStringLiteral("previewStatus"));
    refresh();
}

ReportPreview* ReportPreview::open(PageDocument doc)
{
    // Has no parent and deletes itself on close, so callers must not keep the pointer after the
    // window closes.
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
    first_ = add(QStringLiteral("actFirstPage"), tr("First"), &ReportPreview::firstPage);
    prev_ = add(QStringLiteral("actPreviousPage"), tr("Previous"), &ReportPreview::previousPage);
    pageBox_ = new QSpinBox;
    pageBox_->setObjectName(QStringLiteral("spnPage"));
    // The range stays at least 1, so a document with no pages still leaves the spin box a valid
    // value.
    pageBox_->setRange(1, std::max(1, doc_.pageCount()));
    bar->addWidget(pageBox_);
    pageCountLabel_ = new QLabel(tr(" of %1 ").arg(doc_.pageCount()));
    bar->addWidget(pageCountLabel_);
    // Typed page numbers go through showPage, which clamps them like the buttons do.
    connect(pageBox_, &QSpinBox::valueChanged, this, &ReportPreview::showPage);
    next_ = add(QStringLiteral("actNextPage"), tr("Next"), &ReportPreview::nextPage);
    last_ = add(QStringLiteral("actLastPage"), tr("Last"), &ReportPreview::lastPage);
    bar->addSeparator();
    add(QStringLiteral("actZoomOut"), tr("Zoom Out"), &ReportPreview::zoomOut);
    zoomLabel_ = new QLabel;
    zoomLabel_->setObjectName(QStringLiteral("lblZoom"));
    bar->addWidget(zoomLabel_);
    add(QStringLiteral("actZoomIn"), tr("Zoom In"), &ReportPreview::zoomIn);
    add(QStringLiteral("actZoomFit"), tr("Fit Page"), &ReportPreview::zoomToFit);
}

QImage ReportPreview::pageImage() const
{
    // The page's inch sizes are scaled by 96 times the zoom. At 125 % that is 120 dpi, so an
    // 8.5-inch page renders 1020 pixels wide.
    return PngRenderer::renderPage(doc_, page_, kScreenDpi * zoom_);
}

void ReportPreview::refresh()
{
    view_->setPixmap(QPixmap::fromImage(pageImage()));
    view_->adjustSize();
    zoomLabel_->setText(QStringLiteral(" %1 % ").arg(qRound(zoom_ * 100)));
    updateActions();
}

void ReportPreview::updateActions()
{
    first_->setEnabled(page_ > 1);
    prev_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < pageCount());
    last_->setEnabled(page_ < pageCount());
    // Blocked so that setting the value does not fire valueChanged back into showPage.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page_);
}

void ReportPreview::showPage(int number)
{
    // For example, Previous on page 1 asks for page 0, which clamps to 1. The early return then
    // skips re-rendering an already shown page, but still renders when no pixmap exists yet.
    number = std::clamp(number, 1, std::max(1, pageCount()));
    if (number == page_ && !view_->pixmap().isNull())
        return;
    page_ = number;
    refresh();
}

void ReportPreview::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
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
    showPage(page_ - 1);
}
void ReportPreview::nextPage()
{
    showPage(page_ + 1);
}
void ReportPreview::lastPage()
{
    showPage(pageCount());
}
void ReportPreview::zoomIn()
{
    setZoom(zoom_ * kZoomStep);
}
void ReportPreview::zoomOut()
{
    setZoom(zoom_ / kZoomStep);
}

void ReportPreview::zoomToFit()
{
    const Page& page = doc_.page(page_);
    const QSize area = scroll_->viewport()->size();
    // Leaves an 8-pixel margin. For example, an 800 by 600 viewport and an 8.5 by 11 inch page
    // give 792 / 816 = 0.97 and 592 / 1056 = 0.56. The smaller value wins, shown as 56 %.
    const double zx = (area.width() - 8) / (page.width * kScreenDpi);
    const double zy = (area.height() - 8) / (page.height * kScreenDpi);
    setZoom(std::min(zx, zy));
}

void ReportPreview::savePdf(const QString& path) const
{
    // A non-empty refusal from outputRefusal stops the save before anything is written, and is
    // raised as a RenderError.
    if (const QString refusal = outputRefusal(path, currentConfig().dirs); !refusal.isEmpty())
        throw RenderError(refusal);
    PdfRenderer::write(doc_, path, windowTitle());
    // Logged only after the write returns, so a failed write leaves no log entry.
    logOutput(QStringLiteral("PDF file from the preview"), path);
}

void ReportPreview::setRunRecord(const RunRecord& run)
{
    // Holds its own copy, so the caller's record may go away afterwards.
    run_ = std::make_shared<const RunRecord>(run);
}

void ReportPreview::logOutput(const QString& destination, const QString& file) const
{
    // Without an attached run nothing is logged, and output still succeeds.
    if (!run_)
        return;
    // A fresh record carries the original run's origin, report, options and row counts. It adds
    // this preview's page count, destination and file.
    RunRecord r = RunRecord::start(run_->origin, run_->report);
    r.options = run_->options;
    r.rows = run_->rows;
    r.pages = doc_.pageCount();
    r.destination = destination;
    if (!file.isEmpty())
        r.addFile(file);
    r.outcome = QStringLiteral("done");
    try {
        RunLog().append(r);
    } catch (const std::exception& e) {
        // Log failures become RenderError, so the catches in saveAsPdfTo and printDocument show
        // them as a warning.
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
    // For example, "report" becomes "report.pdf", while "report.PDF" is kept as it is.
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
    // Checked before QPrintDialog so the user sees a plain message instead of an empty printer
    // list.
    if (PrinterRenderer::availablePrinters().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), tr("No printer is installed."));
        return;
    }
    // HighResolution lets the printer renderer draw at the device's own resolution.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        PrinterRenderer::print(doc_, printer);
        // A printout writes no file, so the log records only the destination and the printer's
        // name.
        logOutput(QStringLiteral("Printer %1 from the preview").arg(printer.printerName()), {});
    } catch (const RenderError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}
