#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Widgets and fonts need an application object; tests run on the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Runs made by tests are logged in a scratch log, never the user's.
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("MERIVANE_RUN_LOG"))
        qputenv("MERIVANE_RUN_LOG", scratch.filePath("report-history.jsonl").toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
