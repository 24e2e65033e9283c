/*
 * Tests the report output paths: a page document recorded on a PageCanvas is painted to PDF, to
 * PNG and to the printer, and shown in the preview window. Helpers build fixed documents: a
 * three-page sample, a single stretched picture, and pages of strings that stress text shaping.
 * Results are checked by counting dark pixels on rendered images, or by running command-line PDF
 * tools as child processes and reading their text output. The glyph-run test writes two PDFs in
 * memory, inflates their text streams and parses the text operators, so that both ways of painting
 * strings can be compared glyph by glyph.
 */
#include "output/Renderer.h"
#include "output/PageCanvas.h"
#include "output/PdfRenderer.h"
#include "output/PngRenderer.h"
#include "output/PrinterRenderer.h"
#include "ui/ReportPreview.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Three portrait pages: a title, a table with boxed and shaded cells, a rule.
void printSample(PageCanvas& canvas)
{
    // Half-inch margins put the title near the top of the page, where the PNG test looks for ink
    // between 0.5 and 0.8 in down.
    canvas.setMarginTop(0.5);
    canvas.setMarginLeft(0.5);
    // Each page repeats the same layout with its own number in the title, so tests can look for
    // "Sample Report Page n" on page n.
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            canvas.newPage();
        // Tab stops persist from line to line, so they are cleared before each new set; the single
        // stop at 4.25 in centres the title on the 8.5 in Letter width.
        canvas.clearTabs();
        canvas.setTab(4.25, Justify::Center);
        canvas.setFont("Arial", 14);
        canvas.setBold(true);
        canvas.printLine(QString("\tSample Report Page %1").arg(page));
        canvas.setFont("Arial", 10);
        canvas.clearTabs();
        // The leading tab in each line jumps to the first stop; the two stops make adjoining boxed
        // cells from 0.5 to 3.5 in and from 3.5 to 5.0 in, the first shaded 20 % and the second
        // unshaded.
        canvas.setTab(0.5, Justify::Left, 3.0, 5, BoxAll, 20);
        canvas.setTab(3.5, Justify::Right, 1.5, 5, BoxAll, 0);
        canvas.printLine("\tTotals:\t$1,250.00");
        // The rule runs from 0.5 to 8.0 in at the current vertical position, after the table line.
        canvas.moveTo(0.5, canvas.yPos());
        canvas.lineTo(8.0, canvas.yPos());
        if (page == 2) // a font first used on a later page
            canvas.setFont("Courier New", 9);
        // On page 2 this line is the only Courier text, and page 3 goes back to Arial at its
        // title, so a font appears first on a page other than page 1.
        canvas.printLine(QString("Page %1 ends").arg(page));
    }
}

// Records the sample on a fresh canvas and takes its pages; the paper is Letter unless another
// size is given.
PageDocument sampleDocument(PaperSize paper = PaperSize::Letter)
{
    PageCanvas canvas(paper);
    printSample(canvas);
    return canvas.takeDocument();
}

// Layout mode keeps the columns apart with spaces, and pages come out separated by form feeds,
// which the tests split on. If the tool cannot start or runs past 30 seconds, the result is
// whatever output was read, possibly empty, and the text checks then fail.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Works like pdfText but runs pdfinfo, whose report gives the page count and the page size in
// points.
QString pdfInfo(const QString& pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Counts pixels whose grey value is below 128; the bounds are inclusive because QRect's right()
// and bottom() are, so a 180 x 80 area holds 14400 pixels.
int darkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

// A page with one picture: a solid black 200 x 100 rectangle stretched into
// the rectangle from (1 in, 1 in) to (3 in, 2 in).
PageDocument pictureDocument()
{
    QPicture picture;
    {
        // The painter is scoped so that it ends, and completes the recording, before the picture
        // goes to the canvas.
        QPainter p(&picture);
        p.fillRect(QRect(0, 0, 200, 100), Qt::black);
    }
    PageCanvas canvas;
    // The 200 x 100 recording must be scaled into the 2 x 1 in target rectangle.
    canvas.drawPicture(picture, 1.0, 1.0, 3.0, 2.0);
    return canvas.takeDocument();
}

// The picture fills its rectangle at 100 dpi and draws nothing beside it.
void expectPictureInPlace(const QImage& page)
{
    // At 100 dpi the rectangle covers pixels 100..299 across and 100..199 down; a 10-pixel inset
    // avoids the antialiased edges, so every pixel checked must be dark.
    EXPECT_EQ(darkPixels(page, QRect(110, 110, 180, 80)), 180 * 80);
    // Strips just right of x = 300 and just below y = 200 must stay clear, which catches a picture
    // scaled beyond its rectangle.
    EXPECT_EQ(darkPixels(page, QRect(310, 100, 200, 100)), 0);
    EXPECT_EQ(darkPixels(page, QRect(100, 210, 200, 100)), 0);
}

// Strings that test the shaping: kerned pairs, ligatures, accents, figures
// with their punctuation, text outside Latin, repeats, spread blocks.
PageDocument shapingDocument()
{
    // Two strings appear twice in the list, and one holds a tab and a control character, so
    // repeated strings and characters outside plain text go through both painting paths.
    const QStringList texts = {"AVATAR Wavy Tea", "Yvonne T. LaForge", "office fluffy fi fl ffl",
        "M\u00fcller Soci\u00e9t\u00e9 \u00c5ngstr\u00f6m", "1,111.11", "$(1,234.50)", "-0.0711",
        "12/31/2026", "11:11 % 7", "  leading and trailing  ", "\u03a9\u03bc\u03ad\u03b3\u03b1",
        "\u05e9\u05dc\u05d5\u05dd abc", "AVATAR Wavy Tea", "1,111.11", "Tab\tand\x01control"};
    // Landscape Letter matches the page layout that pdfPageContents gives its writer.
    PageCanvas canvas(PaperSize::Letter, Orientation::Landscape);
    canvas.setMarginTop(0.5);
    canvas.setMarginLeft(0.5);
    const struct {
        const char* name;
        double size;
        bool bold, italic, underline;
    } fonts[] = {{"Arial", 8, false, false, false}, {"Arial", 6.5, true, false, false},
        {"Times New Roman", 11, false, true, false}, {"Courier New", 9, false, false, false},
        {"Arial", 10, false, false, true}};
    // Each font fills one page and ends with newPage, so five fonts give five pages of text and a
    // blank sixth, which yields no text stream.
    for (const auto& f : fonts) {
        canvas.setFont(f.name, f.size);
        canvas.setBold(f.bold);
        canvas.setItalic(f.italic);
        canvas.setUnderline(f.underline);
        // x creeps 0.0137 in per line (5.0137, 5.0274, ...), so the second copy of each string,
        // placed by printLeft, falls off whole device pixels, where rounding differences between
        // the two painting paths would show.
        double x = 5.0;
        for (const QString& text : texts) {
            canvas.print(text);
            canvas.printLeft(text, x += 0.0137); // off the pixel grid
            canvas.newLine();
        }
        canvas.clearTabs();
        // A block stop 4.0 in wide spreads the words across it, so the spaces between words are
        // widened.
        canvas.setTab(0.5, Justify::Block, 4.0);
        canvas.printLine("\tA block of words spread 1,234.56 over the stop");
        canvas.clearTabs();
        canvas.newPage();
    }
    return canvas.takeDocument();
}

// The page contents (inflated) of the document painted on a PDF, with or
// without the renderer's glyph runs.
QList<QByteArray> pdfPageContents(const PageDocument& doc, bool glyphRuns)
{
    // Paints straight through QPdfWriter rather than PdfRenderer::write, so glyph runs can be
    // switched on and off and the raw bytes inspected. The inner scope destroys the painter,
    // renderer and writer before the bytes are scanned, which ends the painting and completes the
    // PDF.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfRenderer::kResolution);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        Renderer renderer(doc);
        renderer.setGlyphRunCache(glyphRuns);
        // Pages are numbered from 1, and newPage comes before every page but the first.
        for (int p = 1; p <= doc.pageCount(); ++p) {
            if (p > 1)
                writer.newPage();
            renderer.paintPage(painter, p, PdfRenderer::kResolution);
        }
    }
    QList<QByteArray> contents;
    // Each stream is found by its dictionary's end followed by the keyword; the search resumes at
    // its endstream, so bytes inside the data are never taken for another stream.
    for (qsizetype at = bytes.indexOf(">>\nstream"); at >= 0;
         at = bytes.indexOf(">>\nstream", at)) {
        // at + 3 skips ">>\n"; the data starts after the line break that ends the stream keyword.
        const qsizetype start = bytes.indexOf('\n', at + 3) + 1;
        const qsizetype end = bytes.indexOf("endstream", start);
        // Only the dictionary that opened this stream is checked for FlateDecode; any other stream
        // is skipped.
        const qsizetype dict = bytes.lastIndexOf("<<", at);
        if (!bytes.mid(dict, at - dict).contains("/FlateDecode")) {
            at = end;
            continue;
        }
        // qUncompress wants the size first; it grows the buffer as needed.
        QByteArray deflated(4, '\0');
        // The header is a big-endian 32-bit size, and eight times the compressed length is only a
        // first guess at it.
        const quint32 hint = quint32((end - start) * 8);
        for (int i = 0; i < 4; ++i)
            deflated[i] = char(hint >> (24 - 8 * i));
        deflated += bytes.mid(start, end - start);
        const QByteArray content = qUncompress(deflated);
        // Only streams with a text object are kept, which leaves one content per page that shows
        // text.
        if (content.contains("BT\n"))
            contents << content;
        at = end;
    }
    return contents;
}

// One glyph shown on a page: its font (numbered in order of first use) and
// size, its place in device pixels, its glyph code.
struct ShownGlyph {
    // An index into the caller's font list, so fonts are compared by their order of first use, not
    // by their resource names.
    int font = 0;
    // The size is kept as the written token, so equal sizes compare exactly as text.
    QByteArray size;
    double x = 0, y = 0;
    QByteArray glyph;
};

// The glyphs a page content shows, placed absolutely: a text object starts at
// the origin and each "dx dy Td" moves from the glyph before.
std::vector<ShownGlyph> shownGlyphs(const QByteArray& content, QList<QByteArray>& fonts)
{
    std::vector<ShownGlyph> out;
    ShownGlyph current;
    // simplified() collapses the whitespace before the split; an empty line still yields one empty
    // token, so t[0] always exists.
    for (const QByteArray& line : content.split('\n')) {
        const QList<QByteArray> t = line.simplified().split(' ');
        // BT resets the position because each text object starts over at its origin.
        if (t[0] == "BT") {
            current.x = current.y = 0;
        } else if (t.size() >= 3 && t[2] == "Tf") {
            if (!fonts.contains(t[0]))
                fonts << t[0];
            current.font = int(fonts.indexOf(t[0]));
            current.size = t[1];
        } else if (t.size() == 5 && t[2] == "Td" && t[4] == "Tj") {
            current.x += t[0].toDouble();
            current.y += t[1].toDouble();
            current.glyph = t[3];
            out.push_back(current);
        }
    }
    return out;
}

} // namespace

// Painting strings as glyph runs shows what drawText() shows: the same glyphs
// in the same fonts at the same places (to the precision the PDF engine
// writes relative moves with), in fewer text objects. Underlined text keeps
// drawText().
TEST(PdfRenderer, GlyphRunsShowWhatDrawTextShows)
{
    const PageDocument doc = shapingDocument();
    const QList<QByteArray> plain = pdfPageContents(doc, false);
    const QList<QByteArray> runs = pdfPageContents(doc, true);
    ASSERT_EQ(plain.size(), doc.pageCount() - 1); // the last page is blank
    ASSERT_EQ(runs.size(), plain.size());
    // The font lists last across all pages, so a font keeps one index throughout its PDF.
    QList<QByteArray> plainFonts, runFonts;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const auto expected = shownGlyphs(plain[i], plainFonts);
        const auto actual = shownGlyphs(runs[i], runFonts);
        // More than 200 glyphs on every page shows that the parser found the text itself, not a
        // stray line or two.
        EXPECT_GT(expected.size(), 200u) << "page " << i + 1;
        ASSERT_EQ(actual.size(), expected.size()) << "page " << i + 1;
        for (size_t g = 0; g < expected.size(); ++g) {
            const ShownGlyph& e = expected[g];
            const ShownGlyph& a = actual[g];
            // Positions may differ by less than 0.01 device pixels; the font, size and glyph code
            // must match exactly.
            EXPECT_TRUE(a.font == e.font && a.size == e.size && a.glyph == e.glyph
                && std::abs(a.x - e.x) < 0.01 && std::abs(a.y - e.y) < 0.01)
                << "page " << i + 1 << " glyph " << g << ": " << a.glyph.constData() << " at "
                << a.x << "," << a.y << " instead of " << e.glyph.constData() << " at " << e.x
                << "," << e.y;
        }
        // Text pages before the last must use fewer than half the text objects that drawText()
        // uses; the last text page is the underlined font and must match byte for byte.
        if (i + 1 < plain.size())
            EXPECT_LT(runs[i].count("BT\n"), plain[i].count("BT\n") / 2) << "page " << i + 1;
        else // underlined: drawText() draws the line under each string
            EXPECT_EQ(runs[i], plain[i]);
    }
}

TEST(PdfRenderer, WritesEveryPageWithItsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.pdf");
    PdfRenderer::write(sampleDocument(), path, "Sample");
    const QString text = pdfText(path);
    // pdftotext ends each page with a form feed, and SkipEmptyParts drops the empty piece after
    // the last one.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(pages[n - 1].contains(QString("Sample Report Page %1").arg(n)));
        // \s+ allows for however many spaces layout mode puts between the label and the amount.
        EXPECT_TRUE(pages[n - 1].contains(QRegularExpression("Totals:\\s+\\$1,250\\.00")));
    }
    const QString info = pdfInfo(path);
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3")));
    // 612 x 792 is 8.5 x 11 in at 72 points per inch.
    EXPECT_TRUE(info.contains("612 x 792")) << info.toStdString(); // Letter in points
}

// Pages handed over while recorded are painted exactly as the whole
// document's, and the canvas keeps none of their drawing.
TEST(PageSink, StreamedPagesEqualTheWholeDocument)
{
    // The same sample is recorded without a sink, as the reference.
    const PageDocument whole = sampleDocument();
    QList<QImage> streamed;
    QTemporaryDir dir;
    PdfRenderer pdf(dir.filePath("streamed.pdf"), "Sample");
    PageCanvas canvas;
    // The sink receives each page together with its document, and paints it to an image and adds
    // it to the streamed PDF at once.
    canvas.setPageSink([&](const PageDocument& doc, const Page& page) {
        ASSERT_FALSE(page.ops.empty());
        streamed << PngRenderer::renderPage(doc, page, 50);
        pdf.addPage(doc, page);
    });
    canvas.beginReport();
    printSample(canvas);
    canvas.endReport();
    // finish() completes the streamed PDF; the next test shows that without it, the file already
    // on disk stays as it was.
    pdf.finish();
    ASSERT_EQ(streamed.size(), whole.pageCount());
    for (int n = 1; n <= whole.pageCount(); ++n) {
        EXPECT_EQ(streamed[n - 1], PngRenderer::renderPage(whole, n, 50)) << n;
        // Once a page has gone to the sink, the canvas keeps it with no drawing operations.
        EXPECT_TRUE(canvas.document().page(n).ops.empty()) << n;
    }
    PdfRenderer::write(whole, dir.filePath("whole.pdf"), "Sample");
    EXPECT_EQ(pdfText(dir.filePath("streamed.pdf")), pdfText(dir.filePath("whole.pdf")));
    // Comparing the 40 characters after "Pages:" checks the page count and what follows it,
    // leaving out the lines before.
    EXPECT_EQ(pdfInfo(dir.filePath("streamed.pdf")).section("Pages:", 1).left(40),
        pdfInfo(dir.filePath("whole.pdf")).section("Pages:", 1).left(40));
}

// A PDF not finished (the report failed or was cancelled) leaves the file
// that was there.
TEST(PdfRenderer, UnfinishedFileLeavesTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    PdfRenderer::write(sampleDocument(), path, "Old");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    {
        const PageDocument doc = sampleDocument();
        // The renderer is destroyed after one page without finish(), as when a report stops part
        // way.
        PdfRenderer pdf(path, "New");
        pdf.addPage(doc, doc.page(1));
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    // Hidden files are listed too, so any temporary file left beside the report fails this check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"report.pdf"});
}

TEST(PdfRenderer, A4AndLandscapePages)
{
    PageCanvas canvas(PaperSize::A4, Orientation::Landscape);
    canvas.printLine("Landscape A4");
    QTemporaryDir dir;
    const QString path = dir.filePath("a4.pdf");
    PdfRenderer::write(canvas.document(), path);
    const QString info = pdfInfo(path);
    // Landscape A4 is about 842 x 595 points with the long side first; the pattern allows 841 or
    // 842 with or without decimals.
    EXPECT_TRUE(info.contains(QRegularExpression("84[12](\\.\\d+)? x 595"))) << info.toStdString();
    EXPECT_TRUE(pdfText(path).contains("Landscape A4"));
}

TEST(PdfRenderer, UnwritableFileIsAClearError)
{
    try {
        PdfRenderer::write(sampleDocument(), "/nonexistent-dir/x/report.pdf");
        FAIL() << "no error";
    } catch (const RenderError& e) {
        // The message must name the path that could not be written.
        EXPECT_TRUE(e.message().contains("/nonexistent-dir/x/report.pdf"));
    }
}

TEST(PngRenderer, OnePicturePerPageWithTheTextInk)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("pages");
    // At 100 dpi a Letter page becomes 850 x 1100 pixels, and the files are numbered with three
    // digits.
    const QStringList files = PngRenderer::write(sampleDocument(), out, 100);
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files[0].endsWith("page-001.png"));
    const QImage page(files[2]);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(850, 1100));
    // Ink where the title sits (around 4.25 in, 0.7 in) and none in the far corner.
    EXPECT_GT(darkPixels(page, QRect(300, 50, 250, 30)), 50);
    // Pixels 700..799 across and 1000..1079 down lie 7 to 8 in across and 10 to 10.8 in down,
    // below every line of the short sample page.
    EXPECT_EQ(darkPixels(page, QRect(700, 1000, 100, 80)), 0);
    // The 20 % shade of the first cell is light grey, not white.
    const QRgb shade = page.pixel(300, 90);
    EXPECT_LT(qGray(shade), 250);
}

TEST(PngRenderer, PictureFillsItsRectangle)
{
    expectPictureInPlace(PngRenderer::renderPage(pictureDocument(), 1, 100));
}

TEST(PdfRenderer, PictureFillsItsRectangle)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("picture.pdf");
    PdfRenderer::write(pictureDocument(), pdf);
    QProcess p;
    // The PDF is rasterised at the same 100 dpi so the same pixel checks apply, and -singlefile
    // writes page.png without a page-number suffix.
    p.start("pdftoppm", {"-r", "100", "-png", "-singlefile", pdf, dir.filePath("page")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    expectPictureInPlace(page);
}

TEST(PngRenderer, UnwritableDirectoryIsAClearError)
{
    // New directories cannot be made under /proc, so writing the pages there must throw.
    EXPECT_THROW(PngRenderer::write(sampleDocument(), "/proc/merivane-no"), RenderError);
}

TEST(PrinterRenderer, MissingPrinterIsAClearError)
{
    try {
        PrinterRenderer::print(sampleDocument(), "No Such Printer 42");
        FAIL() << "no error";
    } catch (const RenderError& e) {
        // The whole message is fixed text, with the printer's name quoted inside it.
        EXPECT_EQ(e.message(), "The printer \"No Such Printer 42\" is not installed.");
    }
}

TEST(ReportPreview, NavigatesPagesAndZooms)
{
    ReportPreview preview(sampleDocument());
    preview.show();
    EXPECT_EQ(preview.windowTitle(), "Report Preview");
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
    // The actions and the spin box are looked up by object name, so renaming them breaks this
    // test.
    auto* next = preview.findChild<QAction*>("actNextPage");
    auto* last = preview.findChild<QAction*>("actLastPage");
    auto* first = preview.findChild<QAction*>("actFirstPage");
    auto* prev = preview.findChild<QAction*>("actPreviousPage");
    auto* pageBox = preview.findChild<QSpinBox*>("spnPage");
    ASSERT_TRUE(next && last && first && prev && pageBox);
    // On page 1 there is no previous page, so that action starts disabled.
    EXPECT_FALSE(prev->isEnabled());
    // Each step triggers one action and gives the page it must lead to; the spin box must follow
    // every move.
    struct Step {
        QAction* action;
        int page;
    } steps[] = {{next, 2}, {next, 3}, {prev, 2}, {last, 3}, {first, 1}};
    for (const Step& s : steps) {
        s.action->trigger();
        EXPECT_EQ(preview.currentPage(), s.page);
        EXPECT_EQ(pageBox->value(), s.page);
    }
    // Setting the spin box moves the preview as well, and reaching the last page disables Next.
    pageBox->setValue(3);
    EXPECT_EQ(preview.currentPage(), 3);
    EXPECT_FALSE(next->isEnabled());

    // 100 % is the page at 96 pixels per inch.
    auto* view = preview.findChild<QLabel*>("pageView");
    // 816 x 1056 is 8.5 x 11 in at 96 pixels per inch.
    EXPECT_EQ(view->pixmap().size(), QSize(816, 1056));
    preview.findChild<QAction*>("actZoomIn")->trigger();
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.25);
    // One zoom step is 25 %: 816 x 1.25 = 1020 pixels wide.
    EXPECT_EQ(view->pixmap().width(), 1020);
    preview.findChild<QAction*>("actZoomOut")->trigger();
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
    preview.findChild<QAction*>("actZoomFit")->trigger();
    // Fitting depends on the window's size, so only an upper bound is checked.
    EXPECT_LT(preview.zoom(), 4.0);
}

TEST(ReportPreview, SavesAsPdf)
{
    QTemporaryDir dir;
    ReportPreview preview(sampleDocument());
    preview.savePdf(dir.filePath("saved.pdf"));
    // The saved file must hold the document's last page, not only the page on show.
    EXPECT_TRUE(pdfText(dir.filePath("saved.pdf")).contains("Sample Report Page 3"));
}
