/*
 * Tests the page canvas, which records text, cells, lines and pictures as operations on pages of a
 * document measured in inches, along with the font resolver and text measurer behind its widths.
 * Each test drives the canvas through print, tab-stop, font and page calls, then looks up the
 * recorded operations through document() to check positions, widths, fonts and order. A line
 * height is 1.2 times the point size over 72 in. newLine only advances y, while newPage opens
 * another page that keeps stops and font. Abort, header and footer events, and the shrinking of
 * identifiers that must not be cut are covered too.
 */
#include "output/PageCanvas.h"
#include "output/FontResolver.h"

#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

namespace {

// Tolerance for positions built from floating-point sums of inches.
constexpr double kTol = 1e-6;

// The first (and only) text of page 1 equal to `text`.
const TextOp& textOn(const PageCanvas& canvas, const QString& text, int page = 1)
{
    // findText gives null when no text matches; throwing instead makes a test fail with the
    // missing text named rather than dereferencing null.
    const TextOp* op = canvas.document().findText(page, text);
    if (!op)
        throw std::runtime_error("text not recorded: " + text.toStdString());
    return *op;
}

} // namespace

TEST(PageCanvas, StartsUnderTheTopMarginInArial10PlainBlack)
{
    PageCanvas canvas;
    const FontSpec font = canvas.font();
    EXPECT_EQ(font.name, "Arial");
    EXPECT_DOUBLE_EQ(font.size, 10);
    EXPECT_FALSE(font.bold || font.italic || font.underline);
    EXPECT_EQ(font.color, QColor(Qt::black));
    EXPECT_EQ(canvas.currentPage(), 1);
    EXPECT_DOUBLE_EQ(canvas.xPos(), 0);
    // One 10 pt line height, 1.2 × 10 / 72 ≈ 0.167 in, below the top of the page.
    EXPECT_NEAR(canvas.yPos(), 1.2 * 10 / 72, kTol);
    EXPECT_DOUBLE_EQ(canvas.pageWidth(), 8.5);
    EXPECT_DOUBLE_EQ(canvas.pageHeight(), 11);
    EXPECT_TRUE(canvas.tabs().empty());
}

TEST(PageCanvas, PaperAndOrientation)
{
    struct Case {
        PaperSize paper;
        Orientation orientation;
        double width, height;
    } cases[] = {
        {PaperSize::Letter, Orientation::Portrait, 8.5, 11},
        {PaperSize::Letter, Orientation::Landscape, 11, 8.5},
        {PaperSize::A4, Orientation::Portrait, 210 / 25.4, 297 / 25.4},
        {PaperSize::A4, Orientation::Landscape, 297 / 25.4, 210 / 25.4},
    };
    for (const Case& c : cases) {
        PageCanvas canvas(c.paper, c.orientation);
        EXPECT_NEAR(canvas.pageWidth(), c.width, kTol);
        EXPECT_NEAR(canvas.pageHeight(), c.height, kTol);
        // The page record in the document carries the same width as the canvas.
        EXPECT_NEAR(canvas.document().page(1).width, c.width, kTol);
    }
}

TEST(PageCanvas, PlacementInStops)
{
    // Stop at P = 2.0, W = 3.0, M = 10 (0.1 in); W = 0 aligns on P itself.
    struct Case {
        Justify justify;
        double width;
        int margin;
        // Expected left edge of the text as a function of its measured width.
        double (*expectedX)(double textWidth);
    } cases[] = {
        {Justify::Left, 3, 10, [](double) { return 2.1; }},
        {Justify::Center, 3, 10, [](double w) { return 3.5 - w / 2; }},
        {Justify::Right, 3, 10, [](double w) { return 4.9 - w; }},
        {Justify::Block, 3, 10, [](double) { return 2.1; }},
        {Justify::Left, 0, 10, [](double) { return 2.0; }},
        {Justify::Center, 0, 10, [](double w) { return 2.0 - w / 2; }},
        {Justify::Right, 0, 10, [](double w) { return 2.0 - w; }},
    };
    for (const Case& c : cases) {
        PageCanvas canvas;
        // A 0.1 in margin on each side leaves an inner span from 2.1 to 4.9, so Center puts the
        // middle at 3.5 and Right ends at 4.9; with zero width the text is placed against the
        // position itself.
        canvas.setTab(2.0, c.justify, c.width, c.margin);
        // The leading TAB moves the text to the first stop.
        canvas.print("\tTotals");
        const TextOp& op = textOn(canvas, "Totals");
        EXPECT_NEAR(op.x, c.expectedX(canvas.textWidth("Totals")), kTol) << int(c.justify);
        // Text is recorded on the current line's y, which printing leaves unchanged.
        EXPECT_NEAR(op.y, canvas.yPos(), kTol);
    }
}

TEST(PageCanvas, BlockSpreadsWordsAcrossTheInnerWidth)
{
    PageCanvas canvas;
    // Margin 25 is 0.25 in per side: the text starts at 1.25 and a Block piece gets the inner
    // width 4.0 − 0.5 = 3.5, so it ends at 4.75 and xPos follows it.
    canvas.setTab(1.0, Justify::Block, 4.0, 25);
    canvas.print("\tone two three");
    const TextOp& op = textOn(canvas, "one two three");
    EXPECT_NEAR(op.x, 1.25, kTol);
    EXPECT_NEAR(op.blockWidth, 3.5, kTol);
    EXPECT_NEAR(op.right(), 4.75, kTol);
    EXPECT_NEAR(canvas.xPos(), 4.75, kTol);
}

TEST(PageCanvas, TabJustifyOverridesTheStops)
{
    PageCanvas canvas;
    canvas.setTab(4.0, Justify::Left);
    // Center replaces the stop's Left, and with no width the text is centred on 4.0; Justify::None
    // below brings back each stop's own justification.
    canvas.tabJustify(Justify::Center);
    canvas.print("\tYear to Date Report");
    const TextOp& op = textOn(canvas, "Year to Date Report");
    EXPECT_NEAR(op.x + op.width / 2, 4.0, kTol);
    canvas.tabJustify(Justify::None);
    canvas.newLine();
    canvas.print("\tLeft again");
    EXPECT_NEAR(textOn(canvas, "Left again").x, 4.0, kTol);
}

TEST(PageCanvas, PiecesWithoutAStopFollowXPos)
{
    PageCanvas canvas;
    // Text before the first TAB starts at the left margin.
    canvas.setMarginLeft(0.5);
    canvas.setTab(3.0, Justify::Left);
    canvas.print("Name:\tSmith\textra");
    const double nameWidth = canvas.textWidth("Name:");
    EXPECT_NEAR(textOn(canvas, "Name:").x, 0.5, kTol);
    EXPECT_NEAR(textOn(canvas, "Smith").x, 3.0, kTol);
    // No stop left for the second TAB: the piece continues where Smith ended.
    EXPECT_NEAR(textOn(canvas, "extra").x, 3.0 + canvas.textWidth("Smith"), kTol);
    // print without a TAB continues from xPos, right after extra.
    canvas.print(" more");
    EXPECT_NEAR(textOn(canvas, " more").x,
        3.0 + canvas.textWidth("Smith") + canvas.textWidth("extra"), kTol);
    // Confirms Name: ends short of the stop, so Smith's position comes from the stop and not from
    // where Name: ended.
    EXPECT_GT(3.0, 0.5 + nameWidth);
}

TEST(PageCanvas, NegativePositionFollowsThePreviousStop)
{
    PageCanvas canvas;
    canvas.setMarginLeft(0.25);
    canvas.setTab(-1, Justify::Left, 1.5); // first stop: at the left margin
    canvas.setTab(-1, Justify::Left, 2.0); // after the first: 0.25 + 1.5
    canvas.setTab(5.0, Justify::Left, 0);
    canvas.setTab(-3, Justify::Right, 1.0); // after a stop without width: at 5.0
    // tabs() reports absolute positions for the negative stops, and -3 acts just like -1.
    const auto& tabs = canvas.tabs();
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_NEAR(tabs[0].position, 0.25, kTol);
    EXPECT_NEAR(tabs[1].position, 1.75, kTol);
    EXPECT_NEAR(tabs[3].position, 5.0, kTol);
}

TEST(PageCanvas, NewLineMovesOneLineHeightAndRestartsTheStops)
{
    PageCanvas canvas;
    canvas.setMarginLeft(0.5);
    canvas.setTab(1.0, Justify::Left);
    canvas.setTab(3.0, Justify::Left);
    // The font changes before printing, so the line height here is 1.2 × 12 / 72 = 0.2 in.
    canvas.setFont("Arial", 12);
    const double y0 = canvas.yPos();
    canvas.print("\ta\tb");
    canvas.newLine();
    EXPECT_NEAR(canvas.yPos() - y0, 1.2 * 12 / 72, kTol);
    // newLine returns x to the left margin, not to zero.
    EXPECT_DOUBLE_EQ(canvas.xPos(), 0.5);
    canvas.print("\tc");
    EXPECT_NEAR(textOn(canvas, "c").x, 1.0, kTol); // first stop again
    // newLine never starts a page by itself.
    EXPECT_EQ(canvas.currentPage(), 1);
}

TEST(PageCanvas, LinesLeftFormula)
{
    // linesLeft = trunc((bottom line - yPos) / line height) + 1, 0 below the bottom line.
    struct Case {
        double marginBottom;
        double y;
        int expected;
    } cases[] = {
        {0.5, 10.5, 1}, // on the bottom line
        {0.5, 10.5 - 1.2 * 10 / 72, 2}, // one line above
        {0.5, 10.5 - 0.5 * 10 * 1.2 / 72, 1}, {0.5, 10.51, 0}, // below it
        {0.0, 1.0, 61}, // 10 in / (1/6 in) = 60 lines below, plus this one
    };
    for (const Case& c : cases) {
        PageCanvas canvas;
        canvas.setMarginBottom(c.marginBottom);
        // Half a line above the bottom line truncates to 0 and so counts 1, while 0.01 in below it
        // counts 0.
        canvas.setYPos(c.y);
        EXPECT_EQ(canvas.linesLeft(), c.expected) << c.y;
    }
}

TEST(PageCanvas, NewLineNeverBreaksAPage)
{
    PageCanvas canvas;
    // 200 lines of 1/6 in run far past the 11 in page; y keeps growing and linesLeft bottoms out
    // at 0.
    for (int i = 0; i < 200; ++i)
        canvas.newLine();
    EXPECT_EQ(canvas.currentPage(), 1);
    EXPECT_EQ(canvas.linesLeft(), 0);
}

TEST(PageCanvas, MoveToLastLineGoesToTheLastLineAboveTheBottomMargin)
{
    PageCanvas canvas;
    canvas.setMarginBottom(0.5);
    canvas.newLine();
    canvas.moveToLastLine();
    // The last line is the lowest y that still lies at or above 10.5 in, with one more line height
    // passing it.
    EXPECT_EQ(canvas.linesLeft(), 1);
    EXPECT_LE(canvas.yPos(), 10.5 + kTol);
    EXPECT_GT(canvas.yPos() + canvas.lineHeight(), 10.5);
}

TEST(PageCanvas, NewPageKeepsStopsJustificationAndFont)
{
    PageCanvas canvas;
    canvas.setMarginTop(0.5);
    canvas.setTab(2.0, Justify::Right, 2.0);
    canvas.tabJustify(Justify::Center);
    canvas.setFont("Times New Roman", 12);
    canvas.setBold(true);
    // Right with width 2.0 makes the stop span 2.0 to 4.0, and the Center override centres text on
    // 3.0, as checked on page 2.
    canvas.print("\tpage one");
    // newPage keeps stops, tabJustify and font, and puts y one 12 pt line below the 0.5 in top
    // margin.
    canvas.newPage();
    EXPECT_EQ(canvas.currentPage(), 2);
    EXPECT_EQ(canvas.document().pageCount(), 2);
    EXPECT_EQ(canvas.tabs().size(), 1u);
    EXPECT_TRUE(canvas.font().bold);
    EXPECT_EQ(canvas.font().name, "Times New Roman");
    EXPECT_NEAR(canvas.yPos(), 0.5 + 1.2 * 12 / 72, kTol);
    canvas.print("\tpage two");
    const TextOp& op = textOn(canvas, "page two", 2);
    EXPECT_NEAR(op.x + op.width / 2, 3.0, kTol);
    EXPECT_TRUE(canvas.document().font(op.font).bold);
    // Text printed after newPage is recorded on page 2 only.
    EXPECT_EQ(canvas.document().findText(1, "page two"), nullptr);
}

TEST(PageCanvas, SaveAndRestoreTabSets)
{
    PageCanvas canvas;
    canvas.setTab(1.0, Justify::Left);
    // Tab sets live in numbered slots; slots 1 and 10 are accepted here, while 0 and 11 throw
    // out_of_range.
    canvas.saveTabs(1);
    canvas.clearTabs();
    canvas.setTab(2.0, Justify::Left);
    canvas.setTab(3.0, Justify::Left);
    canvas.saveTabs(10);
    canvas.restoreTabs(1);
    ASSERT_EQ(canvas.tabs().size(), 1u);
    EXPECT_DOUBLE_EQ(canvas.tabs()[0].position, 1.0);
    canvas.restoreTabs(10);
    EXPECT_EQ(canvas.tabs().size(), 2u);
    canvas.restoreTabs(5); // never saved
    EXPECT_TRUE(canvas.tabs().empty());
    canvas.saveTabs(2);
    // clearAllTabs empties the current stops and the saved slots, so restoring 10 afterwards gives
    // no stops.
    canvas.clearAllTabs();
    canvas.restoreTabs(10);
    EXPECT_TRUE(canvas.tabs().empty());
    EXPECT_THROW(canvas.saveTabs(0), std::out_of_range);
    EXPECT_THROW(canvas.restoreTabs(11), std::out_of_range);
}

TEST(PageCanvas, FitTextCutsFromTheEnd)
{
    PageCanvas canvas;
    const QString text = "Hartford Life Insurance Company";
    const double full = canvas.textWidth(text);
    struct Case {
        double width;
        QString expected;
    } cases[] = {
        {full, text},
        {full + 1, text},
        {canvas.textWidth("Hartford"), "Hartford"},
        {canvas.textWidth("Hartford") + 0.001, "Hartford"},
        {0.0, ""},
        {-1.0, ""},
    };
    // fitText keeps the longest leading part that fits: an exact fit keeps the word, 0.001 in more
    // does not reach the next character, and zero or negative widths give an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(canvas.fitText(text, c.width), c.expected) << c.width;
}

TEST(PageCanvas, PrintTabCutsToTheInnerWidth)
{
    PageCanvas canvas;
    // A 0.1 in margin on both sides leaves 1.0 − 0.2 = 0.8 in for the text, and printTab cuts the
    // text to fit it.
    canvas.setTab(1.0, Justify::Left, 1.0, 10);
    canvas.setTab(3.0, Justify::Left, 0);
    canvas.printTab("A very long fund name that does not fit");
    canvas.printTab("Unlimited text at a stop without width");
    const auto texts = canvas.document().texts(1);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(QString("A very long fund name").startsWith(texts[0].left(5)));
    EXPECT_LE(canvas.textWidth(texts[0]), 0.8 + kTol);
    // One more character must exceed 0.6 in, so the cut is not far shorter than the room allows.
    EXPECT_GT(canvas.textWidth(texts[0] + "t"), 0.8 - 0.2);
    // A stop without width sets no limit, so the second piece stays whole.
    EXPECT_EQ(texts[1], "Unlimited text at a stop without width");
}

TEST(PageCanvas, PrintLeftCenterRight)
{
    PageCanvas canvas;
    // The x arguments are anchors: left edge, centre and right edge; xPos ends at the right edge
    // of the last piece.
    canvas.printLeft("L", 1.0);
    canvas.printCenter("Center", 4.25);
    canvas.printRight("$1,250.00", 6.5);
    EXPECT_NEAR(textOn(canvas, "L").x, 1.0, kTol);
    const TextOp& c = textOn(canvas, "Center");
    EXPECT_NEAR(c.x + c.width / 2, 4.25, kTol);
    EXPECT_NEAR(textOn(canvas, "$1,250.00").right(), 6.5, kTol);
    EXPECT_NEAR(canvas.xPos(), 6.5, kTol);
}

TEST(PageCanvas, BoxLinesAndShadeAreRecorded)
{
    PageCanvas canvas;
    canvas.shadeColor(QColor(0, 0, 255));
    // Shade 25 mixes a quarter of the shade colour onto white: 255 × 0.75 ≈ 191 for red and green,
    // while blue stays 255.
    canvas.setTab(0.5, Justify::Left, 2.0, 5, BoxAll, 25);
    canvas.setTab(2.5, Justify::Right, 1.0, 5, BoxLeft | BoxBottom, 0);
    // A stop with neither box lines nor shade records no cell, so three stops give two cells.
    canvas.setTab(3.5, Justify::Left, 1.0); // plain: no cell
    canvas.print("\tName\t12\tx");
    const auto cells = canvas.document().cells(1);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].boxLines, BoxAll);
    EXPECT_EQ(cells[0].shade, QColor(191, 191, 255)); // 25 % of blue on white
    EXPECT_NEAR(cells[0].rect.left(), 0.5, kTol);
    EXPECT_NEAR(cells[0].rect.width(), 2.0, kTol);
    EXPECT_NEAR(cells[0].rect.height(), canvas.lineHeight(), kTol);
    // The cell spans one line height around the current y, from above the text line to below it.
    EXPECT_LT(cells[0].rect.top(), canvas.yPos());
    EXPECT_GT(cells[0].rect.bottom(), canvas.yPos());
    EXPECT_EQ(cells[1].boxLines, BoxLeft | BoxBottom);
    EXPECT_FALSE(cells[1].shade.isValid());
    // The cell is drawn before its text, so the shade never hides it.
    const auto& ops = canvas.document().page(1).ops;
    ASSERT_TRUE(std::holds_alternative<CellOp>(ops[0]));
    ASSERT_TRUE(std::holds_alternative<TextOp>(ops[1]));
}

TEST(PageCanvas, FontsAndLines)
{
    PageCanvas canvas;
    FontSpec role;
    role.name = "Arial";
    role.size = 14;
    role.bold = role.italic = true;
    role.color = QColor(0, 0, 128);
    // assignFont sets every field at once, colour included; the later setFont with a name and size
    // goes back to plain black.
    canvas.assignFont(role);
    canvas.print("Title");
    canvas.setFont("Arial", 8);
    canvas.print("plain");
    // The pen's colour and width apply to lines drawn afterwards; moveTo sets the start and lineTo
    // records one line.
    canvas.setPen(Qt::red, 2);
    canvas.moveTo(0.5, 2.0);
    canvas.lineTo(7.5, 2.0);
    const auto& doc = canvas.document();
    EXPECT_EQ(doc.font(textOn(canvas, "Title").font), role);
    const FontSpec plain = doc.font(textOn(canvas, "plain").font);
    EXPECT_FALSE(plain.bold || plain.italic);
    EXPECT_EQ(plain.color, QColor(Qt::black));
    const auto lines = doc.lines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].x1, 0.5);
    EXPECT_DOUBLE_EQ(lines[0].x2, 7.5);
    EXPECT_DOUBLE_EQ(lines[0].width, 2);
    EXPECT_EQ(lines[0].color, QColor(Qt::red));
}

TEST(PageCanvas, PicturesAreStretchedIntoTheirRectangle)
{
    QPicture picture;
    {
        QPainter p(&picture);
        p.drawRect(0, 0, 300, 200);
    }
    PageCanvas canvas;
    // The arguments are corners (1, 2) and (7, 6), recorded as a 6 × 4 in rectangle whatever the
    // 300 × 200 size of the source.
    canvas.drawPicture(picture, 1.0, 2.0, 7.0, 6.0);
    const auto pictures = canvas.document().pictures(1);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rect, QRectF(1.0, 2.0, 6.0, 4.0));
    // An empty picture or a rectangle of zero width is rejected with invalid_argument.
    EXPECT_THROW(canvas.drawPicture(QPicture(), 1, 1, 2, 2), std::invalid_argument);
    EXPECT_THROW(canvas.drawPicture(picture, 1, 1, 1, 2), std::invalid_argument);
}

TEST(PageCanvas, AbortEndsTheRoutineAtTheNextPageOperation)
{
    using Op = std::function<void(PageCanvas&)>;
    const Op ops[] = {
        [](PageCanvas& c) { c.print("x"); },
        [](PageCanvas& c) { c.printLine("x"); },
        [](PageCanvas& c) { c.newLine(); },
        [](PageCanvas& c) { c.newPage(); },
        [](PageCanvas& c) { c.lineTo(1, 1); },
        [](PageCanvas& c) { c.printTab("x"); },
    };
    for (const Op& op : ops) {
        PageCanvas canvas;
        // Text recorded before abort stays; the aborted operation adds nothing and changes no
        // page.
        canvas.print("before");
        canvas.abort();
        EXPECT_TRUE(canvas.aborted());
        // Queries such as linesLeft keep answering after abort; only page operations throw.
        EXPECT_EQ(canvas.linesLeft(), canvas.linesLeft()); // queries still answer
        EXPECT_THROW(op(canvas), ReportAborted);
        EXPECT_EQ(canvas.document().texts(1), QStringList {"before"});
        EXPECT_EQ(canvas.currentPage(), 1);
    }
}

TEST(PageCanvas, PageHeaderAndFooterEvents)
{
    PageCanvas canvas;
    QStringList events;
    // The header event fires at beginReport and at each newPage after the previous page's footer,
    // and it can print on the page it opens.
    canvas.setPageHeaderEvent([&](ReportCanvas& c) {
        events << QString("header %1").arg(c.currentPage());
        c.printLeft(QString("Page %1").arg(c.currentPage()), 7.0);
    });
    canvas.setPageFooterEvent(
        [&](ReportCanvas& c) { events << QString("footer %1").arg(c.currentPage()); });
    canvas.beginReport();
    canvas.print("body");
    canvas.newPage();
    canvas.newPage();
    // endReport fires the last page's footer, which completes the header and footer pairs for
    // pages 1 to 3.
    canvas.endReport();
    const QStringList expected {
        "header 1", "footer 1", "header 2", "footer 2", "header 3", "footer 3"};
    EXPECT_EQ(events, expected);
    // The header's own text lands on page 3, the page it was called for.
    EXPECT_NE(canvas.document().findText(3, "Page 3"), nullptr);
}

TEST(FontResolver, MapsReportFacesToInstalledOnes)
{
    struct Case {
        QString requested, expected;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Liberation Serif", "Liberation Serif"},
        {"No Such Face 123", "Liberation Sans"},
    };
    // Names match regardless of case, known faces map to their Liberation counterparts, and an
    // unknown face falls back to Liberation Sans.
    for (const Case& c : cases)
        EXPECT_EQ(FontResolver::resolveFamily(c.requested), c.expected)
            << c.requested.toStdString();
}

TEST(FontResolver, MeasurementDoesNotDependOnTheFaceName)
{
    // Arial and its metric twin measure alike; an unknown face measures as the fallback.
    PageCanvas a, b, c;
    a.setFont("Arial", 10);
    b.setFont("Liberation Sans", 10);
    c.setFont("No Such Face 123", 10);
    const QString text = "Portfolio Performance 1,234.56";
    // Widths come from the resolved face, so the requested name alone cannot change them.
    EXPECT_DOUBLE_EQ(a.textWidth(text), b.textWidth(text));
    EXPECT_DOUBLE_EQ(a.textWidth(text), c.textWidth(text));
    PageCanvas serif;
    serif.setFont("Times New Roman", 10);
    EXPECT_NE(serif.textWidth(text), a.textWidth(text));
}

TEST(TextMeasure, CachedWidthsEqualTheShaper)
{
    const QString texts[] = {"Totals:", "$1,250.00", "AVAWAY To", "Variable Annuity Update",
        "office fluffy affine", "Zürich Société", "(1,234.5678)", "W. A. Yates & Co.", "", "Ωmega"};
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        for (bool bold : {false, true}) {
            FontSpec spec;
            spec.name = face;
            spec.size = 9;
            spec.bold = bold;
            // Built at the canvas's measuring resolution; each cached width must stay within 0.01
            // of a full shaping of the text, across kerning pairs, ligatures, accents and the
            // empty string.
            const TextMeasure measure(spec, PageCanvas::kMeasureDpi);
            for (const QString& t : texts) {
                EXPECT_NEAR(measure.width(t), measure.shapedWidth(t), 0.01)
                    << face << " " << t.toStdString();
            }
        }
    }
}

// An identifier prints whole: at the current size when it fits, in a
// smaller size of the same font (not below 6 pt) when it does not, running on
// past its width only at 6 pt. The font comes back afterwards.
TEST(PageCanvasIdentifiers, ShrinkThenRunOnNeverCut)
{
    constexpr double kIdentifierMin = 6.0;
    struct Case {
        QString text;
        double width;
        bool smaller, runsOn;
    };
    for (const Case& c :
        {Case {"S-5", 0.55, false, false}, Case {"PMB-24872231", 0.585, true, false},
            Case {"S-500-1234567890-XYZ", 0.55, true, true}, Case {"VA4000001", 0, false, false}}) {
        PageCanvas canvas(PaperSize::Letter, Orientation::Landscape);
        canvas.setFont("Arial", 8);
        canvas.setBold(true);
        canvas.setTab(3.2, Justify::Left);
        // Each case gives the width the identifier must fit, with the 6 pt floor; a width of 0
        // leaves the size unchanged.
        canvas.printTabUncut(c.text, c.width, kIdentifierMin);
        const PageDocument& doc = canvas.document();
        const TextOp* t = doc.findText(1, c.text);
        ASSERT_NE(t, nullptr) << c.text.toStdString();
        const FontSpec& font = doc.font(t->font);
        // S-5 fits at 8 pt, PMB-24872231 fits after shrinking, and the long S-500 identifier still
        // overflows at 6 pt and runs on.
        EXPECT_EQ(font.size < 8, c.smaller) << c.text.toStdString();
        EXPECT_GE(font.size, kIdentifierMin);
        EXPECT_EQ(font.name, "Arial");
        EXPECT_TRUE(font.bold);
        // The identifier starts at the stop whatever size it ends up in.
        EXPECT_NEAR(t->x, 3.2, 1e-9);
        if (c.width > 0) {
            EXPECT_EQ(t->width > c.width + 1e-9, c.runsOn) << c.text.toStdString();
        }
        if (c.runsOn) {
            EXPECT_EQ(font.size, kIdentifierMin);
        }
        // The canvas font is back to 8 pt bold after the call.
        EXPECT_EQ(canvas.font().size, 8);
        EXPECT_TRUE(canvas.font().bold);
    }
}
