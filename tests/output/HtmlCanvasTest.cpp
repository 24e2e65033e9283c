/*
 * Checks the HTML report canvas: text, tab stops and font settings go in through print calls, and
 * each test compares the finished document, or the part between the body tags, with exact markup.
 * The kept document from html() and the bytes streamed to a device given to setOutput must match.
 * A write the device rejects surfaces as a RenderError at endReport, and abort makes every later
 * operation throw ReportAborted. One test writes the document to a file and runs the external tidy
 * program over it.
 */
#include "output/HtmlCanvas.h"
#include "output/Renderer.h"

#include <QBuffer>
#include <QFile>

#include <QPicture>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The body between the opening body tag and "</body>".
QString body(const HtmlCanvas& canvas)
{
    const QString html = canvas.html();
    // The +1 steps past the '>' that closes the body tag, so a body tag with attributes, such as a
    // raw one with bgcolor, is dropped along with its tag.
    const qsizetype start = html.indexOf(QLatin1Char('>'), html.indexOf("<body")) + 1;
    // Takes everything up to the last closing body tag and trims it, so the newlines the canvas
    // writes around the table stay out of the comparison.
    return html.mid(start, html.lastIndexOf("</body>") - start).trimmed();
}

TEST(HtmlCanvasTest, DocumentHasTitleHeadAndBody)
{
    // The ampersand in the title checks that the title is escaped inside the head.
    HtmlCanvas titled("Trade Blotter & Co");
    titled.beginReport();
    titled.printLine("x");
    titled.endReport();
    const QString html = titled.html();
    EXPECT_TRUE(html.startsWith("<!DOCTYPE HTML PUBLIC"));
    EXPECT_TRUE(html.contains(
        "<html>\n<head>\n  <title>Trade Blotter &amp; Co</title>\n</head>\n<body>\n<table"));
    EXPECT_TRUE(html.endsWith("</table>\n</body>\n</html>\n"));

    // Without a title no head element is written, and a report that printed nothing still yields
    // an empty body.
    HtmlCanvas untitled;
    untitled.endReport();
    EXPECT_FALSE(untitled.html().contains("<head>"));
    EXPECT_TRUE(untitled.html().contains("<html>\n<body>\n</body>\n</html>\n"));
}

// Written to a device as it goes, the document is the same, byte for byte,
// also when nothing was printed or the report opens its own body.
TEST(HtmlCanvasTest, StreamedDocumentEqualsTheKeptOne)
{
    // Three routines run against both canvases: nothing printed, many tab rows, and a report that
    // writes its own body tag.
    const std::function<void(HtmlCanvas&)> routines[] = {
        [](HtmlCanvas&) {},
        [](HtmlCanvas& c) {
            // One stop makes each row a tab line, and the é in the text checks that the streamed
            // bytes are UTF-8, like html().toUtf8().
            c.setTab(1.0, Justify::Left, 2.0);
            for (int i = 0; i < 20000; ++i) // past the write block
                c.printLine(QString("\tRow %1 \u00e9").arg(i));
        },
        [](HtmlCanvas& c) {
            c.printRaw("<body bgcolor=\"beige\">");
            c.print("open line");
        },
    };
    for (const auto& print : routines) {
        HtmlCanvas kept("Title");
        kept.beginReport();
        print(kept);
        kept.endReport();
        QBuffer buffer;
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        HtmlCanvas streamed("Title");
        streamed.setOutput(&buffer);
        streamed.beginReport();
        print(streamed);
        streamed.endReport();
        // Compared as bytes: the streamed output must equal the UTF-8 form of the kept string.
        EXPECT_EQ(buffer.data(), kept.html().toUtf8());
    }
}

TEST(HtmlCanvasTest, AFailedWriteIsAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("report.html"));
    // The file is created first so the read-only open below succeeds; the canvas then holds an
    // open device that rejects each write.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)); // every write fails
    HtmlCanvas canvas;
    canvas.setOutput(&file);
    canvas.beginReport();
    canvas.printLine("x");
    try {
        // The error is expected at endReport, not at printLine, and its message must carry the
        // file's path.
        canvas.endReport();
        FAIL() << "no error";
    } catch (const RenderError& e) {
        EXPECT_TRUE(e.message().contains(dir.filePath("report.html"))) << e.message().toStdString();
    }
}

TEST(HtmlCanvasTest, TabLineIsOneRowWithPixelWidthsAndAlignments)
{
    HtmlCanvas c;
    // Widths convert at 96 pixels per inch and are rounded: 0.5 in gives the 48-pixel leading
    // cell, 1.25 gives 120, 0.3 gives 28.8 and so 29, and 2.005 gives 192.48 and so 192.
    c.setTab(0.5, Justify::Left, 1.25);
    c.setTab(-1, Justify::Right, 1.0, 5);
    c.setTab(-1, Justify::Center, 0.3);
    c.setTab(3.5, Justify::Block, 2.005);
    // The leading TAB moves to the first stop and each later TAB opens the next cell; the Block
    // stop becomes a justified paragraph instead of an align attribute.
    c.printLine("\tSmith\t$1,250.00\tX\tsome words here");
    EXPECT_EQ(body(c),
        "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"48\"></td>"
        "<td width=\"120\" align=\"left\"><font size=\"2\">Smith</font></td>"
        "<td width=\"96\" align=\"right\"><font size=\"2\">$1,250.00</font></td>"
        "<td width=\"29\" align=\"center\"><font size=\"2\">X</font></td>"
        "<td width=\"192\"><p align=\"justify\"><font size=\"2\">some words here</font></p></td>"
        "</tr></table>");
}

TEST(HtmlCanvasTest, BoxedStopsTabJustifyAndUnreachedStops)
{
    HtmlCanvas c;
    // A boxed stop turns the table border on.
    c.setTab(1.0, Justify::Left, 1.0, 0, BoxAll);
    c.setTab(-1, Justify::Right, 1.0);
    // tabJustify overrides each stop's own justification, so the Right stop also renders centred.
    c.tabJustify(Justify::Center);
    // printTab fills only the first stop; newLine closes the row, and the unreached second stop
    // still gets an empty cell.
    c.printTab("Head");
    c.newLine();
    EXPECT_EQ(body(c),
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"96\"></td>"
        "<td width=\"96\" align=\"center\"><font size=\"2\">Head</font></td>"
        "<td width=\"96\" align=\"center\"></td></tr></table>");
}

TEST(HtmlCanvasTest, TextWithoutStopsIsAOneCellTableAfterItsJustification)
{
    // Each case pairs a member pointer with the align value it must produce.
    const struct {
        void (HtmlCanvas::*print)(const QString&, double);
        const char* align;
    } cases[] = {
        {&HtmlCanvas::printLeft, "left"},
        {&HtmlCanvas::printCenter, "center"},
        {&HtmlCanvas::printRight, "right"},
    };
    for (const auto& k : cases) {
        HtmlCanvas c;
        (c.*k.print)("Trade Blotter", 4.25);
        c.newLine();
        EXPECT_EQ(body(c),
            QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\">"
                           "<tr><td align=\"%1\"><font size=\"2\">Trade Blotter</font></td></tr>"
                           "</table>")
                .arg(k.align));
    }
    HtmlCanvas plain;
    plain.setTab(1.0, Justify::Right, 1.0); // stops set, but no TAB on the line
    plain.printLine("Agent: Jones");
    plain.newLine();
    EXPECT_TRUE(body(plain).startsWith("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" "
                                       "width=\"100%\"><tr><td align=\"left\">"));
    // A printLine followed by newLine ends in a br after the table.
    EXPECT_TRUE(body(plain).endsWith("</table>\n<br>"));
}

TEST(HtmlCanvasTest, FontTagSizeFollowsPointSize)
{
    // Pairs of point size and the expected size attribute, checked both through fontTagSize and in
    // the printed markup; 8 pt still gives 1 while 8.5 pt gives 2.
    const std::pair<double, int> cases[] = {{6, 1}, {8, 1}, {8.5, 2}, {10, 2}, {11, 3}, {12, 3},
        {14, 4}, {16, 5}, {18, 5}, {20, 6}, {24, 6}, {30, 7}};
    for (const auto& [points, size] : cases) {
        EXPECT_EQ(HtmlCanvas::fontTagSize(points), size) << points;
        HtmlCanvas c;
        c.setFont("Times New Roman", points);
        c.print("t");
        c.newLine();
        EXPECT_TRUE(body(c).contains(QStringLiteral("<font size=\"%1\">t</font>").arg(size)))
            << points;
    }
}

TEST(HtmlCanvasTest, StylesCourierAndFaceNames)
{
    HtmlCanvas c;
    c.setFont("Arial", 12);
    c.setBold(true);
    c.setItalic(true);
    c.setUnderline(true);
    c.print("All");
    // Courier New renders as a pre element instead of a font tag, and setFont drops the earlier
    // italic and underline, so only the bold set afterwards wraps Mono.
    c.setFont("Courier New", 10);
    c.setBold(true);
    c.print("Mono");
    c.newLine();
    EXPECT_TRUE(
        body(c).contains("<font size=\"3\"><b><i><u>All</u></i></b></font><pre><b>Mono</b></pre>"));

    HtmlCanvas faces;
    // With true-type names on, the default face is written as a face attribute next to the default
    // size 2.
    faces.setUseTrueTypeNames(true);
    faces.printLine("x");
    EXPECT_TRUE(body(faces).contains("<font size=\"2\" face=\"Arial\">x</font>"));
}

TEST(HtmlCanvasTest, DatabaseTextIsEscapedAndRawTextIsNot)
{
    HtmlCanvas c;
    c.printRaw("<body bgcolor=beige>");
    c.setTab(0.5, Justify::Left, 2);
    // Text from print calls is escaped, including the quotes, the apostrophe, and the é as a
    // numeric reference.
    c.printLine(QString::fromUtf8("\tA&B <Co> \"O'Neil\" Caf\xc3\xa9"));
    c.printRaw("<hr>");
    c.endReport();
    const QString html = c.html();
    EXPECT_TRUE(html.contains("A&amp;B &lt;Co&gt; &quot;O&#39;Neil&quot; Caf&#233;"));
    EXPECT_FALSE(html.contains("<Co>"));
    // printRaw text goes out unchanged, after the table and ahead of the closing body tag.
    EXPECT_TRUE(html.contains("</table>\n<hr></body>"));
    // The raw body tag takes the place of the one the canvas would write, so exactly one remains.
    EXPECT_EQ(html.count("<body"), 1);
    EXPECT_TRUE(html.contains("<html>\n<body bgcolor=beige>\n<table"));
}

TEST(HtmlCanvasTest, LinesAndPicturesWriteNothingAndPagesNeverBreak)
{
    HtmlCanvas c;
    // Drawing calls record nothing in HTML, and linesLeft stays large so a page break is never
    // due.
    c.moveTo(0.5, 1);
    c.lineTo(8, 1);
    QPicture picture;
    c.drawPicture(picture, 1, 1, 3, 3);
    EXPECT_GT(c.linesLeft(), 10000);
    c.endReport();
    EXPECT_EQ(body(c), "");
}

TEST(HtmlCanvasTest, AbortEndsTheRoutineAtTheNextOperation)
{
    HtmlCanvas c;
    // After abort, each operation, endReport included, throws ReportAborted.
    c.abort();
    EXPECT_THROW(c.print("x"), ReportAborted);
    EXPECT_THROW(c.newLine(), ReportAborted);
    EXPECT_THROW(c.endReport(), ReportAborted);
}

TEST(HtmlCanvasTest, WrittenDocumentPassesTidy)
{
    HtmlCanvas c("Trade Blotter");
    c.beginReport();
    c.setFont("Arial", 14);
    c.setBold(true);
    c.printCenter("Trade Blotter", 4.25);
    c.newLine();
    c.setFont("Arial", 8);
    // Boxed stops and text that needs escaping put the table and escaping paths into the checked
    // document.
    c.setTab(0.5, Justify::Left, 1.0, 0, BoxAll);
    c.setTab(-1, Justify::Left, 2.0, 0, BoxAll);
    c.setTab(-1, Justify::Right, 1.0, 0, BoxAll);
    c.setTab(-1, Justify::Block, 2.0, 0, BoxAll);
    c.printLine("\t01/02/2026\tA&B <Co>\t$1,250.00\tBuy \"growth\" fund");
    c.newLine();
    c.clearTabs();
    c.setFont("Courier New", 10);
    c.printLine("Totals:   $1,250.00");
    c.endReport();
    QTemporaryDir dir;
    const QString file = dir.filePath("report.html");
    ASSERT_TRUE(c.writeFile(file));

    QProcess tidy;
    // If tidy cannot start, waitForFinished returns false and the assertion below fails.
    tidy.start("tidy", {"-e", "-q", file});
    ASSERT_TRUE(tidy.waitForFinished(20000));
    const QString messages = QString::fromUtf8(tidy.readAllStandardError());
    // Exit code 2 means errors; warnings (1) are only HTML 4 accessibility hints
    // such as tables without a "summary" attribute.
    EXPECT_LT(tidy.exitCode(), 2) << messages.toStdString();
    EXPECT_FALSE(messages.contains("Error:")) << messages.toStdString();
    // Tidy reports dropped markup with "discarding", which is checked apart from the exit code.
    EXPECT_FALSE(messages.contains("discarding")) << messages.toStdString();
}

} // namespace
