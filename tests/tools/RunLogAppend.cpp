// Appends COUNT records tagged TAG to the run log at PATH, as fast as it can:
// two of these at once show whether appends of processes lose or mix lines.
#include "output/RunLog.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: runlog-append PATH TAG COUNT\n", stderr);
        return 2;
    }
    const RunLog log(args.at(1));
    const int count = args.at(3).toInt();
    try {
        for (int i = 0; i < count; ++i) {
            RunRecord r = RunRecord::start(QStringLiteral("test"), args.at(2));
            r.addOption(QStringLiteral("n"), QString::number(i));
            // Long enough that a torn write would show.
            r.addOption(QStringLiteral("padding"), QString(2000, u'x'));
            log.append(r);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
