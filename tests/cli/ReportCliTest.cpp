/*
 * Drives the merivane-report tool through the sample report on the demo agency and checks its
 * listing, PDF, PNG and HTML output, page size and error handling. Each run is a separate process,
 * and the results are read back from its standard streams and from the files it writes. pdfPages
 * asks the external pdfinfo tool for a page count, which the PDF and PNG tests compare against. A
 * fixed --today of 2023-03-15 makes the disclaimer date predictable. The error table checks that
 * every bad command ends with one prefixed error line, a small standard error and no PDF left
 * behind.
 */
#include "core/AppLists.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/demo/DemoData.h"
#include "reports/sample/SampleReport.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using CliRun = ProgramRun;

CliRun report(const QStringList& args)
{
    return runProgram(toolsDir() + "/merivane-report", args);
}

int pdfPages(const QString& pdf)
{
    // Only pdfinfo's standard output is parsed; its exit code is ignored here.
    const QString info = runProgram(QStringLiteral("pdfinfo"), {pdf}).out;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Answers -1 when no "Pages:" line appears, so a page-count comparison fails instead of
    // matching a real count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The sample report on the demo agency.
class ReportCliTest : public DemoAgencySuite {
protected:
    void SetUp() override
    {
        // The binary must exist before the suite's own setup runs, so a missing build fails
        // clearly.
        ASSERT_TRUE(QFile::exists(toolsDir() + "/merivane-report"));
        DemoAgencySuite::SetUp();
    }

    static QString demo() { return s_demo->path(); }
    QStringList sample(const QStringList& more) const
    {
        // The fixed --today prints as 03/15/2023, the date counted on the pages.
        return QStringList {"sample", "--program-dir", demo(), "--today", "2023-03-15"} + more;
    }

    QTemporaryDir out;
};

TEST_F(ReportCliTest, ListNamesTheReports)
{
    const CliRun r = report({"--list"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.contains(QRegularExpression("^sample\\s+\\S", QRegularExpression::MultilineOption)))
        << r.out.toStdString();
    // The engine's sample stands apart, after the agency's reports.
    const qsizetype apart = r.out.indexOf("Page engine demonstration");
    ASSERT_GE(apart, 0) << r.out.toStdString();
    // The sample must be listed after the "Page engine demonstration" heading, and the agency's
    // ytd report before it.
    EXPECT_GT(
        r.out.indexOf(QRegularExpression("^sample", QRegularExpression::MultilineOption)), apart);
    EXPECT_LT(
        r.out.indexOf(QRegularExpression("^ytd", QRegularExpression::MultilineOption)), apart);
}

TEST_F(ReportCliTest, SamplePdfShowsTitleClientAndDisclaimerWithTheGivenDate)
{
    const QString pdf = out.filePath("sample.pdf");
    const CliRun r = report(sample({"--pdf", pdf}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // On success standard output carries only the written path.
    EXPECT_EQ(r.out.trimmed(), pdf);

    ClientDatabase db(StartupConfig::load(demo()).dirs);
    const QString name = clientDisplayName(firstClient(db));
    AppLists lists;
    ASSERT_TRUE(lists.loadDisclaimer(demo()));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Merivane Sample Report"));
    EXPECT_TRUE(text.contains(name)) << name.toStdString();
    EXPECT_TRUE(text.contains("Agent / Representative"));
    EXPECT_TRUE(text.contains(lists.DisclaimerLines.first().trimmed()));
    const int pages = pdfPages(pdf);
    EXPECT_GE(pages, 2);
    // One disclaimer date per page, so the date count equals pdfinfo's page count.
    EXPECT_EQ(text.count("03/15/2023"), pages) << "one disclaimer date per page";
    EXPECT_TRUE(r.err.contains("Page")) << "progress on stderr: " << r.err.toStdString();
}

TEST_F(ReportCliTest, PngWritesOnePicturePerPage)
{
    const QString pdf = out.filePath("sample.pdf");
    // The PDF run with the same --rows value supplies the page count that the pictures must match.
    ASSERT_EQ(report(sample({"--rows", "90", "--pdf", pdf})).exitCode, 0);
    const QString dir = out.filePath("pages");
    const CliRun r = report(sample({"--rows", "90", "--png", dir}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList files = QDir(dir).entryList({"*.png"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), pdfPages(pdf));
    // Pictures are numbered from one and padded to three digits, so sorting by name follows page
    // order.
    EXPECT_EQ(files.first(), "page-001.png");
    // One standard-output line per picture written.
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts).size(), files.size());
}

TEST_F(ReportCliTest, HtmlEditionAndLandscape)
{
    const QString html = out.filePath("sample.html");
    const CliRun h = report(sample({"--html", html}));
    ASSERT_EQ(h.exitCode, 0) << h.err.toStdString();
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("Merivane Sample Report"));
    EXPECT_TRUE(text.contains("03/15/2023"));

    const QString pdf = out.filePath("wide.pdf");
    ASSERT_EQ(report(sample({"--landscape", "--pdf", pdf})).exitCode, 0);
    const QString info = runProgram("pdfinfo", {pdf}).out;
    // 792 x 612 points is an 11 by 8.5 inch page turned sideways.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+792 x 612"))) << info.toStdString();
}

TEST_F(ReportCliTest, ErrorsExitNonZeroWithOneClearLine)
{
    const QString pdf = out.filePath("x.pdf");
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"nosuch", "--pdf", pdf}, 2, "unknown report \"nosuch\""},
        {{"sample", "--program-dir", demo(), "--today", "2023-02-30", "--pdf", pdf}, 2,
            "bad value \"2023-02-30\" for --today"},
        {{"sample", "--program-dir", demo(), "--today", "15.03.2023", "--pdf", pdf}, 2,
            "for --today"},
        {sample({"--rows", "many", "--pdf", pdf}), 2, "bad value \"many\" for --rows"},
        {sample({}), 2, "choose one destination"},
        {sample({"--pdf", pdf, "--png", out.path()}), 2, "choose one destination"},
        {sample({"--landscape", "--portrait", "--pdf", pdf}), 2, "--landscape or --portrait"},
        {sample({"--colour", "--pdf", pdf}), 2, "colour"},
        {{"sample", "--program-dir", out.filePath("missing"), "--pdf", pdf}, 1,
            "program directory"},
        {{"sample", "--program-dir", demo() + "/startup.ini", "--pdf", pdf}, 1,
            "startup.ini\" is not a directory"},
        {{"--list", "--bogus"}, 2, "unknown option \"bogus\""},
        // A pasted or generated argument is shown by its ends, not echoed whole.
        {sample({"--rows", QString(100000, u'7') + "x", "--pdf", pdf}), 2, "characters)"},
        {sample({"--pdf", out.filePath("no/such/dir/x.pdf")}), 1, "does not exist"},
        {sample({"--client", "424242", "--pdf", pdf}), 1, "424242"},
        {sample({"--print", "no-such-printer-here"}), 1, "no-such-printer-here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = report(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        // Progress lines may come first, but the last line must be the prefixed error.
        EXPECT_TRUE(lines.last().startsWith("merivane-report: error: ")) << r.err.toStdString();
        EXPECT_TRUE(lines.last().contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // Keeps standard error small even when the bad argument is huge.
        EXPECT_LT(r.err.size(), 1000);
        // No failing run may leave a PDF, including a partly written one.
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(ReportCliTest, ADatabaseWithoutClientsIsAnErrorNamingTheTable)
{
    // startup.ini pointing at empty directories.
    QDir(out.path()).mkpath("users");
    for (const char* d : {"data", "system", "shared", "private"})
        QDir(out.path()).mkpath(d);
    QFile ini(out.filePath("startup.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // startup.ini only names the user directory; the user's TULMW.INI then points the data,
    // system, shared and private directories at empty folders.
    ini.write(QStringLiteral("[Directories]\nUser=%1/users\n").arg(out.path()).toUtf8());
    ini.close();
    QFile user(out.filePath("users/TULMW.INI"));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write(QStringLiteral("[Directories]\nData=%1/data\nSystem=%1/system\nShared=%1/shared\n"
                              "MerivanePrivate=%1/private\n")
                   .arg(out.path())
                   .toUtf8());
    user.close();
    const CliRun r
        = report({"sample", "--program-dir", out.path(), "--pdf", out.filePath("x.pdf")});
    EXPECT_EQ(r.exitCode, 1);
    // With empty directories the error must name the LClient table.
    EXPECT_TRUE(r.err.contains("LClient")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out.filePath("x.pdf")));
}

} // namespace
