/*
 * Tests the trade blotter window against the fixture's database, with no real dialogs, printing or
 * mail. SetUp saves the window services and compliance hooks and then replaces them with lambdas.
 * These lambdas count and render print jobs into `printed`, collect errors and information
 * messages, answer the font dialog from `fontAnswer`, and record the mailed files and their bytes.
 * TearDown puts the saved copies back. Each test builds a window through `window()`, drives its
 * widgets in code, and checks the captured fields or the window's own state. A standalone test
 * checks `previousCalendarMonth` with fixed dates.
 */
#include "BlotterFixture.h"

#include "compliance/TradeBlotterWindow.h"
#include "core/AppLists.h"
#include "output/FontResolver.h"
#include "output/SettingsStore.h"
#include "ui/MultiSelectGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

class TradeBlotterWindowTest : public BlotterFixture {
protected:
    void SetUp() override
    {
        BlotterFixture::SetUp();
        // Points the config directory into the fixture's root, so settings that a window saves on
        // close stay inside this test's tree and are visible to a second window in the same test.
        qputenv("MERIVANE_CONFIG_DIR", root.filePath("config").toUtf8());
        // The copies must be taken before the assignments below, because TearDown writes them
        // back; otherwise later tests would keep lambdas that capture this destroyed fixture.
        savedServices = ReportWindow::services();
        savedHooks = ComplianceHooks::current();
        ReportWindow::Services& s = ReportWindow::services();
        s.database = &db();
        // Renders the report at once on a Letter landscape canvas instead of running a real job,
        // so a click returns with `printed` filled and `jobs` counted.
        s.runJob = [this](ReportWindow& w) {
            ++jobs;
            PageCanvas page(PaperSize::Letter, Orientation::Landscape);
            page.beginReport();
            w.printReport(page);
            page.endReport();
            printed = page.takeDocument();
        };
        // Errors are collected rather than shown, so no dialog blocks the test.
        s.showError = [this](QWidget*, const QString& text) { errors << text; };
        ComplianceHooks& h = ComplianceHooks::current();
        h.inform = [this](QWidget*, const QString& text) { information << text; };
        // Returns `fontAnswer` as it stands; an empty optional plays the part of a cancelled
        // dialog.
        h.chooseFont = [this](QWidget*, const QFont&) { return fontAnswer; };
        // The bytes are read inside the hook because the email test expects the attachment's
        // directory to be gone once the click returns.
        h.showEmail = [this](QWidget*, const QStringList& files) {
            mailed << files;
            // The attachment lives while the dialog is open.
            for (const QString& f : files) {
                QFile file(f);
                // An unreadable file still appends an empty array, so `mailedBytes` stays
                // index-aligned with the mailed files.
                mailedBytes << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            }
        };
    }
    void TearDown() override
    {
        ReportWindow::services() = savedServices;
        ComplianceHooks::current() = savedHooks;
        qunsetenv("MERIVANE_CONFIG_DIR");
    }

    // The unique_ptr deletes the window at the end of each test; a test that closes a
    // self-deleting window must release it first.
    std::unique_ptr<TradeBlotterWindow> window()
    {
        return std::unique_ptr<TradeBlotterWindow>(TradeBlotterWindow::create());
    }

    ReportWindow::Services savedServices;
    ComplianceHooks savedHooks;
    // Counts `runJob` calls; zero means no run got past the window's own checks.
    int jobs = 0;
    PageDocument printed;
    QStringList errors, information;
    QList<QStringList> mailed;
    QList<QByteArray> mailedBytes;
    std::optional<QFont> fontAnswer;
};

TEST_F(TradeBlotterWindowTest, OpensWithEverythingSelectedAndNoAgent)
{
    auto w = window();
    EXPECT_EQ(w->windowTitle(), "Trade Blotter");
    EXPECT_EQ(
        w->gridClients->selectedTexts(), QStringList({"A&B <Co>", "Adams, Ann", "Baker, Carl"}));
    EXPECT_EQ(w->prodGrid->selectedTexts(), QStringList({"Bond", "Growth", "Income"}));
    // Index -1 with two entries means agents are listed but none is chosen, which is the state the
    // next test relies on.
    EXPECT_EQ(w->cboRep->currentIndex(), -1);
    EXPECT_EQ(w->cboRep->count(), 2);
    // A new user starts on last month.
    const auto [first, last] = previousCalendarMonth(QDate::currentDate());
    EXPECT_EQ(w->dateStart->date(), first);
    EXPECT_EQ(w->dateEnd->date(), last);
    EXPECT_TRUE(w->chkStocks->isChecked() && w->chkvann->isChecked() && w->chkVLife->isChecked());
    // The idle status text; other tests compare against it to show that a run has finished.
    EXPECT_EQ(w->statusPanel(1)->text(), "Trade Blotter [Brenvox Software]");
    EXPECT_EQ(w->lblFont->text(), "Report Header");
    EXPECT_FALSE(w->infoIcon()->isVisible());
    // Clients with one name are told apart by their ID; the two product
    // groups have names of their own.
    ASSERT_EQ(w->gridClients->model()->columnCount(), 2);
    // Row 1, column 1 holds the second client's ID.
    EXPECT_EQ(w->gridClients->model()->headerData(1, Qt::Horizontal).toString(), "Client ID");
    EXPECT_EQ(w->gridClients->model()->data(w->gridClients->model()->index(1, 1)).toString(), "1");
    QStringList groups;
    for (const QGroupBox* g : w->findChildren<QGroupBox*>())
        groups << g->title();
    EXPECT_EQ(groups.count("Products to include"), 1);
    EXPECT_EQ(groups.count("Product Types to Include"), 1);
    // A gauge at rest says nothing: it shows while a run goes.
    w->show();
    EXPECT_FALSE(w->gauge()->isVisible());
}

TEST(BlotterDates, PreviousCalendarMonth)
{
    struct Case {
        QDate today, first, last;
    };
    // The cases cover a mid-month date, a leap-year February reached from March 1st, and January
    // rolling back into December of the previous year.
    for (const Case& c : {Case {QDate(2026, 3, 15), QDate(2026, 2, 1), QDate(2026, 2, 28)},
             Case {QDate(2024, 3, 1), QDate(2024, 2, 1), QDate(2024, 2, 29)},
             Case {QDate(2026, 1, 31), QDate(2025, 12, 1), QDate(2025, 12, 31)}}) {
        const auto [first, last] = previousCalendarMonth(c.today);
        EXPECT_EQ(first, c.first) << c.today.toString().toStdString();
        EXPECT_EQ(last, c.last) << c.today.toString().toStdString();
    }
}

// Each button shows the agent message once, which gives two identical entries, and neither button
// starts a job or a mail.
TEST_F(TradeBlotterWindowTest, WithoutAnAgentNothingRunsOrIsWritten)
{
    auto w = window();
    w->cmdPrint->click();
    w->cmdEmail->click();
    EXPECT_EQ(jobs, 0);
    EXPECT_TRUE(mailed.isEmpty());
    EXPECT_EQ(information,
        QStringList(
            {"Please select an agent to report on", "Please select an agent to report on"}));
    // No entry in the private directory may contain "report", such as the email's `report.html`
    // folder.
    EXPECT_TRUE(QDir(dirs.PrivateDir)
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .filter("report")
                    .isEmpty());
}

TEST_F(TradeBlotterWindowTest, PrintsWhatTheWindowSelects)
{
    auto w = window();
    // Picks the first agent, a whole year, the Income product only, and no variable annuities. The
    // output must then hold S-200 but not S-100, and keep the Variable Life section while the
    // annuity section is dropped.
    w->cboRep->setCurrentIndex(0);
    w->dateStart->setDate(QDate(2026, 1, 1));
    w->dateEnd->setDate(QDate(2026, 12, 31));
    w->cmdProductUnSelectAll->click();
    w->prodGrid->setRowSelected(2, true); // Income
    w->chkvann->setChecked(false);
    w->cmdPrint->click();
    ASSERT_EQ(jobs, 1);
    const QStringList lines = printed.textLines(1);
    EXPECT_TRUE(lines.join("\n").contains("S-200")) << lines.join("\n").toStdString();
    EXPECT_FALSE(lines.join("\n").contains("S-100"));
    EXPECT_FALSE(lines.join("\n").contains("Variable Annuities"));
    EXPECT_TRUE(lines.join("\n").contains("Variable Life"));
    // The window records the product types that were selected at print time.
    EXPECT_EQ(w->SelectedProductTypes, QStringList({"Income"}));
    EXPECT_EQ(w->statusPanel(1)->text(), "Trade Blotter [Brenvox Software]");
}

TEST_F(TradeBlotterWindowTest, QuickSearchMovesTheCurrentRowOnly)
{
    auto w = window();
    w->cmdClientUnSelectAll->click();
    w->gridClients->setRowSelected(0, true);
    // "bak" finds "Baker, Carl", which is row 2 in the order shown by the first test; the
    // selection stays on row 0 alone.
    w->txtSearchName->setText("bak");
    EXPECT_EQ(w->gridClients->currentIndex().row(), 2);
    EXPECT_EQ(w->gridClients->selectedTexts(), QStringList({"A&B <Co>"}));
}

// With every row marked, the found row still shows: it is current, in view,
// and framed in the marked rows' text colour where the others are not.
TEST_F(TradeBlotterWindowTest, QuickSearchMarksTheFoundRowVisibly)
{
    // The database is rebuilt with 61 clients so the grid must scroll in a 480-pixel window; the
    // services pointer is set again because the reset replaced the database.
    database.reset();
    QList<QVariantList> many;
    for (int i = 0; i < 60; ++i)
        many.append({100 + i, 0, QString("Mason %1").arg(i, 2, 10, QChar('0')), "000-00-0000"});
    many.append({200, 0, "Scott, Karen", "999-99-9999"});
    writeClients(many);
    ReportWindow::services().database = &db();
    auto w = window();
    w->resize(900, 480);
    w->show();
    // With every row selected, the highlight alone cannot single out the found row.
    ASSERT_EQ(w->gridClients->selectedTexts().size(), w->gridClients->rows());
    w->txtSearchName->setText("Scott, K");
    const int row = w->gridClients->currentRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(w->gridClients->textAt(row), "Scott, Karen");
    QTableView* grid = w->gridClients;
    // Painting lays out and scrolls what is still pending: measure after it.
    const QImage image = grid->viewport()->grab().toImage();
    const QRect found = grid->visualRect(grid->model()->index(row, 0));
    ASSERT_TRUE(grid->viewport()->rect().contains(found)) << "not scrolled into view";
    const QColor ink = grid->palette().color(QPalette::HighlightedText);
    // Sampled at the right of the cell (or of the view), away from the text.
    const auto framed = [&](const QRect& r) {
        for (int y = r.top() - 2; y <= r.bottom() + 1; ++y)
            for (int x : {1, qMin(r.right(), image.width() - 1) - 3})
                if ((y <= r.top() + 3 || y >= r.bottom() - 3) && y >= 0 && y < image.height()
                    && QColor(image.pixel(x, y)) == ink)
                    return true;
        return false;
    };
    EXPECT_TRUE(framed(found));
    // The neighbouring row is also selected, yet it must not carry the frame.
    const QRect other = grid->visualRect(grid->model()->index(row == 0 ? 1 : row - 1, 0));
    EXPECT_FALSE(framed(other));
}

TEST_F(TradeBlotterWindowTest, EmailWritesTheHtmlEditionAndOpensTheDialog)
{
    auto w = window();
    w->cboRep->setCurrentIndex(0);
    w->dateStart->setDate(QDate(2026, 1, 1));
    w->dateEnd->setDate(QDate(2026, 12, 31));
    // A stale entry shows that the window replaces the attachment list rather than appending to
    // it.
    appLists().EmailAttachments = {"stale.html"};
    QString statusWhileOpen;
    // Wraps the fixture's hook so the test also sees the status panel at the moment the dialog is
    // up.
    const auto fixtureHook = ComplianceHooks::current().showEmail;
    ComplianceHooks::current().showEmail = [&](QWidget* parent, const QStringList& files) {
        fixtureHook(parent, files);
        statusWhileOpen = w->statusPanel(1)->text();
    };
    w->cmdEmail->click();
    // The pass has ended before the dialog opens.
    EXPECT_EQ(statusWhileOpen, "Trade Blotter [Brenvox Software]");
    ASSERT_EQ(mailed.size(), 1);
    ASSERT_EQ(mailed[0].size(), 1);
    const QString file = mailed[0][0];
    // Its own directory under the private one, keeping the name the recipient sees.
    EXPECT_EQ(QFileInfo(file).fileName(), "report.html");
    // The file's grandparent is the private directory, so each mail gets a fresh subdirectory of
    // its own.
    EXPECT_EQ(QFileInfo(QFileInfo(file).absolutePath()).absolutePath(),
        QFileInfo(dirs.PrivateDir).absoluteFilePath());
    EXPECT_EQ(appLists().EmailAttachments, QStringList({file}));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(file).absolutePath())) << "removed after the dialog";
    const QString text = QString::fromUtf8(mailedBytes.value(0));
    // The client name appears HTML-escaped in the mailed page.
    EXPECT_TRUE(text.contains("A&amp;B &lt;Co&gt;"));
    EXPECT_TRUE(text.contains("Agent: Mary Jones / A17"));
    // After the dialog, the button is enabled again and the gauge is back at zero.
    EXPECT_TRUE(w->cmdEmail->isEnabled());
    EXPECT_EQ(w->gauge()->value(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(TradeBlotterWindowTest, EmailFailureRestoresTheWindowFirst)
{
    auto w = window();
    w->cboRep->setCurrentIndex(0);
    // The private directory cannot hold the attachment's directory.
    ASSERT_TRUE(QDir(dirs.PrivateDir).removeRecursively());
    // A plain file now sits at the private directory's path, so creating the attachment's
    // directory there fails.
    QFile blocker(dirs.PrivateDir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    bool enabled = false;
    bool waitCursor = true;
    // Captures the window's state at the moment the error is shown: the button must already be
    // enabled and the wait cursor gone.
    ReportWindow::services().showError = [&](QWidget*, const QString& text) {
        errors << text;
        enabled = w->cmdEmail->isEnabled();
        waitCursor = QApplication::overrideCursor() != nullptr;
    };
    w->cmdEmail->click();
    ASSERT_EQ(errors.size(), 1);
    // The message names the private directory in native separators.
    EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(dirs.PrivateDir)))
        << errors[0].toStdString();
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(waitCursor);
    EXPECT_TRUE(mailed.isEmpty());
    EXPECT_EQ(w->gauge()->value(), 0);
}

TEST_F(TradeBlotterWindowTest, FontPanelChangesTheChosenRole)
{
    auto w = window();
    // Entry 4 of the role list selects the report body role.
    w->cboFSettings->setCurrentIndex(4);
    EXPECT_EQ(w->lblFont->text(), "Report Body");
    fontAnswer = std::nullopt; // Cancel changes nothing
    w->cmdChangeFont->click();
    EXPECT_EQ(w->fonts().font(RoleName::reportbody), FontRoles::compliance().font("reportbody"));
    QFont chosen("Liberation Serif");
    chosen.setPointSizeF(12);
    chosen.setBold(true);
    fontAnswer = chosen;
    w->cmdChangeFont->click();
    const FontSpec& body = w->fonts().font(RoleName::reportbody);
    EXPECT_EQ(body.size, 12);
    EXPECT_TRUE(body.bold);
    EXPECT_EQ(w->lblFont->font().pointSizeF(), 12);
    // The next report prints its rows in the new font.
    w->cboRep->setCurrentIndex(0);
    w->dateStart->setDate(QDate(2026, 1, 1));
    w->dateEnd->setDate(QDate(2026, 12, 31));
    w->cmdPrint->click();
    const TextOp* row = printed.findText(1, "S-100");
    ASSERT_NE(row, nullptr);
    // The printed S-100 row must carry exactly the font spec that the dialog set.
    EXPECT_EQ(printed.font(row->font), body);
}

TEST_F(TradeBlotterWindowTest, KeepsTheDateTextsOnly)
{
    {
        auto w = window();
        w->show();
        w->dateStart->setDate(QDate(2025, 2, 3));
        w->dateEnd->setDate(QDate(2025, 4, 5));
        w->chkStocks->setChecked(false);
        // After close the window is already gone, so the unique_ptr must give it up without
        // deleting it again.
        w->close(); // deletes itself
        w.release();
    }
    auto w = window();
    w->show();
    // The second window shows the saved dates as MM/dd/yyyy text, while the checkbox starts
    // checked again.
    EXPECT_EQ(w->dateStart->text(), "02/03/2025");
    EXPECT_EQ(w->dateEnd->text(), "04/05/2025");
    EXPECT_TRUE(w->chkStocks->isChecked());
}

} // namespace

namespace {

// Made as small as the window allows, its grids still show six rows.
TEST_F(TradeBlotterWindowTest, SmallestWindowKeepsItsGridsUsable)
{
    auto w = window();
    w->show();
    // The window cannot shrink below its minimum, and processEvents lets the layout settle before
    // the sizes are read.
    w->resize(10, 10);
    QApplication::processEvents();
    EXPECT_GE(w->width(), w->minimumSizeHint().width());
    for (const MultiSelectGrid* grid : {w->gridClients, w->prodGrid})
        EXPECT_GE(grid->viewport()->height(), 6 * grid->verticalHeader()->defaultSectionSize())
            << grid->objectName().toStdString();
}

} // namespace
