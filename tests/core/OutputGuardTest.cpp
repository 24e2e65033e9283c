/*
 * Checks outputRefusal, which returns an empty string when a report may be written to a path, and
 * otherwise a message that starts with "refusing to write" and the quoted path and gives a reason.
 * The fixture lays out an agency in a temporary directory: data, system, shared, network, private,
 * users and out subdirectories, with a Directories value pointing at them. refusal() resolves a
 * path relative to that root before asking.
 */
#include "core/OutputGuard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// An agency laid out as the demo is, with a user's TULMW.INI elsewhere.
class OutputGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* sub : {"data", "system", "shared", "network", "private", "users", "out"})
            QDir(root.path()).mkpath(sub);
        dirs.ProgramDir = root.path();
        dirs.UserIniPath = root.filePath("users/TULMW.INI");
        dirs.DataDir = root.filePath("data");
        dirs.SystemDir = root.filePath("system");
        dirs.SharedDir = root.filePath("shared");
        dirs.NetworkDir = root.filePath("network");
        dirs.PrivateDir = root.filePath("private");
        // A real table file gives the symlink case a target that exists.
        QFile table(root.filePath("data/LClient.DB"));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    }
    QString refusal(const QString& relative)
    {
        return outputRefusal(root.filePath(relative), dirs);
    }

    QTemporaryDir root;
    Directories dirs;
};

TEST_F(OutputGuardTest, ClientDirectoriesAndConfigurationFilesAreRefused)
{
    // There are three links: one to a client table, one dangling link into the data directory, and
    // one to the shared directory. Each is refused by where it points, even when the target does
    // not exist.
    ASSERT_TRUE(QFile::link(root.filePath("data/LClient.DB"), root.filePath("out/link.pdf")));
    ASSERT_TRUE(QFile::link(root.filePath("data/Gone.DB"), root.filePath("out/dangling.pdf")));
    ASSERT_TRUE(QFile::link(root.filePath("shared"), root.filePath("out/shared-link")));
    const struct {
        const char* path;
        const char* reason; // "" when allowed
    } cases[] = {
        {"data/LClient.DB", "client data directory"},
        {"data/new.pdf", "client data directory"},
        {"data/sub/new.pdf", "client data directory"},
        {"data", "client data directory"},
        {"data/../data/x.pdf", "client data directory"},
        {"system/BROKERS.DB", "client system directory"},
        {"shared/x.html", "client shared directory"},
        {"network/x.html", "client network directory"},
        {"out/link.pdf", "client data directory"},
        {"out/dangling.pdf", "client data directory"},
        {"out/shared-link/x.pdf", "client shared directory"},
        {"startup.ini", "configuration file"},
        {"Startup.INI", "configuration file"},
        {"OHYEA.INI", "configuration file"},
        {"Disclaim.txt", "configuration file"},
        {"email.ini", "configuration file"},
        {"users/TULMW.INI", "configuration file"},
        {"users/tulmw.ini", "configuration file"},
        {"out/report.pdf", ""},
        {"out/startup.ini", ""},
        {"report.pdf", ""},
        {"private/report.html", ""},
        {"datafile.pdf", ""},
        {"out/pages", ""},
    };
    // "out/startup.ini" is allowed, so configuration names are refused only in their own places.
    // "datafile.pdf" is allowed, so a directory refuses only what lies beneath it, not every path
    // sharing its prefix.
    for (const auto& c : cases) {
        const QString answer = refusal(QString::fromLatin1(c.path));
        if (*c.reason == 0) {
            EXPECT_EQ(answer, "") << c.path;
        } else {
            // The message must begin with the full path in quotes and must also contain the case's
            // reason.
            EXPECT_TRUE(answer.startsWith("refusing to write \"" + root.filePath(c.path) + "\""))
                << c.path << ": " << answer.toStdString();
            EXPECT_TRUE(answer.contains(c.reason)) << c.path << ": " << answer.toStdString();
        }
    }
}

// An unset network directory and a configured shared directory that does not exist guard nothing.
// The data case checks that the guard still works.
TEST_F(OutputGuardTest, UnsetOrMissingDirectoriesRefuseNothing)
{
    dirs.NetworkDir.clear();
    dirs.SharedDir = root.filePath("nowhere");
    EXPECT_EQ(refusal("network/x.pdf"), "");
    EXPECT_EQ(refusal("nowhere/x.pdf"), "");
    EXPECT_NE(refusal("data/x.pdf"), "");
}

} // namespace
