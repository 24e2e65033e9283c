/*
 * One window serves both update statements, configured by a Kind that supplies its caption, object
 * name, picker variant, fonts and print routine. It shows a client picker and Print and Close
 * buttons; collectOptions turns the picker's selection into UpdateOptions, pairing each selected
 * key with its row's tag, and refuses an empty or fully filtered job before printReport hands the
 * copy to kind_.print with the window's fonts. Settings keep the search mode and the font roles.
 */
#include "reports/variable-updates/UpdateWindow.h"

#include "data/ClientDatabase.h"
#include "output/SettingsStore.h"
#include "reports/variable-updates/VariableUpdateReports.h"
#include "ui/ClientPicker.h"
#include "ui/WindowParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

UpdateWindow::UpdateWindow(const Kind& kind, QWidget* parent)
    : ReportWindow(kind.caption, parent)
    , kind_(kind)
    , fonts_(FontRoles::clientReport(kind.fonts))
{
    setObjectName(kind.objectName);
    HourglassScope hourglass;
    auto* layout = new QVBoxLayout(body());
    // picker can come back null; each later use tests it first.
    picker = addClientPicker(*layout, body(), *kind.picker);
    layout->addWidget(makeButtons());
    statusPanel(1)->setText(kind.caption + QStringLiteral(" [Brenvox Software]"));
    informationBox = [this](const QString& text) {
        QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok);
    };
    if (picker) {
        runWindowStep(*this, [&] { picker->open(); });
    }
}

QWidget* UpdateWindow::makeButtons()
{
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    makeReportButtons(*this, cmdPrint, cmdClose);
    row->addWidget(cmdPrint, 1);
    row->addWidget(cmdClose, 1);
    return strip;
}

QString UpdateWindow::settingsSection() const
{
    return storeSection(kind_.caption).section;
}

void UpdateWindow::showEvent(QShowEvent* event)
{
    ReportWindow::showEvent(event);
    if (!picker)
        return;
    // Focus on the grid with its current row selected.
    QTableView* grid = picker->clientGrid();
    grid->setFocus();
    // A row is selected only when nothing is, so an existing selection survives showing the window
    // again.
    if (picker->selectedClients().isEmpty() && picker->currentRow() >= 0)
        grid->selectRow(picker->currentRow());
}

UpdateOptions UpdateWindow::currentOptions() const
{
    UpdateOptions o;
    if (!picker)
        return o;
    o.include = picker->includeTagBox() ? picker->includeTagBox()->text() : QString();
    o.exclude = picker->excludeTagBox() ? picker->excludeTagBox()->text() : QString();
    const QList<ClientKey> selected = picker->selectedClients();
    if (selected.isEmpty())
        return o;
    // Tags are looked up by key from every grid row; a selected key found in no row gets an empty
    // tag, and the selection's order is kept.
    QHash<ClientKey, QString> tags;
    tags.reserve(picker->rowCount());
    for (int row = 0; row < picker->rowCount(); ++row)
        tags.insert(picker->clientAt(row), picker->tagAt(row));
    for (const ClientKey& key : selected)
        o.people.append({key, tags.value(key)});
    return o;
}

bool UpdateWindow::collectOptions()
{
    options_ = currentOptions();
    // An empty job would open an empty preview or print a blank sheet.
    if (options_.people.isEmpty()) {
        informationBox(variableupdate::NoClient);
        return false;
    }
    // There are people, but the include and exclude tags filter all of them out.
    if (reportedPeople(options_).isEmpty()) {
        informationBox(variableupdate::NoneTagged);
        return false;
    }
    return true;
}

void UpdateWindow::printReport(ReportCanvas& canvas)
{
    ReportContext ctx = reportContext();
    // The window's font roles, read from settings, replace those of the context.
    ctx.fonts = fonts_;
    kind_.print(canvas, ctx, options_);
    // The gauge is reset once printing returns.
    gauge()->setValue(0);
}

void UpdateWindow::readSettings(const SettingsStore& store, const QString& section)
{
    // Only the ClientID mode is restored; a missing or false value leaves the picker's own mode.
    if (picker && store.readBool(section, QStringLiteral("chkClientID.Checked"), false))
        picker->setSearchMode(ClientPicker::SearchMode::ClientID);
    store.readFontRoles(section, fonts_);
}

void UpdateWindow::writeSettings(SettingsStore& store, const QString& section)
{
    const bool byId = picker && picker->searchMode() == ClientPicker::SearchMode::ClientID;
    store.writeBool(section, QStringLiteral("chkClientID.Checked"), byId);
    // Both boxes are written, always opposite, so exactly one reads as checked.
    store.writeBool(section, QStringLiteral("chkName.Checked"), !byId);
    store.writeFontRoles(section, fonts_);
}
