/*
 * Runs the broker's book, cross posting and check blotter commands against a twelve-client demo
 * agency built once for the whole suite. SetUpTestSuite creates the agency and keeps pointers to
 * its directory and agent name. run() uses these with a fixed today date and a date range wide
 * enough to cover all the data. The tests check PDF and HTML output, refused option values, and
 * that CSV and XLSX exports carry the same per-section row counts as the PDF. They also check that
 * each run is appended to a run log together with its files' hashes.
 */
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "output/RunLog.h"
#include "support/ProgramRun.h"
#include "support/TwelveClientAgency.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A twelve-client demo agency for the broker's book, cross posting and
// check blotter commands.
class ComplianceBlottersCli : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // dir and agent point into the agency, so they are valid only between SetUpTestSuite and
        // TearDownTestSuite.
        agency = new TwelveClientAgency;
        dir = &agency->dir;
        agent = &agency->agent;
    }
    static void TearDownTestSuite() { delete agency; }

    ProgramRun run(const QString& report, const QStringList& extra)
    {
        return runProgram(toolsDir() + "/merivane-report",
            QStringList {report, "--program-dir", dir->path(), "--today", "2026-07-01", "--agent",
                *agent, "--from", "01/01/2000", "--to", "12/31/2026"}
                + extra);
    }

    static inline TwelveClientAgency* agency = nullptr;
    static QTemporaryDir* dir;
    static QString* agent;
    QTemporaryDir out;
};

QTemporaryDir* ComplianceBlottersCli::dir = nullptr;
QString* ComplianceBlottersCli::agent = nullptr;

TEST_F(ComplianceBlottersCli, EachWritesPdfAndHtml)
{
    struct Case {
        const char* report;
        QStringList flags;
        const char* title;
        const char* heading;
        const char* htmlText;
    };
    // Each case gives the command, its extra flags, the PDF title and column heading to find, and
    // a text the HTML must contain.
    const Case cases[] = {
        {"brokers-book", {}, "Broker's Book", "Client/Owner", "Client/Owner"},
        {"cross-posting", {"--kind", "vann"}, "Cross Posting Report", "FundCode",
            "Cross Posting Report"},
        {"checks", {"--sort", "sent-to", "--no-policies"}, "Check Receipts and Disbursements",
            "Commision", "Date check receiced"},
    };
    for (const Case& c : cases) {
        const QString pdf = out.filePath(QString(c.report) + ".pdf");
        const QString html = out.filePath(QString(c.report) + ".html");
        ProgramRun r = run(c.report, c.flags + QStringList {"--pdf", pdf});
        ASSERT_EQ(r.exitCode, 0) << c.report << r.err.toStdString();
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(c.title)) << c.report;
        EXPECT_TRUE(text.contains(c.heading)) << c.report;
        EXPECT_TRUE(text.contains("Report generated on: 07/01/2026")) << c.report;
        r = run(c.report, c.flags + QStringList {"--html", html});
        ASSERT_EQ(r.exitCode, 0) << c.report << r.err.toStdString();
        QFile file(html);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(c.htmlText)) << c.report;
    }
}

TEST_F(ComplianceBlottersCli, BadValuesAreRefused)
{
    const QString pdf = out.filePath("x.pdf");
    // Each pair holds a value the option does not accept. Only a non-zero exit and the words bad
    // value are required.
    for (const auto& [report, flags] :
        {std::pair {"cross-posting", QStringList {"--kind", "bonds"}},
            std::pair {"checks", QStringList {"--sort", "amount"}},
            std::pair {"checks", QStringList {"--shade", "notacolour"}}}) {
        const ProgramRun r = run(report, flags + QStringList {"--pdf", pdf});
        EXPECT_NE(r.exitCode, 0) << report;
        EXPECT_TRUE(r.err.contains("bad value")) << r.err.toStdString();
    }
}

// --csv and --xlsx write the printout's rows, and every run, PDF or data, is
// on record with the same rows per section and its files' hashes.
TEST_F(ComplianceBlottersCli, ExportsHoldThePrintedRowsAndEveryRunIsLogged)
{
    struct Case {
        const char* report;
        QStringList flags;
        int sections;
    };
    const Case cases[] = {
        {"brokers-book", {}, 3},
        {"cross-posting", {"--kind", "stocks"}, 1},
        {"checks", {"--no-policies"}, 4},
    };
    const QString log = out.filePath("report-history.jsonl");
    // The run log path comes from the environment. The previous value is kept so it can be put
    // back at the end.
    const QByteArray oldLog = qgetenv("MERIVANE_RUN_LOG");
    qputenv("MERIVANE_RUN_LOG", log.toUtf8());
    int runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const QString pdf = out.filePath(QString(c.report) + ".pdf");
        const QString xlsx = out.filePath(QString(c.report) + ".xlsx");
        const QString csvDir = out.filePath(c.report);
        ASSERT_TRUE(QDir().mkpath(csvDir));
        // Each report runs three times, as PDF/A, as CSV files and as XLSX, so the log gains three
        // records per case in that order.
        for (const QStringList& dest : {QStringList {"--pdf", pdf, "--pdfa"},
                 QStringList {"--csv", csvDir}, QStringList {"--xlsx", xlsx}}) {
            const ProgramRun r = run(c.report, c.flags + dest);
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
        const QList<RunRecord> all = RunLog(log).readAll();
        // The log keeps growing across cases, so runs counts the records written by earlier cases.
        ASSERT_EQ(all.size(), runs + 3);
        const RunRecord &printed = all[runs], &csv = all[runs + 1], &book = all[runs + 2];
        runs += 3;
        EXPECT_EQ(printed.destination, "PDF/A file");
        EXPECT_EQ(csv.destination, "CSV files");
        EXPECT_EQ(book.destination, "XLSX file");
        // rows has one entry per section, and its second member is that section's row count. The
        // broker's book, for example, has 3 sections.
        ASSERT_EQ(printed.rows.size(), c.sections);
        EXPECT_EQ(csv.rows, printed.rows);
        EXPECT_EQ(book.rows, printed.rows);
        // One CSV file per section, a heading line and the counted rows.
        ASSERT_EQ(csv.files.size(), c.sections);
        qint64 total = 0;
        for (int i = 0; i < c.sections; ++i) {
            QFile f(csv.files[i].path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Lines are split on CRLF with empty lines dropped, so a heading line plus N rows
            // gives N+1.
            const qsizetype lines
                = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts).size();
            EXPECT_EQ(lines - 1, printed.rows[i].second) << csv.files[i].path.toStdString();
            EXPECT_TRUE(csv.files[i].path.endsWith(".csv"));
            total += printed.rows[i].second;
        }
        EXPECT_GT(total, 0);
        // The PDF and the XLSX each record one file, whose stored hash must still match the file
        // on disk.
        for (const RunRecord* r : {&printed, &book}) {
            ASSERT_EQ(r->files.size(), 1);
            EXPECT_EQ(verifyRunFile(r->files[0]), FileCheck::Same);
        }
        EXPECT_EQ(book.files[0].path, QFileInfo(xlsx).absoluteFilePath());
        // pdfinfo's XMP metadata must declare PDF/A conformance level B, showing that --pdfa took
        // effect.
        EXPECT_TRUE(runProgram("pdfinfo", {"-meta", pdf})
                        .out.contains("<pdfaid:conformance>B</pdfaid:conformance>"));
    }
    qputenv("MERIVANE_RUN_LOG", oldLog);
}

} // namespace
