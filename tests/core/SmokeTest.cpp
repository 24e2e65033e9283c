/*
 * Minimal test that the test binary builds and runs with Qt and GoogleTest.
 */
#include <gtest/gtest.h>
#include <QString>
TEST(Smoke, Builds) { EXPECT_EQ(QString("a").size(), 1); }
