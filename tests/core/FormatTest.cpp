#include "core/Format.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    const char* pattern;
    double value;
    const char* expected;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.pattern << " / " << c.value;
}

class NumberPatterns : public ::testing::TestWithParam<NumberCase> { };

TEST_P(NumberPatterns, FormatsAsPrinted)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(formatNumber(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected));
}

const NumberCase numberCases[] = {
    // grouping, forced and optional digits
    {"#,##0.0000", 1234.5, "1,234.5000"},
    {"#,##0.0000", 0, "0.0000"},
    {"#,##0.0000", 1234567.12345, "1,234,567.1235"},
    {"#,##0.00", 999.995, "1,000.00"},
    {"#,###0.00", 12345.6, "12,345.60"},
    {"0.00", 0.5, "0.50"},
    {"0", 2.5, "3"},
    // money with a negative section: parentheses, no sign
    {"\"$\"#,##0.00;(\"$\"#,##0.00)", -1250, "($1,250.00)"},
    {"\"$\"#,##0.00;(\"$\"#,##0.00)", 1250, "$1,250.00"},
    {"\"$\"0.00;(\"$\"0.00)", -3.14159, "($3.14)"},
    // single section: the minus sign goes before everything
    {"\"$\"#,##0.00", -5, "-$5.00"},
    {"\"$\"0.00", -12345.678, "-$12345.68"},
    {"###0.0000", -2.5, "-2.5000"},
    // '#'-only integer part prints nothing for zero
    {"\"$\"##,###,###,###.00", 0.5, "$.50"},
    {"\"$\"##,###,###,###.00", 0, "$.00"},
    {"\"$\"##,###,###,###.00", 12345678.9, "$12,345,678.90"},
    {"\"$\"#,###.##", 0, "$"},
    {"\"$\"#,###.##", 1234.5, "$1,234.5"},
    {"\"$\"#,###.##", 1234, "$1,234"},
    {"##\"%\"", 0, "%"},
    {"##\"%\"", 0.4, "%"},
    {"##\"%\"", 33.3, "33%"},
    {"###\"%\"", 99.9, "100%"},
    // optional decimals after the forced ones
    {"0.00####", 1.5, "1.50"},
    {"0.00####", 1.1234567, "1.123457"},
    {"0.00####", 0, "0.00"},
    {"0.000000", 2.0 / 3.0, "0.666667"},
    // percentage change with its own negative section
    {"##0.0000\"%\";(##0.0000\"%\")", -12.34567, "(12.3457%)"},
    {"##0.0000\"%\";(##0.0000\"%\")", 5, "5.0000%"},
    {"0.0000;(0.0000)", -10, "(10.0000)"},
    // half away from zero on the decimal value, not its binary neighbour
    {"0.00", 1.005, "1.01"},
    {"0.00", -1.005, "-1.01"},
    {"0.00", 2.675, "2.68"},
    {"0.00", 0.125, "0.13"},
    {"0", -0.5, "-1"},
    // a value that rounds to zero is zero: no sign, no negative section
    {"0.00", -0.001, "0.00"},
    {"\"$\"0.00;(\"$\"0.00)", -0.004, "$0.00"},
    // third section for zero
    {"0.00;(0.00);\"nil\"", 0, "nil"},
    {"0.00;(0.00);\"nil\"", -0.001, "nil"},
    // empty negative section: the first one with a minus sign
    {"0.00;;\"zero\"", -1, "-1.00"},
    // single quotes and loose literal characters
    {"'USD '0.00", 1, "USD 1.00"},
    {"0.0 x", 1, "1.0 x"},
    // large values keep every digit
    {"#,##0", 1e15, "1,000,000,000,000,000"},
};

INSTANTIATE_TEST_SUITE_P(Format, NumberPatterns, ::testing::ValuesIn(numberCases));

TEST(NumberPatternErrors, UnreadablePatternsThrowNamingThePattern)
{
    const char* bad[] = {"", "0.00.0", "\"$0.00", "0.00;(0.00);0;0", "0.00E+00"};
    // Twice over: a pattern that failed is not taken as read the second time.
    for (const char* p : bad)
        for (int time = 0; time < 2; ++time) {
            try {
                formatNumber(QString::fromUtf8(p), 1.0);
                ADD_FAILURE() << "no error for " << p;
            } catch (const FormatError& e) {
                if (*p) {
                    EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
                }
            }
        }
}

TEST(NumberPatternErrors, NonFiniteValuesPrintAsWords)
{
    EXPECT_EQ(formatNumber("0.00", std::nan("")), "NaN");
    EXPECT_EQ(formatNumber("0.00", HUGE_VAL), "INF");
    EXPECT_EQ(formatNumber("0.00", -HUGE_VAL), "-INF");
}

struct DateCase {
    const char* pattern;
    QDate date;
    const char* expected;
};

TEST(DatePatterns, FormatsAsPrinted)
{
    const QDate jan5(2007, 1, 5);
    const QDate dec25(2026, 12, 25);
    const DateCase cases[] = {
        {"mm/dd/yyyy", jan5, "01/05/2007"},
        {"mm/dd/yyyy", dec25, "12/25/2026"},
        {"m/d/yyyy", jan5, "1/5/2007"},
        {"m/dd/yyyy", jan5, "1/05/2007"},
        {"mmmm d, yyyy", jan5, "January 5, 2007"},
        {"mmmm d, yyyy", dec25, "December 25, 2026"},
        {"mmm d yy", QDate(2009, 9, 30), "Sep 30 09"},
        {"dddd", jan5, "Friday"},
        {"\"as of\" m/d", jan5, "as of 1/5"},
        {"MM/DD/YYYY", jan5, "01/05/2007"},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(formatDate(QString::fromUtf8(c.pattern), c.date), QString::fromUtf8(c.expected))
            << c.pattern;
}

TEST(DatePatterns, NullDateIsEmptyAndShortDateIsTheUsersForm)
{
    EXPECT_EQ(formatDate("mm/dd/yyyy", QDate()), QString());
    const QDate d(2007, 1, 5);
    EXPECT_EQ(formatDate("ddddd", d), shortDate(d));
    EXPECT_FALSE(shortDate(d).isEmpty());
}

TEST(DatePatterns, UnreadablePatternsThrow)
{
    for (const char* p : {"", "hh:nn", "dddddddd", "\"open"})
        EXPECT_THROW(formatDate(QString::fromUtf8(p), QDate(2007, 1, 5)), FormatError) << p;
}

} // namespace
