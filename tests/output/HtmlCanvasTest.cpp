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
    const qsizetype start = html.indexOf(QLatin1Char('>'), html.indexOf("<body")) + 1;
    return html.mid(start, html.lastIndexOf("</body>") - start).trimmed();
}

TEST(HtmlCanvasTest, DocumentHasTitleHeadAndBody)
{
    HtmlCanvas titled("Trade Blotter & Co");
    titled.beginReport();
    titled.PrintLine("x");
    titled.endReport();
    const QString html = titled.html();
    EXPECT_TRUE(html.startsWith("<!DOCTYPE HTML PUBLIC"));
    EXPECT_TRUE(html.contains(
        "<html>\n<head>\n  <title>Trade Blotter &amp; Co</title>\n</head>\n<body>\n<table"));
    EXPECT_TRUE(html.endsWith("</table>\n</body>\n</html>\n"));

    HtmlCanvas untitled;
    untitled.endReport();
    EXPECT_FALSE(untitled.html().contains("<head>"));
    EXPECT_TRUE(untitled.html().contains("<html>\n<body>\n</body>\n</html>\n"));
}

// Written to a device as it goes, the document is the same, byte for byte,
// also when nothing was printed or the report opens its own body.
TEST(HtmlCanvasTest, StreamedDocumentEqualsTheKeptOne)
{
    const std::function<void(HtmlCanvas&)> routines[] = {
        [](HtmlCanvas&) {},
        [](HtmlCanvas& c) {
            c.SetTab(1.0, Justify::Left, 2.0);
            for (int i = 0; i < 20000; ++i) // past the write block
                c.PrintLine(QString("\tRow %1 \u00e9").arg(i));
        },
        [](HtmlCanvas& c) {
            c.PrintRaw("<body bgcolor=\"beige\">");
            c.Print("open line");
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
        EXPECT_EQ(buffer.data(), kept.html().toUtf8());
    }
}

TEST(HtmlCanvasTest, AFailedWriteIsAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("report.html"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)); // every write fails
    HtmlCanvas canvas;
    canvas.setOutput(&file);
    canvas.beginReport();
    canvas.PrintLine("x");
    try {
        canvas.endReport();
        FAIL() << "no error";
    } catch (const RenderError& e) {
        EXPECT_TRUE(e.message().contains(dir.filePath("report.html"))) << e.message().toStdString();
    }
}

TEST(HtmlCanvasTest, TabLineIsOneRowWithPixelWidthsAndAlignments)
{
    HtmlCanvas c;
    c.SetTab(0.5, Justify::Left, 1.25);
    c.SetTab(-1, Justify::Right, 1.0, 5);
    c.SetTab(-1, Justify::Center, 0.3);
    c.SetTab(3.5, Justify::Block, 2.005);
    c.PrintLine("\tSmith\t$1,250.00\tX\tsome words here");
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
    c.SetTab(1.0, Justify::Left, 1.0, 0, BoxAll);
    c.SetTab(-1, Justify::Right, 1.0);
    c.TabJustify(Justify::Center);
    c.PrintTab("Head");
    c.NewLine();
    EXPECT_EQ(body(c),
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"96\"></td>"
        "<td width=\"96\" align=\"center\"><font size=\"2\">Head</font></td>"
        "<td width=\"96\" align=\"center\"></td></tr></table>");
}

TEST(HtmlCanvasTest, TextWithoutStopsIsAOneCellTableAfterItsJustification)
{
    const struct {
        void (HtmlCanvas::*print)(const QString&, double);
        const char* align;
    } cases[] = {
        {&HtmlCanvas::PrintLeft, "left"},
        {&HtmlCanvas::PrintCenter, "center"},
        {&HtmlCanvas::PrintRight, "right"},
    };
    for (const auto& k : cases) {
        HtmlCanvas c;
        (c.*k.print)("Trade Blotter", 4.25);
        c.NewLine();
        EXPECT_EQ(body(c),
            QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\">"
                           "<tr><td align=\"%1\"><font size=\"2\">Trade Blotter</font></td></tr>"
                           "</table>")
                .arg(k.align));
    }
    HtmlCanvas plain;
    plain.SetTab(1.0, Justify::Right, 1.0); // stops set, but no TAB on the line
    plain.PrintLine("Agent: Jones");
    plain.NewLine();
    EXPECT_TRUE(body(plain).startsWith("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" "
                                       "width=\"100%\"><tr><td align=\"left\">"));
    EXPECT_TRUE(body(plain).endsWith("</table>\n<br>"));
}

TEST(HtmlCanvasTest, FontTagSizeFollowsPointSize)
{
    const std::pair<double, int> cases[] = {{6, 1}, {8, 1}, {8.5, 2}, {10, 2}, {11, 3}, {12, 3},
        {14, 4}, {16, 5}, {18, 5}, {20, 6}, {24, 6}, {30, 7}};
    for (const auto& [points, size] : cases) {
        EXPECT_EQ(HtmlCanvas::fontTagSize(points), size) << points;
        HtmlCanvas c;
        c.SetFont("Times New Roman", points);
        c.Print("t");
        c.NewLine();
        EXPECT_TRUE(body(c).contains(QStringLiteral("<font size=\"%1\">t</font>").arg(size)))
            << points;
    }
}

TEST(HtmlCanvasTest, StylesCourierAndFaceNames)
{
    HtmlCanvas c;
    c.SetFont("Arial", 12);
    c.SetBold(true);
    c.SetItalic(true);
    c.SetUnderline(true);
    c.Print("All");
    c.SetFont("Courier New", 10);
    c.SetBold(true);
    c.Print("Mono");
    c.NewLine();
    EXPECT_TRUE(
        body(c).contains("<font size=\"3\"><b><i><u>All</u></i></b></font><pre><b>Mono</b></pre>"));

    HtmlCanvas faces;
    faces.setUseTrueTypeNames(true);
    faces.PrintLine("x");
    EXPECT_TRUE(body(faces).contains("<font size=\"2\" face=\"Arial\">x</font>"));
}

TEST(HtmlCanvasTest, DatabaseTextIsEscapedAndRawTextIsNot)
{
    HtmlCanvas c;
    c.PrintRaw("<body bgcolor=beige>");
    c.SetTab(0.5, Justify::Left, 2);
    c.PrintLine(QString::fromUtf8("\tA&B <Co> \"O'Neil\" Caf\xc3\xa9"));
    c.PrintRaw("<hr>");
    c.endReport();
    const QString html = c.html();
    EXPECT_TRUE(html.contains("A&amp;B &lt;Co&gt; &quot;O&#39;Neil&quot; Caf&#233;"));
    EXPECT_FALSE(html.contains("<Co>"));
    EXPECT_TRUE(html.contains("</table>\n<hr></body>"));
    EXPECT_EQ(html.count("<body"), 1);
    EXPECT_TRUE(html.contains("<html>\n<body bgcolor=beige>\n<table"));
}

TEST(HtmlCanvasTest, LinesAndPicturesWriteNothingAndPagesNeverBreak)
{
    HtmlCanvas c;
    c.MoveTo(0.5, 1);
    c.LineTo(8, 1);
    QPicture picture;
    c.DrawPicture(picture, 1, 1, 3, 3);
    EXPECT_GT(c.LinesLeft(), 10000);
    c.endReport();
    EXPECT_EQ(body(c), "");
}

TEST(HtmlCanvasTest, AbortEndsTheRoutineAtTheNextOperation)
{
    HtmlCanvas c;
    c.Abort();
    EXPECT_THROW(c.Print("x"), ReportAborted);
    EXPECT_THROW(c.NewLine(), ReportAborted);
    EXPECT_THROW(c.endReport(), ReportAborted);
}

TEST(HtmlCanvasTest, WrittenDocumentPassesTidy)
{
    HtmlCanvas c("Trade Blotter");
    c.beginReport();
    c.SetFont("Arial", 14);
    c.SetBold(true);
    c.PrintCenter("Trade Blotter", 4.25);
    c.NewLine();
    c.SetFont("Arial", 8);
    c.SetTab(0.5, Justify::Left, 1.0, 0, BoxAll);
    c.SetTab(-1, Justify::Left, 2.0, 0, BoxAll);
    c.SetTab(-1, Justify::Right, 1.0, 0, BoxAll);
    c.SetTab(-1, Justify::Block, 2.0, 0, BoxAll);
    c.PrintLine("\t01/02/2026\tA&B <Co>\t$1,250.00\tBuy \"growth\" fund");
    c.NewLine();
    c.ClearTabs();
    c.SetFont("Courier New", 10);
    c.PrintLine("Totals:   $1,250.00");
    c.endReport();
    QTemporaryDir dir;
    const QString file = dir.filePath("report.html");
    ASSERT_TRUE(c.writeFile(file));

    QProcess tidy;
    tidy.start("tidy", {"-e", "-q", file});
    ASSERT_TRUE(tidy.waitForFinished(20000));
    const QString messages = QString::fromUtf8(tidy.readAllStandardError());
    // Exit code 2 means errors; warnings (1) are only HTML 4 accessibility hints
    // such as tables without a "summary" attribute.
    EXPECT_LT(tidy.exitCode(), 2) << messages.toStdString();
    EXPECT_FALSE(messages.contains("Error:")) << messages.toStdString();
    EXPECT_FALSE(messages.contains("discarding")) << messages.toStdString();
}

} // namespace
