#include "cli/ReportRunner.h"

#include <QApplication>

#include <csignal>

int main(int argc, char** argv)
{
    // Never shows a window: charts and fonts need a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Past a file-size limit a write must fail (and be reported, the old file
    // kept) rather than kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Qt would take the options it knows (-style, -platform ...) out of the
    // command line; the reports' own flags (asset-reports --style) must reach them.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Merivane"));
    return runReportCli(arguments);
}
