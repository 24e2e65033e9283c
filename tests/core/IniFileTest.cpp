/*
 * Checks IniFile's parsing and lookup rules and two TextFile helpers: readTextLines for encoding
 * and line endings, and joinPath for directory separators.
 */
#include "core/IniFile.h"
#include "core/TextFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(IniFile, MatchesSectionsAndKeysWithoutCaseAndTrimsValues)
{
    IniFile ini;
    ini.parse(QStringLiteral("; comment\r\n[directories]\r\n  DATA =  C:\\Data  \r\n"
                             "data = second\r\n[Other]\nEmpty=\n"));
    // Sections and keys match regardless of case, values are trimmed, and the first DATA line wins
    // over the later lowercase one.
    EXPECT_EQ(ini.value("Directories", "Data"), "C:\\Data"); // first occurrence wins
    EXPECT_EQ(ini.value("DIRECTORIES", "data"), "C:\\Data");
    // An empty value still counts for contains(), yet value() gives the fallback for it.
    EXPECT_EQ(ini.value("Other", "Empty", "fallback"), "fallback");
    EXPECT_TRUE(ini.contains("other", "EMPTY"));
    EXPECT_EQ(ini.value("Missing", "Data", "d"), "d");
    // A value that is not a number gives the integer default.
    EXPECT_EQ(ini.intValue("Directories", "Data", 7), 7);
}

TEST(IniFile, MissingFileReadsAsEmpty)
{
    IniFile ini(QStringLiteral("/nonexistent/dir/startup.ini"));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.value("Directories", "User", "x"), "x");
}

TEST(TextFile, ReadsWindows1252WhenNotUtf8AndDropsFinalLineEnd)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("Disclaim.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Byte 0xE9 alone is not valid UTF-8, so the text is read as Windows-1252. The empty middle
    // line is kept and only the final line end is dropped.
    file.write("Caf\xe9 line\r\n\r\nlast\r\n");
    file.close();
    const QStringList lines = readTextLines(file.fileName());
    EXPECT_EQ(lines, QStringList({QString::fromUtf8("Caf\u00e9 line"), "", "last"}));
}

TEST(TextFile, JoinsWithEitherSeparator)
{
    const struct {
        const char* dir;
        const char* joined;
    } cases[] = {{"/srv/data", "/srv/data/X.DB"}, {"/srv/data/", "/srv/data/X.DB"},
        {"\\\\srv\\data\\", "//srv/data/X.DB"}, {"", "/X.DB"}, {"/", "/X.DB"},
        {"rel\\dir", "rel/dir/X.DB"}};
    // Backslashes become slashes, a trailing separator is not doubled, and an empty directory
    // gives "/X.DB".
    for (const auto& c : cases)
        EXPECT_EQ(joinPath(QString::fromLatin1(c.dir), "X.DB"), QString::fromLatin1(c.joined))
            << c.dir;
}
