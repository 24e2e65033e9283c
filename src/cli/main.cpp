#include "cli/ReportRunner.h"

#include <QApplication>
#include <QByteArrayView>
#include <QStringDecoder>

#include <csignal>
#include <cstdio>

namespace {

// Qt would decode a file name or value that is not UTF-8 into another one (a
// file written under a name nobody gave). The bytes are not echoed: they would
// garble the terminal.
bool argumentsAreUtf8(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] const QString decoded = utf8(QByteArrayView(argv[i])); // sets hasError()
        if (utf8.hasError()) {
            std::fprintf(stderr,
                "merivane-report: error: argument %d is not valid UTF-8 text: give file names "
                "and values in UTF-8\n",
                i);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!argumentsAreUtf8(argc, argv))
        return 2;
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
