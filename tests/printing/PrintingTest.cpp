// Printing for real: a private cupsd with a cups-pdf queue takes the jobs of
// the command line (--print QUEUE) and of a report window (the Printer
// destination with the paper chosen), and the PDF files it writes are read
// back with pdfinfo and pdftotext.
#include "compliance/TradeBlotterWindow.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "output/PrinterRenderer.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"
#include "ui/MultiSelectGrid.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QTemporaryDir>

#include <memory>

namespace {

class RealPrinting : public ::testing::Test {
protected:
    // A twelve-client demo agency and its busiest agent, made once.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        demo::makeDemoDatabase(s_dir->path(), 12, 1, {}, QDate(2026, 6, 30));
        ClientDatabase db(StartupConfig::load(s_dir->path()).dirs);
        Query q(db,
            QStringLiteral("SELECT AgentName FROM Stock GROUP BY AgentName "
                           "ORDER BY COUNT(*) DESC LIMIT 1"));
        q.exec();
        q.next();
        s_agent = new QString(q.text(0));
    }
    static void TearDownTestSuite()
    {
        delete s_agent;
        delete s_dir;
    }

    void SetUp() override
    {
        if (!cups.start()) {
            GTEST_SKIP() << "no private print server: " << cups.problem().toStdString();
        }
    }

    QStringList blotterArgs(const QStringList& destination) const
    {
        return QStringList {"trade-blotter", "--program-dir", s_dir->path(), "--today",
                   "2026-07-01", "--agent", *s_agent, "--from", "07/01/2025", "--to", "06/30/2026"}
        + destination;
    }

    ProgramRun report(const QStringList& args) const
    {
        return runProgram(toolsDir() + "/merivane-report", args);
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString* s_agent = nullptr;
    PrivateCups cups;
};

TEST_F(RealPrinting, CommandLinePrintsEveryPageOnTheQueue)
{
    // The same report as a file, to compare with what the printer got.
    QTemporaryDir out;
    const QString file = out.filePath("blotter.pdf");
    ASSERT_EQ(report(blotterArgs({"--pdf", file})).exitCode, 0);
    const QList<PdfPageInfo> filed = pdfPageInfo(file);
    ASSERT_GE(filed.size(), 2);

    const ProgramRun printed = report(blotterArgs({"--print", cups.queue()}));
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const QString job = cups.waitForJob();
    ASSERT_FALSE(job.isEmpty()) << cups.errorLog().toStdString();

    // The job carried landscape Letter pages; the printer put each on its
    // Letter sheet (turned, as a printer does), every page of the report.
    const QList<PdfPageInfo> sent = pdfPageInfo(cups.jobDocument(1));
    ASSERT_EQ(sent.size(), filed.size());
    for (const PdfPageInfo& page : sent) {
        EXPECT_TRUE(page.landscape());
        EXPECT_NEAR(page.width, 792, 2);
        EXPECT_NEAR(page.height, 612, 2);
    }
    const QList<PdfPageInfo> pages = pdfPageInfo(job);
    ASSERT_EQ(pages.size(), filed.size());
    for (const PdfPageInfo& page : pages) {
        // US Letter: 8.5 x 11 in.
        EXPECT_NEAR(std::min(page.width, page.height), 612, 2);
        EXPECT_NEAR(std::max(page.width, page.height), 792, 2);
    }
    const QString text = pdfText(job);
    EXPECT_TRUE(text.contains("Trade Blotter"));
    EXPECT_TRUE(text.contains(*s_agent));
    EXPECT_TRUE(text.contains(QStringLiteral("Page: %1").arg(pages.size())));
    EXPECT_TRUE(text.contains("Stocks / Mutual Funds"));
}

TEST_F(RealPrinting, UnknownQueueIsAnErrorAndNothingPrints)
{
    const ProgramRun printed = report(blotterArgs({"--print", cups.queue() + "X"}));
    EXPECT_EQ(printed.exitCode, 1);
    EXPECT_TRUE(printed.err.contains("is not installed")) << printed.err.toStdString();
}

// The window's Print / Preview with the Printer destination: the queue, the
// paper chosen in the destination dialog and the report's landscape pages
// reach the job.
TEST_F(RealPrinting, WindowPrintsOnTheChosenPaper)
{
    ASSERT_TRUE(PrinterRenderer::availablePrinters().contains(cups.queue()))
        << PrinterRenderer::availablePrinters().join(", ").toStdString();
    ClientDatabase db(StartupConfig::load(s_dir->path()).dirs);
    const ReportWindow::Services saved = ReportWindow::services();
    ReportWindow::Services& services = ReportWindow::services();
    services.database = &db;
    services.showError = [](QWidget*, const QString& text) { ADD_FAILURE() << text.toStdString(); };
    services.chooseDestination = [this](const ReportSetupChoice& initial) {
        ReportSetupChoice c = initial;
        c.destination = ReportDestination::Printer;
        c.printerName = cups.queue();
        c.paper = PaperSize::A4;
        return std::optional<ReportSetupChoice>(c);
    };
    {
        std::unique_ptr<TradeBlotterWindow> window(TradeBlotterWindow::create());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->cboRep->setCurrentIndex(window->cboRep->findText(*s_agent));
        window->dateStart->setDate(QDate(2025, 7, 1));
        window->dateEnd->setDate(QDate(2026, 6, 30));
        window->cmdPrintClick();
    }
    ReportWindow::services() = saved;

    const QString job = cups.waitForJob();
    ASSERT_FALSE(job.isEmpty()) << cups.errorLog().toStdString();
    // The window's landscape pages on the A4 chosen in its destination
    // dialog reached the job, and the printer printed them on A4.
    const QList<PdfPageInfo> sent = pdfPageInfo(cups.jobDocument(1));
    ASSERT_FALSE(sent.isEmpty());
    for (const PdfPageInfo& page : sent) {
        EXPECT_TRUE(page.landscape());
        EXPECT_NEAR(page.width, 842, 2);
        EXPECT_NEAR(page.height, 595, 2);
    }
    const QList<PdfPageInfo> pages = pdfPageInfo(job);
    ASSERT_EQ(pages.size(), sent.size());
    for (const PdfPageInfo& page : pages) {
        // A4: 210 x 297 mm.
        EXPECT_NEAR(std::min(page.width, page.height), 595, 2);
        EXPECT_NEAR(std::max(page.width, page.height), 842, 2);
    }
    const QString text = pdfText(job);
    EXPECT_TRUE(text.contains("Trade Blotter"));
    EXPECT_TRUE(text.contains(QStringLiteral("Page: %1").arg(pages.size())));
}

} // namespace
