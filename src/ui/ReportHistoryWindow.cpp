/*
 * Shows the run log as a table, newest run first, with the chosen run's details and a file check.
 * refresh reads every record, reverses the list and fills eight columns per row, then selects the
 * newest run. Because the table is never sorted, row i of lstRuns is records_[i], and selected()
 * relies on that. Changing the selection rebuilds the details text from the RunRecord. Verify runs
 * verifyRunFile on each file of the selected run and writes one line per file under the list.
 */
#include "ui/ReportHistoryWindow.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Adds up the row counts of all sections; for example, sections of 12 and 3 give "15". A run with
// no sections shows blank, while sections adding to zero show "0".
QString rowsText(const RunRecord& r)
{
    qint64 total = 0;
    for (const auto& section : r.rows)
        total += section.second;
    return r.rows.isEmpty() ? QString() : QString::number(total);
}

// Missing, and any value outside the three named cases, reads as "missing".
QString checkText(FileCheck check)
{
    switch (check) {
    case FileCheck::Same:
        return QStringLiteral("unchanged");
    case FileCheck::Changed:
        return QStringLiteral("CHANGED since the run");
    case FileCheck::Missing:
        break;
    }
    return QStringLiteral("missing");
}

} // namespace

ReportHistoryWindow::ReportHistoryWindow(const QString& logPath, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , path_(logPath)
{
    setObjectName(QStringLiteral("TfrmReportHistory"));
    setWindowTitle(QStringLiteral("Report History"));
    // Close therefore deletes the window, along with its records.
    setAttribute(Qt::WA_DeleteOnClose);

    // Eight columns, in the same order as the cells list that refresh builds.
    lstRuns = new QTableWidget(0, 8);
    lstRuns->setObjectName(QStringLiteral("lstRuns"));
    lstRuns->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("User"),
        QStringLiteral("From"), QStringLiteral("Report"), QStringLiteral("Destination"),
        QStringLiteral("Rows"), QStringLiteral("Files"), QStringLiteral("Outcome")});
    lstRuns->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstRuns->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRuns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRuns->verticalHeader()->hide();
    lstRuns->horizontalHeader()->setStretchLastSection(true);
    connect(lstRuns, &QTableWidget::itemSelectionChanged, this, &ReportHistoryWindow::showDetails);

    txtDetails = new QPlainTextEdit;
    txtDetails->setObjectName(QStringLiteral("txtDetails"));
    txtDetails->setReadOnly(true);
    lblVerify = new QLabel;
    lblVerify->setObjectName(QStringLiteral("lblVerify"));
    lblVerify->setWordWrap(true);
    lblVerify->setTextInteractionFlags(Qt::TextSelectableByMouse);

    cmdVerify = new QPushButton(QStringLiteral("&Verify Files"));
    cmdVerify->setObjectName(QStringLiteral("cmdVerify"));
    cmdVerify->setToolTip(QStringLiteral("Checks the chosen run's files against the log"));
    cmdRefresh = new QPushButton(QStringLiteral("&Refresh"));
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdClose = new QPushButton(QStringLiteral("&Close"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Wrapped in a lambda because the click has no use for the returned lines.
    connect(cmdVerify, &QPushButton::clicked, this, [this] { cmdVerifyClick(); });
    connect(cmdRefresh, &QPushButton::clicked, this, &ReportHistoryWindow::refresh);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdVerify);
    buttons->addWidget(cmdRefresh);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QDir::toNativeSeparators(path_)));
    layout->addWidget(lstRuns, 3);
    layout->addWidget(txtDetails, 2);
    layout->addWidget(lblVerify);
    layout->addLayout(buttons);
    resize(900, 560);
    refresh();
}

void ReportHistoryWindow::refresh()
{
    // readAll reports through this the number of log lines it could not parse.
    int bad = 0;
    records_ = RunLog(path_).readAll(&bad);
    // Reversed so that row 0, and records_[0], is the newest run.
    std::reverse(records_.begin(), records_.end());
    // Dropping to 0 rows first discards the previous run's items before the table is refilled.
    lstRuns->setRowCount(0);
    lstRuns->setRowCount(int(records_.size()));
    for (int i = 0; i < records_.size(); ++i) {
        const RunRecord& r = records_.at(i);
        const QStringList cells = {
            r.time.toLocalTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")), r.user, r.origin,
            r.report, r.destination, rowsText(r), QString::number(r.files.size()), r.outcome};
        for (int c = 0; c < cells.size(); ++c)
            lstRuns->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    lstRuns->resizeColumnsToContents();
    lblVerify->setText(
        bad ? QStringLiteral("%1 lines of the log could not be read.").arg(bad) : QString());
    // An empty log leaves nothing to select, so the details are cleared by hand.
    if (!records_.isEmpty())
        selectRun(0);
    else
        txtDetails->clear();
}

void ReportHistoryWindow::selectRun(int row)
{
    // showDetails is called directly so the details follow even when the selection does not
    // change.
    lstRuns->selectRow(row);
    showDetails();
}

const RunRecord* ReportHistoryWindow::selected() const
{
    const int row = lstRuns->currentRow();
    // No current row, or a row beyond records_, gives null; every caller checks for it.
    return row >= 0 && row < records_.size() ? &records_.at(row) : nullptr;
}

void ReportHistoryWindow::showDetails()
{
    const RunRecord* r = selected();
    if (!r) {
        txtDetails->clear();
        return;
    }
    QStringList lines;
    lines << QStringLiteral("%1, %2 (%3), by %4")
                 .arg(r->report, r->time.toLocalTime().toString(Qt::ISODate), r->origin, r->user);
    lines << QStringLiteral("Options: ") + r->optionsText();
    lines << QStringLiteral("Destination: ") + r->destination
            + (r->pages ? QStringLiteral(", %1 pages").arg(r->pages) : QString());
    for (const auto& [section, n] : r->rows)
        lines << QStringLiteral("Rows, %1: %2").arg(section).arg(n);
    for (const RunFile& f : r->files)
        lines << QStringLiteral("File %1 (%2 bytes) SHA-256 %3")
                     .arg(QDir::toNativeSeparators(f.path))
                     .arg(f.bytes)
                     .arg(f.sha256);
    lines << QStringLiteral("Outcome: ") + r->outcome
            + (r->message.isEmpty() ? QString() : QStringLiteral(": ") + r->message);
    txtDetails->setPlainText(lines.join(u'\n'));
}

QStringList ReportHistoryWindow::cmdVerifyClick()
{
    QStringList lines;
    const RunRecord* r = selected();
    if (!r)
        lines << QStringLiteral("Choose a run first.");
    else if (r->files.isEmpty())
        lines << QStringLiteral("This run wrote no file.");
    // With no selected run this loops over an empty list, so r is never dereferenced.
    for (const RunFile& f : r ? r->files : QList<RunFile>())
        lines << QDir::toNativeSeparators(f.path) + QStringLiteral(": ")
                + checkText(verifyRunFile(f));
    // The same lines are shown here and returned to the caller.
    lblVerify->setText(lines.join(u'\n'));
    return lines;
}
