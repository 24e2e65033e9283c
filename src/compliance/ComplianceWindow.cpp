/*
 * Builds the shared compliance report window: an options panel, a splitter with the client and
 * product-type grids (and an optional company grid), a font-role panel and the action buttons.
 * Subclasses adjust the panels in their constructors, and formCreate then fills the grids and the
 * agent list from the client database. Before a run, collectOptions checks that an agent is chosen
 * and snapshots the grid selections into SelectedClients, SelectedProductTypes and
 * SelectedCompanies, which fillBlotterOptions and describeRun then read. Printing, export and the
 * e-mail edition each copy the window's font roles into a ReportContext and return the status bar
 * to rest through a scope guard, even on an exception. ComplianceHooks holds the message,
 * font-dialog and e-mail steps so they can be swapped out.
 */
#include "compliance/ComplianceWindow.h"

#include "compliance/BlotterHtmlEdition.h"
#include "compliance/ComplianceFrame.h"
#include "compliance/MailEdition.h"
#include "core/AppLists.h"
#include "core/ProgramDir.h"
#include "data/ClientDatabase.h"
#include "data/DatabaseError.h"
#include "data/Query.h"
#include "output/FontResolver.h"
#include "output/RunLog.h"
#include "output/SettingsStore.h"
#include "ui/EmailDialog.h"
#include "ui/MultiSelectGrid.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The Qt form of mm/dd/yyyy; the text it produces is what parseBlotterDate accepts, so
// writeSettings and readSettings round-trip.
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");

QDateEdit* makeDate(const QString& name, const QDate& initial)
{
    auto* edit = new QDateEdit(initial);
    edit->setObjectName(name);
    edit->setDisplayFormat(kDateFormat);
    edit->setCalendarPopup(true);
    return edit;
}

QPushButton* makeButton(const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

// The window's own gauge and second status panel as the HTML pass's status.
class GaugeStatus : public ReportStatus {
public:
    GaugeStatus(QProgressBar* gauge, QLabel* panel)
        : gauge_(gauge)
        , panel_(panel)
    {
    }
    void setProgressMin(qint64 v) override { gauge_->setMinimum(int(v)); }
    void setProgressMax(qint64 v) override
    {
        // A count of zero or less keeps the previous maximum, and large counts are clamped to
        // INT_MAX for the int-based QProgressBar.
        if (v > 0)
            gauge_->setMaximum(int(qMin<qint64>(v, INT_MAX)));
    }
    void setProgress(qint64 v) override { gauge_->setValue(int(v)); }
    void addProgress(qint64 n) override { gauge_->setValue(gauge_->value() + int(n)); }
    // (QProgressBar paints only when the bar shows differently.)
    void showPageNumber(int) override { }
    void nextPageNumber() override { }
    void setStatusInfo(const QString& text) override { panel_->setText(text); }
    void startAnimation() override { }
    void stopAnimation() override { }
    void hideProgress() override { }
    // This status never reports a cancel, so the rows of a pass through it run to the end.
    bool cancelRequested() const override { return false; }
    void processEvents() override
    {
        // Between rows: often enough to stay responsive, not on every row.
        if (pumped_.isValid() && pumped_.elapsed() < 40)
            return;
        QApplication::processEvents();
        pumped_.start();
    }

private:
    QProgressBar* gauge_;
    QLabel* panel_;
    QElapsedTimer pumped_;
};

} // namespace

std::pair<QDate, QDate> previousCalendarMonth(const QDate& today)
{
    // Works from the first of the month, so any day gives the whole previous month, e.g. a day in
    // January gives December of the year before.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    // The last day is the first plus daysInMonth - 1, so February ends on the 28th or the 29th.
    return {first, first.addDays(first.daysInMonth() - 1)};
}

ComplianceHooks& ComplianceHooks::current()
{
    // One static instance for the process; since a non-const reference is returned, assigning a
    // member changes every later call.
    static ComplianceHooks hooks {
        [](QWidget* parent, const QString& text) {
            // Uses the parent's title as the caption, so parent must not be null.
            QMessageBox::information(parent, parent->windowTitle(), text);
        },
        [](QWidget* parent, const QFont& font) -> std::optional<QFont> {
            bool ok = false;
            const QFont chosen = QFontDialog::getFont(&ok, font, parent);
            // A cancelled dialog answers nullopt, and cmdChangeFontClick then changes nothing.
            return ok ? std::optional<QFont>(chosen) : std::nullopt;
        },
        [](QWidget* parent, const QStringList& attachments) {
            EmailDialog dialog(programDir(), attachments, parent);
            // Modal: the call returns only once the dialog has closed.
            dialog.exec();
        },
    };
    return hooks;
}

ComplianceWindow::ComplianceWindow(const QString& caption, const QString& section, QWidget* parent)
    : ReportWindow(caption, parent)
    , section_(section)
{
    auto* layout = new QHBoxLayout(body());
    auto* panels = new QSplitter(Qt::Horizontal);
    panels->addWidget(buildOptionsPanel());
    panels->addWidget(buildListsPanel());
    panels->addWidget(buildFontPanel());
    // Spare width goes to the grids, where names and client IDs need it.
    panels->setStretchFactor(1, 1);
    layout->addWidget(panels, 1);
    layout->addWidget(buildButtons());
    gauge()->setTextVisible(false);
    statusPanel(0)->setMinimumWidth(120);
    statusPanel(1)->setMinimumWidth(220);
    statusPanel(2)->setMinimumWidth(120);
    // Puts the status text into panel 1 and stops the gauge, the state every run returns to.
    restoreAtRest();
    resize(1100, 520);
}

QWidget* ComplianceWindow::buildOptionsPanel()
{
    auto* panel = new QWidget;
    // The layout is kept in options_ so that addOptionGroup can insert into it later.
    auto* v = options_ = new QVBoxLayout(panel);
    auto* agent = new QGroupBox(QStringLiteral("Agent / Rep"));
    cboRep = new QComboBox;
    cboRep->setObjectName(QStringLiteral("cboRep"));
    cboRep->setMaxVisibleItems(8);
    (new QVBoxLayout(agent))->addWidget(cboRep);
    v->addWidget(agent);

    auto* dates = datesGroup_ = new QGroupBox(QStringLiteral("Transaction Dates"));
    auto* d = new QVBoxLayout(dates);
    // A new user starts on last month, what a monthly blotter needs; stored
    // dates replace it when the window is shown.
    const auto [first, last] = previousCalendarMonth(QDate::currentDate());
    dateStart = makeDate(QStringLiteral("dateStart"), first);
    dateEnd = makeDate(QStringLiteral("dateEnd"), last);
    d->addWidget(new QLabel(QStringLiteral("From")));
    d->addWidget(dateStart);
    d->addWidget(new QLabel(QStringLiteral("To")));
    d->addWidget(dateEnd);
    v->addWidget(dates);

    auto* kinds = kindsGroup_ = new QGroupBox(QStringLiteral("Products to include"));
    auto* k = new QVBoxLayout(kinds);
    chkStocks = new QCheckBox(QStringLiteral("Stocks / Mutual Funds"));
    chkvann = new QCheckBox(QStringLiteral("Variable Annuities"));
    chkVLife = new QCheckBox(QStringLiteral("Variable Life"));
    for (QCheckBox* c : {chkStocks, chkvann, chkVLife}) {
        c->setChecked(true);
        k->addWidget(c);
    }
    chkStocks->setObjectName(QStringLiteral("chkStocks"));
    chkvann->setObjectName(QStringLiteral("chkvann"));
    chkVLife->setObjectName(QStringLiteral("chkVLife"));
    v->addWidget(kinds);

    // Blotters are kept for years: a PDF file can be written for archiving.
    chkArchival = new QCheckBox(QStringLiteral("Archival PDF (PDF/A)"));
    chkArchival->setObjectName(QStringLiteral("chkArchival"));
    chkArchival->setToolTip(QStringLiteral("PDF files are written as PDF/A-1b"));
    v->addWidget(chkArchival);

    auto* search = new QGroupBox(QStringLiteral("Quick Search"));
    auto* s = new QVBoxLayout(search);
    s->addWidget(new QLabel(QStringLiteral("Name")));
    txtSearchName = new QLineEdit;
    txtSearchName->setObjectName(QStringLiteral("txtSearchName"));
    s->addWidget(txtSearchName);
    connect(txtSearchName, &QLineEdit::textChanged, this, &ComplianceWindow::txtSearchNameChange);
    v->addWidget(search);
    v->addStretch(1);
    return panel;
}

QWidget* ComplianceWindow::buildListsPanel()
{
    // Kept in lists_ so that addCompanyGrid can append a third pane.
    auto* split = lists_ = new QSplitter(Qt::Horizontal);
    auto* clients = new QGroupBox(QStringLiteral("Clients"));
    auto* c = new QVBoxLayout(clients);
    // The client ID tells clients with one search name apart.
    gridClients = new MultiSelectGrid({{QStringLiteral("SearchName"), QStringLiteral("SearchName")},
        {QStringLiteral("Client ID"), QStringLiteral("ClientID"), QueryRowsModel::Kind::Integer,
            Qt::AlignCenter}});
    gridClients->setObjectName(QStringLiteral("gridClients"));
    cmdClientSelectAll = makeButton(QStringLiteral("&Select All"), "cmdClientSelectAll");
    cmdClientUnSelectAll = makeButton(QStringLiteral("&Unselect All"), "cmdClientUnSelectAll");
    c->addWidget(gridClients, 1);
    c->addWidget(cmdClientSelectAll);
    c->addWidget(cmdClientUnSelectAll);
    connect(
        cmdClientSelectAll, &QPushButton::clicked, gridClients, &MultiSelectGrid::selectAllRows);
    connect(cmdClientUnSelectAll, &QPushButton::clicked, gridClients,
        &MultiSelectGrid::unselectAllRows);

    // Named apart from the product kinds' "Products to include".
    auto* products = productsGroup_ = new QGroupBox(QStringLiteral("Product Types to Include"));
    auto* p = new QVBoxLayout(products);
    prodGrid = new MultiSelectGrid(QStringLiteral("Name"), QStringLiteral("Name"));
    prodGrid->setObjectName(QStringLiteral("prodGrid"));
    cmdProductSelectAll = makeButton(QStringLiteral("Select &All"), "cmdProductSelectAll");
    cmdProductUnSelectAll = makeButton(QStringLiteral("Unselec&t All"), "cmdProductUnSelectAll");
    p->addWidget(prodGrid, 1);
    p->addWidget(cmdProductSelectAll);
    p->addWidget(cmdProductUnSelectAll);
    connect(cmdProductSelectAll, &QPushButton::clicked, prodGrid, &MultiSelectGrid::selectAllRows);
    connect(
        cmdProductUnSelectAll, &QPushButton::clicked, prodGrid, &MultiSelectGrid::unselectAllRows);

    split->addWidget(clients);
    split->addWidget(products);
    return split;
}

QWidget* ComplianceWindow::buildFontPanel()
{
    auto* group = new QGroupBox(QStringLiteral("Font Settings"));
    auto* v = new QVBoxLayout(group);
    cboFSettings = new QComboBox;
    cboFSettings->setObjectName(QStringLiteral("cboFSettings"));
    // Six entries, one per compliance font role; showFontSample and cmdChangeFontClick map the
    // combo index to the role.
    for (int i = 0; i < 6; ++i)
        cboFSettings->addItem(FontRoles::complianceListCaption(i));
    lblFont = new QLabel;
    lblFont->setObjectName(QStringLiteral("lblFont"));
    lblFont->setMinimumHeight(40);
    cmdChangeFont = makeButton(QStringLiteral("Change Font"), "cmdChangeFont");
    cmdChangeFont->setToolTip(QStringLiteral("Change Font"));
    v->addWidget(cboFSettings);
    v->addWidget(lblFont);
    v->addWidget(cmdChangeFont);
    v->addStretch(1);
    connect(cboFSettings, &QComboBox::currentIndexChanged, this, &ComplianceWindow::showFontSample);
    connect(cmdChangeFont, &QPushButton::clicked, this, &ComplianceWindow::cmdChangeFontClick);
    return group;
}

QWidget* ComplianceWindow::buildButtons()
{
    auto* panel = new QWidget;
    auto* v = new QVBoxLayout(panel);
    cmdPrint = makeButton(QStringLiteral("&Print / Preview"), "cmdPrint");
    cmdEmail = makeButton(QStringLiteral("&Email.."), "cmdEmail");
    cmdEmail->setToolTip(QStringLiteral("Email this report..."));
    cmdExport = makeButton(QStringLiteral("E&xport.."), "cmdExport");
    cmdExport->setToolTip(QStringLiteral("Export the rows to Excel or CSV..."));
    cmdClose = makeButton(QStringLiteral("&Close"), "cmdClose");
    for (QPushButton* b : {cmdPrint, cmdEmail, cmdExport, cmdClose})
        v->addWidget(b);
    v->addStretch(1);
    connect(cmdPrint, &QPushButton::clicked, this, &ComplianceWindow::cmdPrintClick);
    connect(cmdEmail, &QPushButton::clicked, this, &ComplianceWindow::cmdEmailClick);
    // Export goes through the base class's handler, not one of this class's own.
    connect(cmdExport, &QPushButton::clicked, this, &ReportWindow::cmdExportClick);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    return panel;
}

void ComplianceWindow::formCreate()
{
    ClientDatabase* db = services().database;
    // Throws before any grid is touched, so a window without a database shows no partial lists.
    if (!db)
        throw DatabaseError(QStringLiteral("The client database is not open"));
    gridClients->load(*db, QStringLiteral("SELECT * FROM LClient ORDER BY SearchName"));
    prodGrid->load(*db, QStringLiteral("SELECT * FROM PTYPE ORDER BY Name"));
    Query agents(*db, QStringLiteral("SELECT * FROM COMAGENT"));
    agents.exec();
    cboRep->clear();
    while (agents.next())
        cboRep->addItem(
            agents.text(QStringLiteral("Name")), agents.text(QStringLiteral("AgentNo")));
    // No agent is preselected, so agentChosen stops every run until the user picks one.
    cboRep->setCurrentIndex(-1);
    cboFSettings->setCurrentIndex(0);
    if (selectClientsAtOpen_)
        gridClients->selectAllRows();
    if (selectProductTypesAtOpen_)
        prodGrid->selectAllRows();
    // The company grid is filled only when a subclass has called addCompanyGrid before this point.
    if (companyGrid) {
        companyGrid->load(*db, QStringLiteral("SELECT * FROM COMPANY ORDER BY Name"));
        if (selectCompaniesAtOpen_)
            companyGrid->selectAllRows();
    }
    showFontSample();
}

QString ComplianceWindow::statusText() const
{
    if (!statusText_.isEmpty())
        return statusText_;
    // Used when no text was set, with a fixed bracketed suffix after the window title.
    return windowTitle() + QStringLiteral(" [Brenvox Software]");
}

void ComplianceWindow::setStatusText(const QString& text)
{
    statusText_ = text;
    // Refreshes the status panel at once instead of waiting for the next run.
    restoreAtRest();
}

void ComplianceWindow::addOptionGroup(QGroupBox* group)
{
    // Above the stretch that closes the panel.
    options_->insertWidget(options_->count() - 1, group);
}

void ComplianceWindow::restoreAtRest()
{
    statusPanel(1)->setText(statusText());
    setGaugeRunning(false);
}

void ComplianceWindow::showEvent(QShowEvent* event)
{
    cmdExport->setVisible(canExport());
    ReportWindow::showEvent(event);
    setGaugeRunning(false);
    showFontSample();
}

AgentInfo ComplianceWindow::chosenAgent() const
{
    // An index of -1 means no agent, and an empty AgentInfo is returned.
    if (cboRep->currentIndex() < 0)
        return {};
    return {cboRep->currentText(), cboRep->currentData().toString(), {}};
}

void ComplianceWindow::fillBlotterOptions(BlotterOptions& options) const
{
    options.agent = chosenAgent();
    options.dateStart = dateStart->date();
    options.dateEnd = dateEnd->date();
    // Copies the snapshot taken by buildClientList, so it is current only after collectOptions or
    // writeEmailEdition has run.
    options.SelectedClients = SelectedClients;
}

void ComplianceWindow::buildClientList()
{
    SelectedClients = gridClients->selectedTexts();
}

void ComplianceWindow::buildProductList()
{
    SelectedProductTypes = prodGrid->selectedTexts();
}

void ComplianceWindow::buildCompanyList()
{
    // Without a company grid the list is empty.
    SelectedCompanies = companyGrid ? companyGrid->selectedTexts() : QStringList();
}

void ComplianceWindow::hideProductTypes()
{
    productsGroup_->hide();
}

void ComplianceWindow::addCompanyGrid(bool selectedAtOpen)
{
    selectCompaniesAtOpen_ = selectedAtOpen;
    // A second call only updates the select-at-open flag; the grid is built once.
    if (companyGrid)
        return;
    auto* companies = new QGroupBox(QStringLiteral("Companies to Include"));
    auto* c = new QVBoxLayout(companies);
    companyGrid = new MultiSelectGrid(QStringLiteral("Name"), QStringLiteral("Name"));
    companyGrid->setObjectName(QStringLiteral("companyGrid"));
    cmdCompanySelectAll = makeButton(QStringLiteral("Sele&ct All"), "cmdCompanySelectAll");
    cmdCompanyUnSelectAll = makeButton(QStringLiteral("Unsel&ect All"), "cmdCompanyUnSelectAll");
    c->addWidget(companyGrid, 1);
    c->addWidget(cmdCompanySelectAll);
    c->addWidget(cmdCompanyUnSelectAll);
    connect(
        cmdCompanySelectAll, &QPushButton::clicked, companyGrid, &MultiSelectGrid::selectAllRows);
    connect(cmdCompanyUnSelectAll, &QPushButton::clicked, companyGrid,
        &MultiSelectGrid::unselectAllRows);
    lists_->addWidget(companies);
}

bool ComplianceWindow::agentChosen()
{
    if (cboRep->currentIndex() >= 0)
        return true;
    ComplianceHooks::current().inform(this, QStringLiteral("Please select an agent to report on"));
    cboRep->setFocus();
    return false;
}

bool ComplianceWindow::collectOptions()
{
    // The selection lists are not refreshed when no agent is chosen.
    if (!agentChosen())
        return false;
    buildClientList();
    buildProductList();
    buildCompanyList();
    return true;
}

void ComplianceWindow::configureJob(ReportSystem& job)
{
    job.setOrientation(Orientation::Landscape);
    job.setArchival(chkArchival->isChecked());
}

namespace {

// "all" when every row is marked: the full list of a large agency says no more.
QString marked(const MultiSelectGrid& grid, const QStringList& selected)
{
    // An empty grid never reports "all"; for example, 5 of 5 rows marked gives "all", and 2 give
    // "A; B".
    if (grid.rows() > 0 && selected.size() == grid.rows())
        return QStringLiteral("all");
    return selected.join(QStringLiteral("; "));
}

} // namespace

void ComplianceWindow::describeRun(RunRecord& record) const
{
    const AgentInfo agent = chosenAgent();
    record.addOption(QStringLiteral("agent"),
        agent.AgentNo.isEmpty() ? agent.Name : agent.Name + QStringLiteral(" / ") + agent.AgentNo);
    record.addOption(QStringLiteral("from"), dateStart->date().toString(kDateFormat));
    record.addOption(QStringLiteral("to"), dateEnd->date().toString(kDateFormat));
    record.addOption(QStringLiteral("clients"), marked(*gridClients, SelectedClients));
    // The product-type grid is recorded only while its group is visible.
    if (!productsGroup_->isHidden())
        record.addOption(QStringLiteral("product types"), marked(*prodGrid, SelectedProductTypes));
    if (companyGrid)
        record.addOption(QStringLiteral("companies"), marked(*companyGrid, SelectedCompanies));
    // The kinds as this blotter offers them: check boxes or radio buttons.
    QStringList kinds;
    // Check boxes and radio buttons are both QAbstractButton, so either kind is found; hidden ones
    // are skipped.
    for (const QAbstractButton* b : kindsGroup_->findChildren<QAbstractButton*>())
        if (!b->isHidden() && b->isChecked())
            kinds << b->text();
    record.addOption(QStringLiteral("sections"), kinds.join(QStringLiteral("; ")));
}

void ComplianceWindow::printReport(ReportCanvas& canvas)
{
    ReportContext ctx = reportContext();
    // The run uses the fonts as edited in this window, not those of the report context.
    ctx.fonts = fonts_;
    // The guard returns the status bar to rest even if printBlotter throws.
    const auto rest = qScopeGuard([this] { restoreAtRest(); });
    printBlotter(canvas, ctx);
}

void ComplianceWindow::showFontSample()
{
    // An index of -1 falls back to the first role.
    const int index = qMax(0, cboFSettings->currentIndex());
    const FontSpec& spec = fonts_.font(FontRoles::complianceListRole(index));
    lblFont->setFont(FontResolver::toQFont(spec));
    QPalette palette = lblFont->palette();
    palette.setColor(QPalette::WindowText, spec.color);
    lblFont->setPalette(palette);
    lblFont->setText(cboFSettings->itemText(index));
}

void ComplianceWindow::cmdChangeFontClick()
{
    const int index = qMax(0, cboFSettings->currentIndex());
    const QString role = FontRoles::complianceListRole(index);
    const std::optional<QFont> chosen
        = ComplianceHooks::current().chooseFont(this, lblFont->font());
    if (!chosen)
        return;
    FontSpec spec = fonts_.font(role);
    spec.name = chosen->family();
    // A font set in pixels reports a point size of -1, so the role keeps its old size; the colour
    // is never touched.
    spec.size = chosen->pointSizeF() > 0 ? chosen->pointSizeF() : spec.size;
    spec.bold = chosen->bold();
    spec.italic = chosen->italic();
    spec.underline = chosen->underline();
    spec.strikeOut = chosen->strikeOut();
    fonts_.setFont(role, spec);
    showFontSample();
}

void ComplianceWindow::txtSearchNameChange(const QString& text)
{
    gridClients->moveToPrefix(text);
}

// Writes the HTML edition into file and lists it as the one attachment;
// answers the file.
QString ComplianceWindow::writeEmailEdition(const QString& file)
{
    // Refreshes the selections without the agent check, which the caller makes.
    buildClientList();
    buildProductList();
    buildCompanyList();
    GaugeStatus status(gauge(), statusPanel(1));
    ReportContext ctx = reportContext();
    if (!ctx.database)
        throw DatabaseError(QStringLiteral("The client database is not open"));
    ctx.fonts = fonts_;
    // The window's own gauge replaces the context's status for this pass.
    ctx.status = &status;
    setGaugeRunning(true);
    // The pass ends at rest, before the "Email To" dialog opens.
    const auto rest = qScopeGuard([this] { restoreAtRest(); });
    RunRecord record = RunRecord::start(QStringLiteral("window"), windowTitle());
    describeRun(record);
    record.destination = QStringLiteral("HTML edition for e-mail");
    ctx.runRecord = &record;
    writeHtmlEdition(
        [&](ReportCanvas& canvas) { printHtmlEdition(canvas, ctx); }, windowTitle(), file);
    record.addFile(file);
    record.outcome = QStringLiteral("done");
    // Runs only after writeHtmlEdition returns, so a pass that throws is not logged.
    logRun(record);
    // Replaces the attachment list with exactly this one file.
    appLists().EmailAttachments = {file};
    return file;
}

void ComplianceWindow::cmdEmailClick()
{
    if (!agentChosen())
        return;
    QString error;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Tracks whether the wait cursor is still pushed, so the guard restores it only once.
        bool waiting = true;
        cmdEmail->setEnabled(false);
        // Cursor, button and gauge come back before any error is shown.
        const auto restore = qScopeGuard([this, &waiting] {
            if (waiting)
                QApplication::restoreOverrideCursor();
            cmdEmail->setEnabled(true);
            restoreAtRest();
        });
        try {
            const ReportContext ctx = reportContext();
            if (!ctx.database)
                throw DatabaseError(QStringLiteral("The client database is not open"));
            // This window's own attachment, gone once the dialog has closed.
            const MailEdition edition(ctx.database->directories().PrivateDir);
            writeEmailEdition(edition.path());
            // Restored before the modal dialog opens, so the user does not get the wait cursor in
            // it.
            QApplication::restoreOverrideCursor();
            waiting = false;
            ComplianceHooks::current().showEmail(this, appLists().EmailAttachments);
        } catch (const std::exception& e) {
            // Only std::exception is caught; the message is kept and shown once the guard has run.
            error = QString::fromUtf8(e.what());
        }
    }
    if (!error.isEmpty())
        showErrorMessage(error);
}

void ComplianceWindow::readSettings(const SettingsStore& store, const QString& section)
{
    // A missing or unparsable text leaves that field as it was, e.g. on the previous month for a
    // new user.
    for (QDateEdit* edit : {dateEnd, dateStart}) {
        const QString key = edit->objectName() + QStringLiteral(".Text");
        const QDate stored = parseBlotterDate(store.readText(section, key, QString()));
        if (stored.isValid())
            edit->setDate(stored);
    }
}

void ComplianceWindow::writeSettings(SettingsStore& store, const QString& section)
{
    // Stored as the fields' MM/dd/yyyy display text.
    store.writeText(section, QStringLiteral("dateEnd.Text"), dateEnd->text());
    store.writeText(section, QStringLiteral("dateStart.Text"), dateStart->text());
}

void ComplianceWindow::exportRows(TableExport& out, ReportContext& ctx)
{
    GaugeStatus status(gauge(), statusPanel(1));
    ctx.fonts = fonts_;
    // The export's progress goes to this window's gauge, and the guard returns it to rest
    // afterwards.
    ctx.status = &status;
    const auto rest = qScopeGuard([this] { restoreAtRest(); });
    exportBlotter(out, ctx);
}
