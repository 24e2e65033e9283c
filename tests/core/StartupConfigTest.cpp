/*
 * Tests how StartupConfig::load finds its settings. startup.ini in the program directory names the
 * user directory, userIniPath turns it into the path of the user's TULMW.INI, and that file gives
 * the client directories, cleaned up and resolved against it. Other tests cover the defaults when
 * files are missing, the database settings, choosing the program directory from arguments or the
 * environment, and AppLists loading the disclaimer file.
 */
#include "core/StartupConfig.h"
#include "core/AppLists.h"
#include "core/ProgramDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Parent directories are made first. An ASSERT inside this void helper returns only from the
// helper, not from the test.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

} // namespace

TEST(StartupConfig, ExpandsOnlyTheFirstLowerCasePlaceholderWhenTheMarkerExists)
{
    const struct {
        const char* user;
        bool marker;
        const char* path;
    } cases[] = {
        {"C:\\Users\\%username%", false, "C:/Users/%username%/TULMW.INI"},
        {"C:\\Users\\%username%", true, "C:/Users/jdoe/TULMW.INI"},
        {"/home/%username%/%username%", true, "/home/jdoe/%username%/TULMW.INI"},
        {"/home/%USERNAME%", true, "/home/%USERNAME%/TULMW.INI"},
        {"/home/shared", true, "/home/shared/TULMW.INI"},
        {"", false, "/TULMW.INI"},
    };
    // Without the marker, %username% is left as it is. With it, only the first lowercase
    // %username% is replaced. Backslashes become slashes, and an empty user directory gives
    // "/TULMW.INI".
    for (const auto& c : cases)
        EXPECT_EQ(
            userIniPath(QString::fromLatin1(c.user), c.marker, "jdoe"), QString::fromLatin1(c.path))
            << c.user << " marker " << c.marker;
}

TEST(StartupConfig, ReadsDirectoriesFromTheUsersIniFile)
{
    QTemporaryDir root;
    const QString program = root.filePath("prog");
    writeFile(program + "/startup.ini",
        "[DIRECTORIES]\r\nuser=" + root.filePath("users/%username%").toUtf8()
            + "\r\n[Database]\r\nTablePassword = secret\r\nDefaultCodePage=866\r\n");
    // An empty OHYEA.INI is written beside startup.ini, and with it present the user path below is
    // expected to come out expanded for ann.
    writeFile(program + "/OHYEA.INI", "");
    writeFile(root.filePath("users/ann/TULMW.INI"),
        "[Directories]\r\nData=\\srv\\data\\\r\nnetwork=/srv/net\r\nShared=/srv/shared\r\n"
        "MerivanePrivate=/home/ann/private/\r\n");

    const StartupConfig config = StartupConfig::load(program, "ann");
    const Directories& d = config.dirs;
    EXPECT_EQ(d.ProgramDir, program);
    EXPECT_EQ(d.UserIniPath, root.filePath("users/ann/TULMW.INI"));
    // The trailing backslash is dropped and the separators become slashes. Lowercase key names
    // such as network are still found.
    EXPECT_EQ(d.DataDir, "/srv/data");
    EXPECT_EQ(d.SystemDir, program); // System missing: the program directory
    EXPECT_EQ(d.NetworkDir, "/srv/net");
    EXPECT_EQ(d.SharedDir, "/srv/shared");
    EXPECT_EQ(d.PrivateDir, "/home/ann/private");
    EXPECT_EQ(config.database.TablePassword, "secret");
    EXPECT_EQ(config.database.DefaultCodePage, 866);
}

TEST(StartupConfig, RelativeDirectoriesAreRelativeToTheFileThatNamesThem)
{
    QTemporaryDir root;
    const QString program = root.filePath("prog");
    writeFile(program + "/startup.ini", "[Directories]\r\nUser=../users\r\n");
    writeFile(root.filePath("users/TULMW.INI"),
        "[Directories]\r\nData=data\r\nSystem=.\\sys\\\r\nNetwork=/srv/net\r\n"
        "Shared=../shared\r\nMerivanePrivate=C:\\Private\r\n");
    QDir elsewhere(root.filePath("elsewhere"));
    ASSERT_TRUE(elsewhere.mkpath("."));
    const QString before = QDir::currentPath();
    // The current directory is moved elsewhere, so paths that were wrongly resolved against it
    // would not match. User is resolved against the program directory and the user file's entries
    // against that file's directory.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const StartupConfig config = StartupConfig::load(program, "ann");
    QDir::setCurrent(before);
    const QString users = QDir::cleanPath(root.filePath("users"));
    EXPECT_EQ(config.dirs.UserIniPath, users + "/TULMW.INI");
    EXPECT_EQ(config.dirs.DataDir, users + "/data");
    EXPECT_EQ(config.dirs.SystemDir, users + "/sys");
    EXPECT_EQ(config.dirs.NetworkDir, "/srv/net");
    EXPECT_EQ(config.dirs.SharedDir, QDir::cleanPath(root.filePath("shared")));
    EXPECT_EQ(config.dirs.PrivateDir, "C:/Private"); // a drive path is left as it is
}

TEST(StartupConfig, MissingFilesGiveTheDefaults)
{
    QTemporaryDir root;
    const StartupConfig config = StartupConfig::load(root.path(), "ann");
    // With no startup.ini the user directory is empty and the INI path is "/TULMW.INI". System
    // falls back to the program directory, and the database settings take their built-in defaults.
    EXPECT_EQ(config.dirs.UserIniPath, "/TULMW.INI");
    EXPECT_TRUE(config.dirs.DataDir.isEmpty());
    EXPECT_EQ(config.dirs.SystemDir, root.path());
    EXPECT_TRUE(config.dirs.SharedDir.isEmpty());
    EXPECT_TRUE(config.dirs.PrivateDir.isEmpty());
    EXPECT_EQ(config.database.TablePassword, "zkt41753");
    EXPECT_EQ(config.database.DefaultCodePage, 1252);
}

// The calls share global state, so their order matters. The environment value loses its trailing
// slash. --program-dir in either form is removed from the arguments and overrides the environment.
// With neither set, the application's own directory is used.
TEST(ProgramDir, ArgumentBeatsEnvironmentAndIsRemovedFromTheArguments)
{
    qputenv("MERIVANE_PROGRAM_DIR", "/from/env/");
    EXPECT_EQ(applyProgramDirArguments({"prog", "list"}), QStringList({"prog", "list"}));
    EXPECT_EQ(programDir(), "/from/env");
    EXPECT_EQ(applyProgramDirArguments({"prog", "--program-dir", "/opt/m", "x"}),
        QStringList({"prog", "x"}));
    EXPECT_EQ(programDir(), "/opt/m");
    applyProgramDirArguments({"prog", "--program-dir=/opt/n"});
    EXPECT_EQ(programDir(), "/opt/n");
    qunsetenv("MERIVANE_PROGRAM_DIR");
    applyProgramDirArguments({"prog"});
    EXPECT_EQ(programDir(), QCoreApplication::applicationDirPath());
}

TEST(AppLists, LoadsDisclaimerLinesAndLeavesThemEmptyWithoutTheFile)
{
    QTemporaryDir root;
    AppLists lists;
    lists.DisclaimerLines = {"stale"};
    // A missing file returns false and also clears the stale lines. With the file present, the
    // final newline does not add an empty line.
    EXPECT_FALSE(lists.loadDisclaimer(root.path()));
    EXPECT_TRUE(lists.DisclaimerLines.isEmpty());
    writeFile(root.filePath("Disclaim.txt"), "Securities offered through X.\nMember FINRA.\n");
    EXPECT_TRUE(lists.loadDisclaimer(root.path()));
    EXPECT_EQ(
        lists.DisclaimerLines, QStringList({"Securities offered through X.", "Member FINRA."}));
}
