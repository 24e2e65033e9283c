#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

// Writes the page to path and has tidy check it: no errors (warnings pass).
inline void expectValidHtml(const QString& page, const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(page.toUtf8());
    file.close();
    QProcess tidy;
    tidy.start("tidy", {"-e", "-q", file.fileName()});
    ASSERT_TRUE(tidy.waitForFinished(20000));
    const QString messages = QString::fromUtf8(tidy.readAllStandardError());
    EXPECT_LT(tidy.exitCode(), 2) << messages.toStdString();
    EXPECT_FALSE(messages.contains("Error:")) << messages.toStdString();
}
