/*
 * Builds the program's main frame: two tabbed icon lists, one for standard and one for compliance
 * reports, plus File, Reports, View and Help menus and a status bar. Each list row and menu entry
 * resolves to an action string. Report ids go to launcher_, while the about, setup and email keys
 * open shell dialogs through env_.runModal. The lists are filled from kStandardItems and
 * kComplianceItems in array order, so a list row doubles as the array index when an item is run.
 * setViewStyle keeps the lists' layout and the checked View action together, and the window's
 * placement is restored on first show and saved on exit or close.
 */
#include "MainWindow.h"

#include "AboutDialog.h"
#include "DisclaimerSetupDialog.h"
#include "output/SettingsStore.h"
#include "ui/AppIcons.h"
#include "ui/EmailSettingsDialog.h"
#include "ui/ReportHistoryWindow.h"
#include "ui/WindowPlacement.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>
#include <memory>

using AppIcons::Glyph;

namespace {

// One catalogue entry: the caption shown in the list, its icon, and the action run on double click
// or Enter.
struct CatalogueItem {
    const char* caption;
    Glyph glyph;
    const char* action; // report id, or one of the shell dialogs below
};

// Shell actions that are not report ids; runStandardItem and runComplianceItem compare against
// these before handing anything to launcher_.
constexpr char kAbout[] = "about";
constexpr char kSetup[] = "setup";
constexpr char kEmail[] = "email";

// Row order here is the list's row order, and kStandardTips is indexed in parallel, so adding or
// moving an item means moving its tip to the same index.
const CatalogueItem kStandardItems[] = {
    {"Year To Date Report", Glyph::Ledger, ReportIds::Ytd},
    {"Asset Allocation", Glyph::Pie, ReportIds::AssetAllocation},
    {"Portfolio Performance", Glyph::Bars, ReportIds::PortfolioPerformance},
    {"Variable Annuity Update", Glyph::Shield, ReportIds::VannUpdate},
    {"Tax Qualification Update", Glyph::Percent, ReportIds::TaxQualification},
    {"Transaction Blotter", Glyph::Arrows, ReportIds::TransactionBlotter},
    {"Variable Life Update", Glyph::Heart, ReportIds::VLifeUpdate},
    {"Client Lists", Glyph::People, ReportIds::ClientList},
    {"Asset Reports", Glyph::Coins, ReportIds::AssetReports},
    {"Insurance Reports", Glyph::Umbrella, ReportIds::Insurance},
    {"Combined Asset Allocation", Glyph::TwoPies, ReportIds::CombinedAssetAllocation},
    {"Fund Comparison", Glyph::LineChart, ReportIds::FundCompare},
    {"About", Glyph::Info, kAbout},
    {"Report Setup", Glyph::Gear, kSetup},
};

// Positions matter: buildReportsMenu's compliance entries call runComplianceItem with fixed
// indexes 0 to 3 into this array.
const CatalogueItem kComplianceItems[] = {
    {"Broker's Book", Glyph::Book, ReportIds::BrokersBook},
    {"Trade Blotter", Glyph::Scales, ReportIds::TradeBlotter},
    {"Cross Posting", Glyph::Cross, ReportIds::CrossPosting},
    {"Check Receipts and Disbursements", Glyph::Cheque, ReportIds::Checks},
    {"Email Setup", Glyph::Envelope, kEmail},
};

// Parallel to kStandardItems by index; a nullptr tip makes lstRptsInfoTip use makerNotice instead.
const char* const kStandardTips[] = {
    "Provides information \n\ron a particular client's investments \n\ras well as investment "
    "history",
    "Provides information on funds'\n\rallocations in investment\n\rclasses, and the total "
    "allocation\n\rof each investment class.",
    "Breaks down a client's\n\rinvestments into investment classes\n\rand shows the beginning "
    "value,\n\rending value, and gain or loss\n\ron each fund in that class\n\rfrom a given time "
    "period",
    "Provides information on a client's\n\rvariable annuities, and sub accounts\n\rof that "
    "variable annuity",
    "Provides your clients with information\n\rabout which of their investments are "
    "taxable\n\rand which ones are tax exempt.",
    "",
    "Provides information on a client's variable\n\rannuities, and sub accounts of "
    "that\n\rvariable annuity",
    "Simple list of clients based on query options",
    "Summary Report of Client Assets \n\rsimilar to Client Summary but with less Detail",
    "Collection of reports based on policy data",
    "Reports asset allocations for a client\n\rand his/her dependents.",
    "Tracks the progress of selected funds over\n\ra course of time in the form of a graph",
    nullptr, // the maker notice
    "Modify disclaimer",
};

// Tool tips keep their LF CR line breaks; a tip window only needs the LF.
QString displayTip(QString tip)
{
    // Only the CR is dropped; the info tip functions still return both characters.
    return tip.remove(QLatin1Char('\r'));
}

// Settings shared by both report lists; view mode, icon size and grid size are left to
// setViewStyle.
QListWidget* makeList(const QString& name)
{
    auto* list = new QListWidget;
    list->setObjectName(name);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setMouseTracking(true); // hot tracking
    // Static movement keeps items from being dragged around in icon mode.
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setTextElideMode(Qt::ElideNone);
    return list;
}

// Widest caption in pixels, measured with the list's own font; setViewStyle adds 40 to it for the
// grid width in small-icon and list views.
int widestCaption(const QListWidget& list)
{
    int widest = 0;
    for (int i = 0; i < list.count(); ++i)
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(list.item(i)->text()));
    return widest;
}

// A large-icon cell holds its whole caption, wrapped under the icon
// ("Check Receipts and Disbursements Blotter" takes three lines).
QSize largeIconCell(const QListWidget& list)
{
    constexpr int width = 110;
    int text = 2 * list.fontMetrics().height();
    // Each caption is wrapped to the 100-pixel text width (cell width less 10) to find its height.
    for (int i = 0; i < list.count(); ++i)
        text = std::max(text,
            list.fontMetrics()
                .boundingRect(QRect(0, 0, width - 10, 1000), Qt::TextWordWrap, list.item(i)->text())
                .height());
    // The cell height is the 32-pixel icon plus 12 pixels of spacing plus the tallest wrapped
    // caption, never less than two text lines. With a 13-pixel line and a three-line caption of 39
    // pixels, the cell is 110 by 83.
    return {width, 32 + 12 + text};
}

} // namespace

// The default modal runner is a blocking exec; the dialog's result is not used.
void ShellEnvironment::runModalDefault(QDialog& dialog)
{
    dialog.exec();
}

MainWindow::MainWindow(ShellEnvironment env, QWidget* parent)
    : QMainWindow(parent)
    , env_(std::move(env))
    , launcher_(*env_.catalogue, env_.messages)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Merivane"));
    setWindowIcon(AppIcons::icon(Glyph::Ledger));
    // launcher_'s initializer reads env_, which relies on env_ being declared before launcher_ in
    // the class.
    launcher_.setDataDir(env_.dataDir);
    launcher_.setParentWindow(this);
    buildPages();
    buildMenus();
    buildStatusBar();
    // Called after buildMenus because it checks the matching View action by name; before the menus
    // exist no action is found and nothing would be checked.
    setViewStyle(ViewStyle::LargeIcons);
    resize(573, 398);
}

QString MainWindow::makerNotice()
{
    return QStringLiteral("Merivane, made by BRENVOX");
}

// The tip is the caption, then ":\n\r", then the tip text. Index 12 (About) has a nullptr tip and
// gets makerNotice. Out-of-range indexes give an empty string.
QString MainWindow::lstRptsInfoTip(int index)
{
    if (index < 0 || index >= int(std::size(kStandardItems)))
        return {};
    const QString head = QString::fromUtf8(kStandardItems[index].caption) + QStringLiteral(":\n\r");
    const char* tail = kStandardTips[index];
    return head + (tail ? QString::fromUtf8(tail) : makerNotice());
}

QString MainWindow::lstComplianceInfoTip(const QString& caption)
{
    // Tails start with their own line break because the head here ends in a bare colon. A caption
    // not in the table, such as the cheque blotter, gets only its caption and the colon.
    static const QHash<QString, QString> tails = {
        {QStringLiteral("Broker's Book"),
            QStringLiteral(
                "\n\rA list of all trades in date order\n\rper client across all securities")},
        {QStringLiteral("Trade Blotter"),
            QStringLiteral(
                "\n\rA list of all trades in date order\n\racross all clients and securities")},
        {QStringLiteral("Cross Posting"),
            QStringLiteral("\n\rA list of all trades in date order\n\rfor a particular security "
                           "for all clients")},
        {QStringLiteral("Email Setup"), QStringLiteral("\n\rSelect / Change your email settings")},
    };
    return caption + QStringLiteral(":") + tails.value(caption);
}

void MainWindow::buildPages()
{
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setIconSize(QSize(16, 16));
    lstRpts_ = makeList(QStringLiteral("lstRpts"));
    lstRpts_->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    lstCompliance_ = makeList(QStringLiteral("lstCompliance"));
    fillStandardList();
    fillComplianceList();
    // The tab pages are the lists themselves and keep the list object names, so the tab names are
    // carried in a separate tabName property.
    auto* tabStandard = pages_->widget(pages_->addTab(
        lstRpts_, AppIcons::icon(Glyph::Folder), QStringLiteral("Standard Reports")));
    tabStandard->setProperty("tabName", QStringLiteral("tabStandard"));
    auto* tabCompliance = pages_->widget(pages_->addTab(
        lstCompliance_, AppIcons::icon(Glyph::Compliance), QStringLiteral("Compliance Reports")));
    tabCompliance->setProperty("tabName", QStringLiteral("tabCompliance"));
    setCentralWidget(pages_);

    // A double click runs the selected item rather than the clicked one; with single selection
    // these are normally the same.
    connect(lstRpts_, &QListWidget::itemDoubleClicked, this, [this] { lstRptsDblClick(); });
    connect(
        lstCompliance_, &QListWidget::itemDoubleClicked, this, [this] { lstComplianceDblClick(); });
    // The filter turns Return and Enter on either list into the same run as a double click.
    lstRpts_->installEventFilter(this);
    lstCompliance_->installEventFilter(this);
}

void MainWindow::fillStandardList()
{
    for (int i = 0; i < int(std::size(kStandardItems)); ++i) {
        auto* item = new QListWidgetItem(AppIcons::icon(kStandardItems[i].glyph),
            QString::fromUtf8(kStandardItems[i].caption), lstRpts_);
        // Tips are set once, at fill time, from the catalogue tables.
        item->setToolTip(displayTip(lstRptsInfoTip(i)));
    }
}

void MainWindow::fillComplianceList()
{
    for (const CatalogueItem& entry : kComplianceItems) {
        const QString caption = QString::fromUtf8(entry.caption);
        auto* item = new QListWidgetItem(AppIcons::icon(entry.glyph), caption, lstCompliance_);
        item->setToolTip(displayTip(lstComplianceInfoTip(caption)));
    }
}

void MainWindow::runStandardItem(int index)
{
    // The index is a list row; rows outside the table do nothing.
    if (index < 0 || index >= int(std::size(kStandardItems)))
        return;
    // The action string is compared against the shell keys first; anything else is taken as a
    // report id.
    const QLatin1String action(kStandardItems[index].action);
    if (action == QLatin1String(kAbout))
        openAbout();
    else if (action == QLatin1String(kSetup))
        openReportSetup();
    else
        launcher_.openReport(action);
}

void MainWindow::runComplianceItem(int index)
{
    if (index < 0 || index >= int(std::size(kComplianceItems)))
        return;
    const QLatin1String action(kComplianceItems[index].action);
    if (action == QLatin1String(kEmail))
        openEmailSetup();
    else
        launcher_.openReport(action);
}

void MainWindow::lstRptsDblClick()
{
    // With nothing selected, as when Enter is pressed before any click, nothing runs.
    const QList<QListWidgetItem*> selected = lstRpts_->selectedItems();
    if (!selected.isEmpty())
        runStandardItem(lstRpts_->row(selected.first()));
}

void MainWindow::lstComplianceDblClick()
{
    const QList<QListWidgetItem*> selected = lstCompliance_->selectedItems();
    if (!selected.isEmpty())
        runComplianceItem(lstCompliance_->row(selected.first()));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == lstRpts_)
                lstRptsDblClick();
            else if (watched == lstCompliance_)
                lstComplianceDblClick();
            // Return and Enter are consumed here, so the list does not also act on them.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// An empty slot leaves the action unconnected; this is how the hidden placeholder entries are
// made.
QAction* MainWindow::addEntry(
    QMenu* menu, const QString& name, const QString& text, std::function<void()> slot)
{
    QAction* act = menu->addAction(text);
    act->setObjectName(name);
    if (slot)
        connect(act, &QAction::triggered, this, std::move(slot));
    return act;
}

// Looks an action up by object name among this window's descendants; returns nullptr when none
// matches.
QAction* MainWindow::action(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

void MainWindow::buildMenus()
{
    buildFileMenu();
    buildReportsMenu();
    buildViewMenu();
    buildHelpMenu();
}

void MainWindow::buildFileMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    addEntry(file, QStringLiteral("ReportSetup1"), QStringLiteral("&Report Setup"),
        [this] { openReportSetup(); });
    addEntry(file, QStringLiteral("EmailSetup1"), QStringLiteral("&Email Setup"),
        [this] { openEmailSetup(); });
    addEntry(file, QStringLiteral("ReportHistory1"), QStringLiteral("Report &History"),
        [this] { openReportHistory(); });
    file->addSeparator();
    QAction* exit = addEntry(file, QStringLiteral("Exit1"), QStringLiteral("E&xit            "),
        [this] { exit1Click(); });
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
}

void MainWindow::buildReportsMenu()
{
    QMenu* reports = menuBar()->addMenu(QStringLiteral("&Reports"));
    // Each report entry captures its id as a QString and opens it through launcher_ directly,
    // without going through the catalogue arrays.
    const auto report = [this, reports](const char* name, const char* text, const char* id) {
        const QString reportId = QString::fromLatin1(id);
        return addEntry(reports, QString::fromLatin1(name), QString::fromUtf8(text),
            [this, reportId] { launcher_.openReport(reportId); });
    };
    report("YearToDate1", "&Year To Date Report", ReportIds::Ytd);
    report("AssetAllocation1", "&Asset Allocation", ReportIds::AssetAllocation);
    report("PortfolioPerformance1", "&Portfolio Performance", ReportIds::PortfolioPerformance);
    report("VariableAnnuityUpdate1", "&Variable Annuity Update", ReportIds::VannUpdate);
    report("TransactionBlotter1", "T&ransaction Blotter", ReportIds::TransactionBlotter);
    report("TaxQualification1", "&Tax Qualification Report", ReportIds::TaxQualification);
    report("VariableLifeUpdate1", "Variable &Life Update", ReportIds::VLifeUpdate);
    report("ClientLists1", "&Client Lists", ReportIds::ClientList);
    // Present but not offered: they have no report behind them.
    addEntry(reports, QStringLiteral("MailingLabels1"), QStringLiteral("&Mailing Labels"), {})
        ->setVisible(false);
    addEntry(reports, QStringLiteral("Envelopes1"), QStringLiteral("&Envelopes"), {})
        ->setVisible(false);
    report("AssetReports1", "A&sset Reports", ReportIds::AssetReports);
    report("InsuranceReports1", "&Insurance Reports", ReportIds::Insurance);
    report("CombinedAssetAllocation1", "&Combined Asset Allocation",
        ReportIds::CombinedAssetAllocation);
    report("FundComparison1", "&Fund Comparison", ReportIds::FundCompare)
        ->setIcon(AppIcons::icon(Glyph::LineChart));
    addEntry(reports, QStringLiteral("PortfolioSummary1"), QStringLiteral("Portfolio &Summary"), {})
        ->setVisible(false);

    QMenu* compliance
        = reports->addMenu(AppIcons::icon(Glyph::Compliance), QStringLiteral("Compliance Reports"));
    compliance->menuAction()->setObjectName(QStringLiteral("ComplianceReports1"));
    // Compliance entries go through runComplianceItem so the email key check applies. The index is
    // the kComplianceItems position, not the menu order.
    const auto complianceEntry = [this, compliance](const char* name, const char* text, int index) {
        addEntry(compliance, QString::fromLatin1(name), QString::fromUtf8(text),
            [this, index] { runComplianceItem(index); });
    };
    complianceEntry("TradeBlotter1", "Trade B&lotter", 1);
    complianceEntry("BrokersBook1", "&Brokers Book", 0);
    complianceEntry("CrossPosting1", "Cros&s Posting Report", 2);
    complianceEntry("CheckReceipts1", "&Check Receipts and Disbursements Blotter", 3);

    // Shown, since this menu is the only way to the custom summary.
    QMenu* custom = reports->addMenu(QStringLiteral("C&ustom Reports"));
    custom->menuAction()->setObjectName(QStringLiteral("CustomReports1"));
    const QString customId = QString::fromLatin1(ReportIds::CustomSummaryA);
    addEntry(custom, QStringLiteral("CustomClientSummaryA1"),
        QStringLiteral("Custom Client &Summary A"),
        [this, customId] { launcher_.openReport(customId); });
}

void MainWindow::buildViewMenu()
{
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    auto* group = new QActionGroup(this);
    // All three view actions share one exclusive QActionGroup, so checking one in setViewStyle
    // unchecks the others.
    const auto entry = [&](const char* name, const char* text, ViewStyle style) {
        QAction* act = addEntry(view, QString::fromLatin1(name), QString::fromUtf8(text),
            [this, style] { setViewStyle(style); });
        act->setCheckable(true);
        group->addAction(act);
    };
    entry("LargeIcons1", "&Large Icons", ViewStyle::LargeIcons);
    entry("SmallIcons1", "Small Icons    ", ViewStyle::SmallIcons);
    entry("List1", "L&ist", ViewStyle::List);
}

void MainWindow::buildHelpMenu()
{
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    addEntry(help, QStringLiteral("About1"), QStringLiteral("&About"), [this] {
        openAbout();
    })->setIcon(AppIcons::icon(Glyph::Info));
    addEntry(help, QStringLiteral("Help1"), QStringLiteral("&Help             "), {})
        ->setVisible(false);
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    // Panel 0 is the centred banner, filled in on first show; the other two are narrow
    // left-aligned panels.
    const int widths[] = {180, 50, 50};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setAlignment(i == 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        panel->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(panel);
        if (i == 0)
            banner_ = panel;
    }
    // A progress bar on the right, hidden until setCacheStatus gets non-empty text.
    cacheStatus_ = new QProgressBar;
    cacheStatus_->setObjectName(QStringLiteral("cacheStatus"));
    cacheStatus_->setRange(0, 100);
    cacheStatus_->setTextVisible(true);
    cacheStatus_->hide();
    bar->addPermanentWidget(cacheStatus_);
}

void MainWindow::setCacheStatus(const QString& text, int percent)
{
    cacheStatus_->setFormat(text);
    // The percent is clamped, so 150 shows as 100 and -5 shows as 0.
    cacheStatus_->setValue(qBound(0, percent, 100));
    // Empty text hides the bar, and cacheStatus then returns an empty string.
    cacheStatus_->setVisible(!text.isEmpty());
}

QString MainWindow::cacheStatus() const
{
    return cacheStatus_->isVisible() ? cacheStatus_->format() : QString();
}

void MainWindow::setViewStyle(ViewStyle style)
{
    viewStyle_ = style;
    for (QListWidget* list : {lstRpts_, lstCompliance_}) {
        const bool large = style == ViewStyle::LargeIcons;
        list->setViewMode(large ? QListView::IconMode : QListView::ListMode);
        list->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
        // Small icons flow left to right in rows and list mode flows top to bottom in columns;
        // both wrap.
        list->setFlow(style == ViewStyle::List ? QListView::TopToBottom : QListView::LeftToRight);
        list->setWrapping(true);
        list->setWordWrap(large);
        // Large icons get a 110-pixel-wide cell sized by largeIconCell. Other views get cells 22
        // pixels high and at least 220 (small icons) or 240 (list) wide, widened to the widest
        // caption plus 40: a 230-pixel caption gives 270.
        list->setGridSize(large
                ? largeIconCell(*list)
                : QSize(
                    std::max(style == ViewStyle::List ? 240 : 220, widestCaption(*list) + 40), 22));
        list->setMovement(QListView::Static);
        // Forces a relayout so the new grid applies at once.
        list->doItemsLayout();
    }
    const char* names[] = {"LargeIcons1", "SmallIcons1", "List1"};
    // names is indexed by the enum's integer value, so it must stay in ViewStyle's order.
    if (QAction* act = action(QString::fromLatin1(names[int(style)])))
        act->setChecked(true);
}

void MainWindow::openReportSetup()
{
    // The dialog lives on the stack only for the modal run; it is given the shared disclaimer
    // lines so Save can refresh them.
    DisclaimerSetupDialog dialog(env_.programDir, env_.disclaimerLines, env_.messages, this);
    env_.runModal(dialog);
}

void MainWindow::openAbout()
{
    AboutDialog dialog(this);
    env_.runModal(dialog);
}

void MainWindow::openEmailSetup()
{
    // Built afresh each time and discarded when closed.
    std::unique_ptr<QDialog> dialog(
        env_.emailSetup ? env_.emailSetup() : new EmailSettingsDialog(env_.programDir, this));
    // A hook may return nullptr, and then nothing is shown; the unique_ptr deletes the dialog
    // after its modal run.
    if (dialog)
        env_.runModal(*dialog);
}

QWidget* MainWindow::openReportHistory()
{
    // One history window is kept and reused. It has no parent and is centred on this frame only
    // when first built; later opens refresh it instead.
    if (!reportHistory_) {
        reportHistory_ = new ReportHistoryWindow;
        centreWindow(*reportHistory_, this);
    } else
        static_cast<ReportHistoryWindow*>(reportHistory_.data())->refresh();
    reportHistory_->show();
    reportHistory_->raise();
    reportHistory_->activateWindow();
    return reportHistory_;
}

void MainWindow::exit1Click()
{
    // Ends at once: the window is not closed, so the exit steps do not run.
    savePlacement();
    // When env_.exitProgram is set, it replaces the application exit.
    if (env_.exitProgram)
        env_.exitProgram();
    else
        QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The placement is saved before the exit steps run and before the program ends.
    savePlacement();
    if (env_.exitSteps)
        env_.exitSteps();
    QMainWindow::closeEvent(event);
    // Report windows are windows of their own; closing the frame ends them too.
    if (env_.exitProgram)
        env_.exitProgram();
    else
        QCoreApplication::quit();
}

void MainWindow::showEvent(QShowEvent* event)
{
    // The flag is set first, so only the first show restores the placement and styles the banner;
    // later shows skip this.
    if (!placementRestored_) {
        placementRestored_ = true;
        restorePlacement();
        banner_->setText(QStringLiteral("BRENVOX Merivane"));
        banner_->setStyleSheet(QStringLiteral("color: white;"));
        // The shadow is parented to the banner: a grey one-pixel offset with no blur behind the
        // white text.
        auto* shadow = new QGraphicsDropShadowEffect(banner_);
        shadow->setColor(QColor(90, 90, 90));
        shadow->setOffset(1, 1);
        shadow->setBlurRadius(0);
        banner_->setGraphicsEffect(shadow);
    }
    QMainWindow::showEvent(event);
}

void MainWindow::restorePlacement()
{
    const SettingsStore store;
    // A stored placement for this section wins; otherwise the window is centred on its screen's
    // available area.
    if (store.readPlacement(settingsSection())) {
        ::restorePlacement(store, settingsSection(), *this);
        return;
    }
    // First start: centred on the screen.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::savePlacement() const
{
    SettingsStore store;
    ::savePlacement(store, settingsSection(), *this);
    // Sync is requested here because exit1Click may end the program right after this returns.
    store.sync();
}
