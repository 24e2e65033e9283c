/*
 * Sends a PageDocument to a system printer, chosen by name or the default one. Each page gets the
 * document's paper size, its own orientation and a full-page layout before it is painted. The
 * first page's layout is set before the painter begins, and each later one before newPage.
 */
#include "output/PrinterRenderer.h"

#include "output/Renderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

void setLayout(QPrinter& printer, const PageDocument& doc, const Page& page)
{
    // Full-page mode puts the painter's origin at the paper corner rather than at the printable
    // area, which matches the layout's coordinates.
    printer.setFullPage(true);
    printer.setPageSize(
        QPageSize(doc.paperSize() == PaperSize::A4 ? QPageSize::A4 : QPageSize::Letter));
    printer.setPageOrientation(page.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
}

} // namespace

QStringList PrinterRenderer::availablePrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

void PrinterRenderer::print(
    const PageDocument& doc, const QString& printerName, const QString& jobName)
{
    // An empty name selects the default printer; in either case a null info means that no printer
    // was found.
    const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                    : QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        throw RenderError(printerName.isEmpty()
                ? QStringLiteral("No printer is installed.")
                : QStringLiteral("The printer \"%1\" is not installed.").arg(printerName));
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    print(doc, printer);
}

void PrinterRenderer::print(const PageDocument& doc, QPrinter& printer)
{
    if (doc.pageCount() == 0)
        throw RenderError(QStringLiteral("The report has no pages."));
    setLayout(printer, doc, doc.page(1));
    QPainter painter;
    if (!painter.begin(&printer))
        throw RenderError(QStringLiteral("Cannot print on \"%1\".").arg(printer.printerName()));
    Renderer renderer(doc);
    // Pages are painted at the printer's own resolution, so positions in inches map onto its
    // device pixels.
    const double dpi = printer.resolution();
    for (int n = 1; n <= doc.pageCount(); ++n) {
        if (n > 1) {
            setLayout(printer, doc, doc.page(n));
            printer.newPage();
        }
        renderer.paintPage(painter, n, dpi);
    }
    if (!painter.end())
        throw RenderError(QStringLiteral("Printing on \"%1\" failed.").arg(printer.printerName()));
}
