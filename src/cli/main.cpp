#include "cli/ReportRunner.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Never shows a window: charts and fonts need a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merivane"));
    return runReportCli(QApplication::arguments());
}
