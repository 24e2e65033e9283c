/*
 * Checks that pageText turns each control character, such as tab, CR, LF or vertical tab, into one
 * space and leaves other text as it is, so "\r\n" becomes two spaces.
 */
#include "core/PageText.h"

#include <gtest/gtest.h>

TEST(PageText, ControlCharactersBecomeSpaces)
{
    EXPECT_EQ(pageText("Growth\tFund\r\nB"), "Growth Fund  B");
    EXPECT_EQ(pageText(QString("a") + QChar(0x0b) + "b"), "a b");
    EXPECT_EQ(pageText("Müller & Söhne"), "Müller & Söhne");
    EXPECT_EQ(pageText(""), "");
}
