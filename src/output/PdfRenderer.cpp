#include "output/PdfRenderer.h"

#include "output/Renderer.h"

#include <QDir>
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
    PdfRenderer pdf(path, title);
    for (const Page& page : doc.pages())
        pdf.addPage(doc, page);
    pdf.finish();
}

PdfRenderer::PdfRenderer(const QString& path, const QString& title)
    : m_file(path)
    , m_title(title)
{
    m_file.open();
}

PdfRenderer::~PdfRenderer()
{
    // An unfinished file is thrown away with the temporary file.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void PdfRenderer::addPage(const PageDocument& doc, const Page& page)
{
    if (!m_writer) {
        m_writer = std::make_unique<QPdfWriter>(m_file.device());
        m_writer->setResolution(kResolution);
        m_writer->setCreator(QStringLiteral("Merivane"));
        m_writer->setTitle(m_title);
        m_writer->setPageLayout(layoutFor(doc, page));
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_writer.get()))
            throw RenderError(QStringLiteral("Cannot write the PDF file \"%1\".")
                                  .arg(QDir::toNativeSeparators(m_file.path())));
        m_renderer = std::make_unique<Renderer>(doc);
    } else {
        m_writer->setPageLayout(layoutFor(doc, page));
        m_writer->newPage();
    }
    m_renderer->paintPage(*m_painter, page, kResolution);
    ++m_pages;
}

void PdfRenderer::finish()
{
    if (m_pages == 0)
        throw RenderError(QStringLiteral("The report has no pages."));
    if (!m_painter->end())
        throw RenderError(QStringLiteral("Cannot write the PDF file \"%1\".")
                              .arg(QDir::toNativeSeparators(m_file.path())));
    m_file.commit();
}
