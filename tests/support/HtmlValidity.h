#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

// Writes the page to path and has tidy check it: no errors (warnings pass).
// tidy's messages go to *messages when asked for, for checks of one's own.
inline void expectValidHtml(const QString& page, const QString& path, QString* messages = nullptr)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(page.toUtf8());
    file.close();
    QProcess tidy;
    tidy.start("tidy", {"-e", "-q", file.fileName()});
    ASSERT_TRUE(tidy.waitForFinished(20000));
    const QString said = QString::fromUtf8(tidy.readAllStandardError());
    EXPECT_LT(tidy.exitCode(), 2) << said.toStdString();
    EXPECT_FALSE(said.contains("Error:")) << said.toStdString();
    if (messages)
        *messages = said;
}
