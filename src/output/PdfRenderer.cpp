#include "output/PdfRenderer.h"

#include "output/Renderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

QPageLayout layoutFor(const PageDocument& doc, const Page& page)
{
    const QPageSize size(doc.paperSize() == PaperSize::A4 ? QPageSize::A4 : QPageSize::Letter);
    const auto orientation = page.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0));
}

} // namespace

void PdfRenderer::write(const PageDocument& doc, const QString& path, const QString& title)
{
    if (doc.pageCount() == 0)
        throw RenderError(QStringLiteral("The report has no pages."));
    QPdfWriter writer(path);
    writer.setResolution(kResolution);
    writer.setCreator(QStringLiteral("Merivane"));
    writer.setTitle(title);
    writer.setPageLayout(layoutFor(doc, doc.page(1)));
    QPainter painter;
    if (!painter.begin(&writer))
        throw RenderError(QStringLiteral("Cannot write the PDF file \"%1\".").arg(path));
    Renderer renderer(doc);
    for (int n = 1; n <= doc.pageCount(); ++n) {
        if (n > 1) {
            writer.setPageLayout(layoutFor(doc, doc.page(n)));
            writer.newPage();
        }
        renderer.paintPage(painter, n, kResolution);
    }
    if (!painter.end())
        throw RenderError(QStringLiteral("Cannot write the PDF file \"%1\".").arg(path));
}
