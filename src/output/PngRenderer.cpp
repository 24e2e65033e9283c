/*
 * Renders pages to images and writes them as numbered PNG files in one directory. An instance
 * checks the directory once, when it is constructed. Each addPage call writes one committed file,
 * so pages are numbered in call order. finish deletes page files left over from an earlier, longer
 * run. renderPage can also be used on its own to get a page image at any resolution.
 */
#include "output/PngRenderer.h"

#include "output/OutputFile.h"
#include "output/Renderer.h"

#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cmath>

QImage PngRenderer::renderPage(const PageDocument& doc, int number, double dpi)
{
    return renderPage(doc, doc.page(number), dpi);
}

QImage PngRenderer::renderPage(const PageDocument& doc, const Page& page, double dpi)
{
    // The size rounds up to whole pixels: Letter at 150 dpi is 1275 by 1650, and the A4 width of
    // 8.27 in gives 1241.
    QImage image(
        int(std::ceil(page.width * dpi)), int(std::ceil(page.height * dpi)), QImage::Format_RGB32);
    // Dots per metre from dots per inch: 150 / 0.0254 rounds to 5906.
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    Renderer(doc).paintPage(painter, page, dpi);
    return image;
}

QStringList PngRenderer::write(const PageDocument& doc, const QString& dir, double dpi)
{
    PngRenderer png(dir, dpi);
    for (const Page& page : doc.pages())
        png.addPage(doc, page);
    return png.finish();
}

QString PngRenderer::pageFileName(int number)
{
    return QStringLiteral("page-%1.png").arg(number, 3, 10, QLatin1Char('0'));
}

PngRenderer::PngRenderer(const QString& dir, double dpi)
    : dir_(dir)
    , dpi_(dpi)
{
    const QString native = QDir::toNativeSeparators(dir);
    if (!QDir().mkpath(dir))
        throw RenderError(QStringLiteral("Cannot create the directory \"%1\".").arg(native));
    // The probe proves the directory is writable and is removed when it goes out of scope; its
    // leading dot keeps it from matching page file names.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".merivane-XXXXXX")));
    if (!probe.open())
        throw RenderError(QStringLiteral("Cannot write into the directory \"%1\": %2")
                              .arg(native, probe.errorString()));
}

void PngRenderer::addPage(const PageDocument& doc, const Page& page)
{
    // The number is the count of files written so far plus one, so the first call writes
    // page-001.png.
    const QString path = QDir(dir_).filePath(pageFileName(int(files_.size()) + 1));
    OutputFile file(path);
    file.open();
    QImageWriter writer(file.device(), "png");
    if (!writer.write(renderPage(doc, page, dpi_)))
        file.fail(writer.errorString());
    file.commit();
    files_ << path;
}

QStringList PngRenderer::finish()
{
    static const QRegularExpression pageFile(QStringLiteral("^page-\\d{3,}\\.png$"));
    QSet<QString> written;
    for (const QString& f : files_)
        written.insert(QFileInfo(f).fileName());
    QDir dir(dir_);
    for (const QString& name : dir.entryList(QDir::Files)) {
        // After a five-page run, a three-page run deletes page-004.png and page-005.png; the
        // pattern also matches page-1000.png and higher.
        if (pageFile.match(name).hasMatch() && !written.contains(name) && !dir.remove(name))
            throw RenderError(QStringLiteral("Cannot remove the old page %1.")
                                  .arg(QDir::toNativeSeparators(dir.filePath(name))));
    }
    return files_;
}
