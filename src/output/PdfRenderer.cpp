/*
 * Turns a PageDocument into a PDF, either in one call through the static write or page by page
 * through an instance. The instance is constructed (which opens the output file), then addPage is
 * called for each page in order, then finish. The first addPage makes the QPdfWriter, the painter
 * and the Renderer; later calls only change the page layout and start a new page. Archival output
 * switches the writer to PDF/A-1b and attaches the XMP packet built by archivalXmp. Nothing
 * reaches the target path until finish commits the output file.
 */
#include "output/PdfRenderer.h"

#include "output/Renderer.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QXmlStreamWriter>

namespace {

QPageLayout layoutFor(const PageDocument& doc, const Page& page)
{
    // The paper size comes from the document and the orientation from each page; zero margins put
    // the painter's origin at the paper corner, where the layout's positions start.
    const QPageSize size(doc.paperSize() == PaperSize::A4 ? QPageSize::A4 : QPageSize::Letter);
    const auto orientation = page.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0));
}

} // namespace

QByteArray PdfRenderer::archivalXmp(const Info& info, const QDateTime& created)
{
    QByteArray xmp;
    QXmlStreamWriter w(&xmp);
    // One UTC timestamp serves as the creation, modification and metadata date.
    const QString date = created.toUTC().toString(Qt::ISODate);
    // Writes a language alternative holding a single x-default entry, the form that the dc title
    // and description take.
    const auto alt = [&w](const QString& element, const QString& text) {
        w.writeStartElement(element);
        w.writeStartElement(QStringLiteral("rdf:Alt"));
        w.writeStartElement(QStringLiteral("rdf:li"));
        w.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
        w.writeCharacters(text);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    };
    w.writeProcessingInstruction(
        QStringLiteral("xpacket"), QStringLiteral("begin='' id='W5M0MpCehiHzreSzNTczkc9d'"));
    w.writeStartElement(QStringLiteral("x:xmpmeta"));
    w.writeAttribute(QStringLiteral("xmlns:x"), QStringLiteral("adobe:ns:meta/"));
    w.writeStartElement(QStringLiteral("rdf:RDF"));
    w.writeAttribute(
        QStringLiteral("xmlns:rdf"), QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"));

    w.writeStartElement(QStringLiteral("rdf:Description"));
    w.writeAttribute(QStringLiteral("rdf:about"), QString());
    w.writeAttribute(
        QStringLiteral("xmlns:dc"), QStringLiteral("http://purl.org/dc/elements/1.1/"));
    // The title is written even when it is empty; the subject appears, as description and as
    // keywords, only when it is set.
    alt(QStringLiteral("dc:title"), info.title);
    if (!info.subject.isEmpty())
        alt(QStringLiteral("dc:description"), info.subject);
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("rdf:Description"));
    w.writeAttribute(QStringLiteral("rdf:about"), QString());
    w.writeAttribute(QStringLiteral("xmlns:pdf"), QStringLiteral("http://ns.adobe.com/pdf/1.3/"));
    w.writeTextElement(QStringLiteral("pdf:Producer"), QStringLiteral("Qt " QT_VERSION_STR));
    if (!info.subject.isEmpty())
        w.writeTextElement(QStringLiteral("pdf:Keywords"), info.subject);
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("rdf:Description"));
    w.writeAttribute(QStringLiteral("rdf:about"), QString());
    w.writeAttribute(QStringLiteral("xmlns:xmp"), QStringLiteral("http://ns.adobe.com/xap/1.0/"));
    w.writeTextElement(QStringLiteral("xmp:CreatorTool"), QStringLiteral("Merivane"));
    w.writeTextElement(QStringLiteral("xmp:CreateDate"), date);
    w.writeTextElement(QStringLiteral("xmp:ModifyDate"), date);
    w.writeTextElement(QStringLiteral("xmp:MetadataDate"), date);
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("rdf:Description"));
    w.writeAttribute(QStringLiteral("rdf:about"), QString());
    w.writeAttribute(
        QStringLiteral("xmlns:pdfaid"), QStringLiteral("http://www.aiim.org/pdfa/ns/id/"));
    // Declares PDF/A part 1, conformance level B, to match the PDF version set in addPage.
    w.writeTextElement(QStringLiteral("pdfaid:part"), QStringLiteral("1"));
    w.writeTextElement(QStringLiteral("pdfaid:conformance"), QStringLiteral("B"));
    w.writeEndElement();

    w.writeEndElement(); // rdf:RDF
    w.writeEndElement(); // x:xmpmeta
    w.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end='w'"));
    return xmp;
}

void PdfRenderer::write(const PageDocument& doc, const QString& path, const QString& title)
{
    write(doc, path, Info {title, false, {}});
}

void PdfRenderer::write(const PageDocument& doc, const QString& path, const Info& info)
{
    // Checked before construction, so an empty report opens no output file.
    if (doc.pageCount() == 0)
        throw RenderError(QStringLiteral("The report has no pages."));
    PdfRenderer pdf(path, info);
    for (const Page& page : doc.pages())
        pdf.addPage(doc, page);
    pdf.finish();
}

PdfRenderer::PdfRenderer(const QString& path, const QString& title)
    : PdfRenderer(path, Info {title, false, {}})
{
}

PdfRenderer::PdfRenderer(const QString& path, const Info& info)
    : file_(path)
    , info_(info)
{
    // Opened at once, so an unwritable path fails at construction, before any page is recorded.
    file_.open();
}

PdfRenderer::~PdfRenderer()
{
    // An unfinished file is thrown away with the temporary file.
    if (painter_ && painter_->isActive())
        painter_->end();
}

void PdfRenderer::addPage(const PageDocument& doc, const Page& page)
{
    // The writer is made on the first page, when that page's layout is known, and resolution,
    // metadata and PDF version are all set before the painter begins on it.
    if (!writer_) {
        writer_ = std::make_unique<QPdfWriter>(file_.device());
        writer_->setResolution(kResolution);
        writer_->setCreator(QStringLiteral("Merivane"));
        writer_->setTitle(info_.title);
        if (info_.archival) {
            writer_->setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
            writer_->setDocumentXmpMetadata(archivalXmp(info_, QDateTime::currentDateTimeUtc()));
        }
        writer_->setPageLayout(layoutFor(doc, page));
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(writer_.get()))
            throw RenderError(QStringLiteral("Cannot write the PDF file \"%1\".")
                                  .arg(QDir::toNativeSeparators(file_.path())));
        // The Renderer keeps the first call's document, so later doc arguments only supply the
        // paper size; this is why doc must be the same for every page.
        renderer_ = std::make_unique<Renderer>(doc);
    } else {
        // The layout is set before newPage so that the new page takes this page's orientation.
        writer_->setPageLayout(layoutFor(doc, page));
        writer_->newPage();
    }
    renderer_->paintPage(*painter_, page, kResolution);
    ++pages_;
}

void PdfRenderer::finish()
{
    // This check also guards painter_, which exists only after a first page has been added.
    if (pages_ == 0)
        throw RenderError(QStringLiteral("The report has no pages."));
    // Ending the painter completes the PDF data; only after that is the file committed in place of
    // the target.
    if (!painter_->end())
        throw RenderError(QStringLiteral("Cannot write the PDF file \"%1\".")
                              .arg(QDir::toNativeSeparators(file_.path())));
    file_.commit();
}
