#include "output/PngRenderer.h"

#include "output/Renderer.h"

#include <QDir>
#include <QPainter>

#include <cmath>

QImage PngRenderer::renderPage(const PageDocument& doc, int number, double dpi)
{
    const Page& page = doc.page(number);
    QImage image(
        int(std::ceil(page.width * dpi)), int(std::ceil(page.height * dpi)), QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    Renderer(doc).paintPage(painter, number, dpi);
    return image;
}

QStringList PngRenderer::write(const PageDocument& doc, const QString& dir, double dpi)
{
    if (!QDir().mkpath(dir))
        throw RenderError(QStringLiteral("Cannot create the directory \"%1\".").arg(dir));
    QStringList files;
    for (int n = 1; n <= doc.pageCount(); ++n) {
        const QString path
            = QDir(dir).filePath(QStringLiteral("page-%1.png").arg(n, 3, 10, QLatin1Char('0')));
        if (!renderPage(doc, n, dpi).save(path, "PNG"))
            throw RenderError(QStringLiteral("Cannot write the file \"%1\".").arg(path));
        files << path;
    }
    return files;
}
