#pragma once

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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

// A test suite on a five-client demo agency, made once by merivane-dbtool.
class DemoAgencySuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_demo = new QTemporaryDir;
        s_made = runProgram(
            toolsDir() + "/tools/merivane-dbtool", {"make-demo", s_demo->path(), "--clients", "5"});
    }
    static void TearDownTestSuite()
    {
        delete s_demo;
        s_demo = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_made.exitCode, 0) << s_made.err.toStdString(); }

    static inline QTemporaryDir* s_demo = nullptr;
    static inline ProgramRun s_made;
};
