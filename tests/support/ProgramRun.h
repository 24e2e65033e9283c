#pragma once

#include "support/TestPaths.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// What a program run by a test printed and how it ended (-1: it crashed or
// did not end within three minutes).
struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

inline ProgramRun runProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(180000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Where the built programs are: set by CTest, else the build directory.
inline QString toolsDir()
{
    return qEnvironmentVariable("MERIVANE_TOOLS_DIR", binaryDir());
}

// The text of a PDF as pdftotext lays it out.
inline QString pdfText(const QString& pdf)
{
    return runProgram(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}).out;
}
