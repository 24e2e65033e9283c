#include "core/IraTypeName.h"
#include "core/MatchTags.h"
#include "core/MonthName.h"

#include <gtest/gtest.h>

TEST(MonthName, NamesEveryMonthAndErrorOutside)
{
    const struct {
        int month;
        const char* name;
    } cases[] = {{1, "January"}, {2, "February"}, {6, "June"}, {9, "September"}, {12, "December"},
        {0, "Error"}, {13, "Error"}, {-1, "Error"}};
    for (const auto& c : cases)
        EXPECT_EQ(monthName(c.month), QString::fromLatin1(c.name)) << c.month;
}

TEST(MatchTags, FollowsTheSplittingAndComparisonRules)
{
    const struct {
        const char* wanted;
        const char* client;
        bool match;
    } cases[] = {
        {"", "A,B", true}, // nothing wanted
        {",,", "", true}, // only empty pieces: nothing wanted
        {"A", "", false}, // wanted tags, client has none
        {"A", ",", false}, // client list of empty pieces only
        {"A,,B", "B,A,C", true}, // empty piece dropped
        {"A, B", "A,B", false}, // the space is part of the item
        {"a", "A", true}, // case is ignored
        {"A,B", "A", false}, // every wanted item must be there
        {",VIP,", "gold,vip", true} // leading and trailing commas dropped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matchTags(QString::fromLatin1(c.wanted), QString::fromLatin1(c.client)), c.match)
            << c.wanted << " / " << c.client;
    }
}

TEST(IraTypeName, MapsCodesWithoutRegardToCase)
{
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"0", "Not An IRA"}, {"4", "Roth"}, {"9", "Simple"}, {"A", "Other"},
        {"a", "Other"}, {"b", "TSA - 403(b)"}, {"I", "Severence Benefit"}, {"K", "Joint"},
        {"L", "error"}, {"", ""}, {"10", "error"}, {" ", "error"}};
    for (const auto& c : cases)
        EXPECT_EQ(iraTypeName(QString::fromLatin1(c.code)), QString::fromLatin1(c.name)) << c.code;
}
