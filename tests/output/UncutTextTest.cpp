#include "output/PageCanvas.h"

#include <gtest/gtest.h>

// A text wider than its column prints whole in a smaller size that fits; a
// text that fits keeps the font; the font is the same afterwards.
TEST(UncutText, ShrinksToTheColumnInsteadOfCutting)
{
    struct Case {
        QString text;
        double width;
        bool shrinks;
    };
    const Case cases[] = {
        {"$1,250.00", 1.0, false},
        {"$127,968.62", 0.75, true},
        {"$1,234,567,890.12", 0.75, true},
    };
    for (const Case& c : cases) {
        PageCanvas canvas;
        canvas.setFont("Arial", 10);
        canvas.setBold(true);
        canvas.clearTabs();
        canvas.setTab(1.0, Justify::Right, 1.0);
        // The largest half-point size that fits: half a point more would not.
        const double size = canvas.uncutSize(c.text, c.width);
        if (c.shrinks) {
            canvas.setFontSize(size + 0.5);
            EXPECT_GT(canvas.textWidth(c.text), c.width) << size;
            canvas.setFontSize(10);
        }
        canvas.printTabUncut(c.text, c.width);
        const PageDocument& doc = canvas.document();
        const TextOp* t = doc.findText(1, c.text);
        ASSERT_NE(t, nullptr) << c.text.toStdString();
        EXPECT_LE(t->width, c.width + 1e-9) << c.text.toStdString();
        EXPECT_NEAR(t->right(), 2.0, 1e-9);
        const FontSpec& used = doc.font(t->font);
        EXPECT_EQ(used.size < 10.0, c.shrinks) << used.size;
        EXPECT_TRUE(used.bold);
        EXPECT_EQ(canvas.font().size, 10.0);
        EXPECT_TRUE(canvas.font().bold);
    }
}

TEST(UncutText, BelowTheSmallestSizeTheTextStaysWhole)
{
    PageCanvas canvas;
    canvas.setFont("Arial", 10);
    const QString text = "$999,999,999,999.99";
    EXPECT_EQ(canvas.uncutSize(text, 0.2, 6.0), 6.0);
    canvas.setTab(1.0, Justify::Left, 1.0);
    canvas.printTabUncut(text, 0.2, 6.0);
    EXPECT_NE(canvas.document().findText(1, text), nullptr);
}
