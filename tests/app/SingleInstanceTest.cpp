/*
 * Tests SingleInstance: the first holder of a key wins, a second claimant fails and makes the
 * first emit activationRequested, and the key is free again once the holder is destroyed.
 */
#include "app/SingleInstance.h"

#include <QSignalSpy>
#include <QUuid>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString uniqueKey()
{
    // Twelve characters of a fresh UUID keep keys apart between runs.
    return "merivane-test-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace

TEST(SingleInstance, SecondCopyAsksTheFirstToComeForward)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(first.isPrimary());
    QSignalSpy raised(&first, &SingleInstance::activationRequested);

    SingleInstance second(key);
    EXPECT_FALSE(second.claim());
    EXPECT_FALSE(second.isPrimary());
    EXPECT_TRUE(raised.wait(3000));
    EXPECT_EQ(raised.count(), 1);
}

TEST(SingleInstance, KeyIsFreeAgainWhenTheFirstCopyEnds)
{
    const QString key = uniqueKey();
    {
        SingleInstance first(key);
        ASSERT_TRUE(first.claim());
    }
    SingleInstance next(key);
    EXPECT_TRUE(next.claim());
}

TEST(SingleInstance, BringToFrontRestoresAMinimisedWindow)
{
    QWidget window;
    window.showMinimized();
    bringToFront(&window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}
