/*
 * Runs the fund comparison window around one Chart member, chart_, shared by every handler. The
 * constructor builds the fund list (a QueryRowsModel over dbShared.CUSIP), the ChartPreview that
 * shows chart_, and the options panel, then loads the list. Adding a fund, clicking a line,
 * toggling the legend or moving the depth bar each change chart_ and then call redraw, which
 * resizes, rebuilds and refits the preview. Printing runs through the ReportWindow job:
 * configureJob takes the orientation from cboPOptions and printReport draws chart_ as it stands.
 * Dialogs are std::function members, so handlers call them rather than QMessageBox directly.
 */
#include "reports/fund-compare/FundCompareWindow.h"

#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/SettingsStore.h"
#include "ui/ChartPreview.h"
#include "ui/QueryRowsModel.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/WindowControls.h"
#include "ui/WindowParts.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

FundCompareWindow::FundCompareWindow(QWidget* parent)
    : ReportWindow(fundcompare::Caption, parent)
{
    setObjectName(QStringLiteral("frmFundCompare"));
    // Held for the whole constructor, which includes the fund list query in openFundList.
    HourglassScope hourglass;
    // Legend on and depth MinDepth, matching the checked chkLegend and the ScrollBar1 start value
    // set in makeOptionsPanel.
    setUpChart(chart_, true, fundcompare::MinDepth);
    // A starting pixel size until the view has one; redraw replaces it once the viewport is larger
    // than 50 by 50.
    chart_.setPixelSize(QSize(640, 420));
    auto* layout = new QHBoxLayout(body());
    layout->addWidget(makeFundPanel());
    cChart = new ChartPreview(chart_);
    cChart->setObjectName(QStringLiteral("cChart"));
    cChart->setMinimumSize(480, 320);
    // Stretch 1 gives the chart any spare width; the side panels keep their own.
    layout->addWidget(cChart, 1);
    layout->addWidget(makeOptionsPanel());
    // Queued: removing the line rebuilds the chart, deleting the Qt series
    // whose click is still being delivered.
    connect(&chart_, &Chart::seriesClicked, this, &FundCompareWindow::cChartClickSeries,
        Qt::QueuedConnection);

    // Default dialogs; the handlers only ever call them through these members.
    infoBox = [this](const QString& text) {
        QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok);
    };
    confirmBox = [this](const QString& text) {
        return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    };
    // Returns an empty string on cancel or no selection, which cmdSaveBMPClick treats as cancel.
    askBitmapFile = [this] {
        QFileDialog dialog(this, QStringLiteral("Save Graph to Bitmap"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("Bitmap (*.bmp)"));
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        dialog.selectFile(QStringLiteral("mygraph"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
            ? dialog.selectedFiles().first()
            : QString();
    };
    // Runs last, after prodGrid and funds_ exist.
    openFundList();
}

FundCompareWindow::~FundCompareWindow()
{
    // The view shows the chart's scene: let it go first.
    delete cChart;
}

QString FundCompareWindow::settingsSection() const
{
    return storeSection(fundcompare::Caption).section;
}

QWidget* FundCompareWindow::makeFundPanel()
{
    auto* group = new QGroupBox(QStringLiteral("Stocks/Mutual Funds"));
    auto* v = new QVBoxLayout(group);
    // Column 0 holds CUSIP and column 1 FundCode; currentFund and txtSearchChange rely on this
    // order.
    funds_ = new QueryRowsModel({{QStringLiteral("CUSIP"), QStringLiteral("CUSIP")},
                                    {QStringLiteral("FundCode"), QStringLiteral("FundCode")}},
        this);
    prodGrid = new QTableView;
    prodGrid->setObjectName(QStringLiteral("prodGrid"));
    prodGrid->setModel(funds_);
    prodGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One selected row at a time, which is the row currentFund reads.
    prodGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    prodGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    prodGrid->verticalHeader()->hide();
    v->addWidget(prodGrid, 1);
    txtSearch = new QLineEdit;
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    v->addWidget(txtSearch);
    // The search reruns on every keystroke.
    connect(txtSearch, &QLineEdit::textChanged, this, &FundCompareWindow::txtSearchChange);

    auto* range = new QGroupBox(QStringLiteral("Transaction Range (Between)"));
    auto* grid = new QGridLayout(range);
    startDate = makeDateBox(QStringLiteral("startDate"));
    endDate = makeDateBox(QStringLiteral("endDate"));
    grid->addWidget(new QLabel(QStringLiteral("Start\nDate")), 0, 0);
    grid->addWidget(startDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("End\nDate")), 1, 0);
    grid->addWidget(endDate, 1, 1);
    v->addWidget(range);

    cmdAddToGraph = new QPushButton(QStringLiteral("&Add to Graph >>"));
    cmdAddToGraph->setObjectName(QStringLiteral("cmdAddToGraph"));
    connect(cmdAddToGraph, &QPushButton::clicked, this, &FundCompareWindow::cmdAddToGraphClick);
    v->addWidget(cmdAddToGraph);
    group->setMinimumWidth(240);
    return group;
}

QWidget* FundCompareWindow::makeOptionsPanel()
{
    auto* panel = new QWidget;
    auto* side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);

    auto* legend = new QGroupBox(QStringLiteral("Legend"));
    chkLegend = new QCheckBox(QStringLiteral("Display Legend"));
    chkLegend->setObjectName(QStringLiteral("chkLegend"));
    chkLegend->setChecked(true);
    (new QVBoxLayout(legend))->addWidget(chkLegend);
    // Toggling only changes chart_ and redraws; no query runs.
    connect(chkLegend, &QCheckBox::toggled, this, [this](bool on) {
        chart_.legendVisible = on;
        redraw();
    });
    side->addWidget(legend);

    auto* depth = new QGroupBox(QStringLiteral("2D - 3D"));
    ScrollBar1 = new QScrollBar(Qt::Horizontal);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    // The bar's range keeps the depth written by valueChanged within MinDepth..MaxDepth without a
    // clamp.
    ScrollBar1->setRange(fundcompare::MinDepth, fundcompare::MaxDepth);
    ScrollBar1->setValue(fundcompare::MinDepth);
    (new QVBoxLayout(depth))->addWidget(ScrollBar1);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) {
        chart_.view3D.depth = v;
        redraw();
    });
    side->addWidget(depth);

    auto* printTo = new QGroupBox(QStringLiteral("Print To"));
    auto* pv = new QVBoxLayout(printTo);
    cboPOptions = new QComboBox;
    cboPOptions->setObjectName(QStringLiteral("cboPOptions"));
    // Index 0 is Landscape and 1 Portrait; configureJob maps index 1 to Portrait and any other to
    // Landscape.
    cboPOptions->addItems({QStringLiteral("Landscape"), QStringLiteral("Portrait")});
    cboPOptions->setCurrentIndex(0);
    pv->addWidget(cboPOptions);
    cmdPrint = new QPushButton(QStringLiteral("&Printer"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrintClick(); });
    pv->addWidget(cmdPrint);
    cmdSaveBMP = new QPushButton(QStringLiteral("&Bitmap"));
    cmdSaveBMP->setObjectName(QStringLiteral("cmdSaveBMP"));
    connect(cmdSaveBMP, &QPushButton::clicked, this, &FundCompareWindow::cmdSaveBMPClick);
    pv->addWidget(cmdSaveBMP);
    side->addWidget(printTo);
    side->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    side->addWidget(close);
    return panel;
}

void FundCompareWindow::openFundList()
{
    ClientDatabase* db = services().database;
    // With no database the list stays empty, so currentFund returns nothing and Add to Graph does
    // nothing.
    if (!db)
        return;
    // The query runs inside runWindowStep; its bool result is not used here, unlike in
    // cmdAddToGraphClick.
    runWindowStep(*this, [&] {
        Query q(*db, QStringLiteral("SELECT * FROM dbShared.CUSIP ORDER BY Cusip, Fundcode"));
        q.exec();
        funds_->load(q);
        // Selecting the first row lets Add to Graph work without a click.
        if (funds_->rowCount() > 0)
            prodGrid->selectRow(0);
    });
}

int FundCompareWindow::fundCount() const
{
    return funds_->rowCount();
}

std::optional<FundKey> FundCompareWindow::currentFund() const
{
    // The row is -1 when no index is current, which the range check below turns into no fund.
    const int row = prodGrid->currentIndex().row();
    if (row < 0 || row >= funds_->rowCount())
        return std::nullopt;
    return FundKey {funds_->data(funds_->index(row, 0)).toString(),
        funds_->data(funds_->index(row, 1)).toString()};
}

void FundCompareWindow::txtSearchChange(const QString& text)
{
    // Scans from the top and selects the first row whose CUSIP starts with the text, ignoring
    // case, e.g. "ab" finds "AB123"; with no match the selection stays as it was.
    for (int row = 0; row < funds_->rowCount(); ++row) {
        if (funds_->data(funds_->index(row, 0)).toString().startsWith(text, Qt::CaseInsensitive)) {
            prodGrid->selectRow(row);
            prodGrid->scrollTo(funds_->index(row, 0));
            return;
        }
    }
}

void FundCompareWindow::cmdAddToGraphClick()
{
    ClientDatabase* db = services().database;
    const std::optional<FundKey> fund = currentFund();
    if (!db || !fund)
        return;
    // Stays false unless the step reaches the end of addFundToGraph.
    bool added = false;
    const bool ran = runWindowStep(*this, [&] {
        HourglassScope hourglass;
        added = addFundToGraph(chart_, *db, *fund, startDate->date(), endDate->date());
    });
    // When runWindowStep reports failure, neither the no-prices message nor a redraw follows.
    if (!ran)
        return;
    // No prices in the range: the chart was left unchanged, so only the message is shown.
    if (!added) {
        infoBox(fundcompare::NoPrices);
        return;
    }
    redraw();
}

void FundCompareWindow::cChartClickSeries(int index)
{
    // The index arrives through a queued connection, so the series may be gone by now.
    if (index < 0 || index >= chart_.seriesCount())
        return;
    if (!confirmBox(fundcompare::DeleteSeries))
        return;
    chart_.removeSeries(index);
    redraw();
}

void FundCompareWindow::cmdSaveBMPClick()
{
    QString file = askBitmapFile();
    if (file.isEmpty())
        return;
    // Appends the suffix unless present in any case, e.g. "graph" becomes "graph.bmp" while
    // "graph.BMP" stays.
    if (!file.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
        file += QStringLiteral(".bmp");
    if (!chart_.saveToFile(file)) {
        showWindowError(*this, QStringLiteral("Cannot write \"%1\".").arg(file));
    }
}

void FundCompareWindow::redraw()
{
    // The chart takes the view's size (printing keeps its proportions); the
    // rebuilt scene is fitted and painted afresh, without old axes.
    const QSize size = cChart->viewport()->size();
    // A viewport of 50 pixels or less in either direction, as before layout, keeps the previous
    // pixel size.
    if (size.width() > 50 && size.height() > 50)
        chart_.setPixelSize(size);
    chart_.refresh();
    // Scales the rebuilt chart into the view without changing its proportions.
    cChart->fitInView(chart_.qchart(), Qt::KeepAspectRatio);
    chart_.scene()->update();
    cChart->viewport()->update();
}

void FundCompareWindow::configureJob(ReportSystem& job)
{
    job.setTitle(fundcompare::Caption);
    job.setOrientation(
        cboPOptions->currentIndex() == 1 ? Orientation::Portrait : Orientation::Landscape);
}

void FundCompareWindow::printReport(ReportCanvas& canvas)
{
    // Prints chart_ as currently built, with the legend and depth the user set.
    printFundChart(canvas, chart_);
}

void FundCompareWindow::sizeColumns()
{
    // Each column gets the grid width over 2.75, e.g. 275 pixels gives 100 each, leaving about a
    // quarter of the width unused.
    const int w = int(prodGrid->width() / 2.75);
    prodGrid->setColumnWidth(0, w);
    prodGrid->setColumnWidth(1, w);
}

void FundCompareWindow::resizeEvent(QResizeEvent* event)
{
    ReportWindow::resizeEvent(event);
    sizeColumns();
    // Only while visible; showEvent handles the first show.
    if (isVisible())
        redraw();
}

void FundCompareWindow::showEvent(QShowEvent* event)
{
    ReportWindow::showEvent(event);
    sizeColumns();
    redraw();
}

// ---- stored settings ----------------------------------------------------------

void FundCompareWindow::readSettings(const SettingsStore& store, const QString& section)
{
    // The legend defaults to on when nothing is stored; setChecked triggers the toggled handler
    // only when the state changes.
    chkLegend->setChecked(store.readBool(section, QStringLiteral("chkLegend.Checked"), true));
    // An empty or unreadable date text means today.
    for (QDateEdit* edit : {startDate, endDate}) {
        const QDate stored = QDate::fromString(
            store.readText(section, edit->objectName() + QStringLiteral(".Text"), QString()),
            windowDateFormat());
        edit->setDate(stored.isValid() ? stored : QDate::currentDate());
    }
    // Defaults to MinDepth; setValue keeps the value within the bar's range and redraws through
    // valueChanged when it changes.
    ScrollBar1->setValue(
        store.readInt(section, QStringLiteral("ScrollBar1.Position"), fundcompare::MinDepth));
}

void FundCompareWindow::writeSettings(SettingsStore& store, const QString& section)
{
    store.writeBool(section, QStringLiteral("chkLegend.Checked"), chkLegend->isChecked());
    // Dates are stored as their displayed text and parsed back with windowDateFormat in
    // readSettings.
    store.writeText(section, QStringLiteral("startDate.Text"), startDate->text());
    store.writeText(section, QStringLiteral("endDate.Text"), endDate->text());
    store.writeInt(section, QStringLiteral("ScrollBar1.Position"), ScrollBar1->value());
}
