/*
 * Decides whether a report may open and opens it: looks up the catalogue entry, refuses a second
 * copy of any non-repeatable report that is still visible, checks for pcrd.db when the entry asks,
 * then creates the window through the catalogue. Messages go through the injected ShellMessages to
 * the parent window, and last_ remembers each report's newest window.
 */
#include "ReportLauncher.h"

#include "ui/ReportWindow.h"

#include <QDir>

#include <exception>
#include <optional>

ReportLauncher::ReportLauncher(const ReportCatalogue& catalogue, ShellMessages messages)
    : catalogue_(catalogue)
    , messages_(std::move(messages))
{
}

QString ReportLauncher::oneInstanceNotice()
{
    return QStringLiteral("Only one instance of this report can be run at a time");
}

QString ReportLauncher::makerWebAddress()
{
    return QStringLiteral("www.brenvox.example");
}

QString ReportLauncher::pcrdNotice()
{
    return QStringLiteral("You must download the latest revision of TULMW from\n\r")
        + makerWebAddress()
        + QStringLiteral(" and run the create table utility in order\n\rto use this report.");
}

bool ReportLauncher::pcrdExists() const
{
    // The data directory comes from the agency's Windows set-up, where file
    // names ignore case.
    if (dataDir_.isEmpty())
        return false;
    // Names are compared case-insensitively, so PCRD.DB or Pcrd.Db also counts.
    for (const QString& name : QDir(dataDir_).entryList(QDir::Files))
        if (name.compare(QLatin1String("pcrd.db"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QWidget* ReportLauncher::openReport(const QString& id)
{
    const ReportEntry* entry = catalogue_.find(id);
    if (!entry)
        return nullptr;
    if (entry->kind != LaunchKind::Repeatable) {
        QWidget* open = last_.value(id);
        // A closed window has been deleted through WA_DeleteOnClose, so its QPointer reads null; a
        // hidden but living window does not block a new copy.
        if (open && open->isVisible()) {
            messages_.information(parent_, oneInstanceNotice());
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    if (entry->needsPcrd && !pcrdExists()) {
        messages_.information(parent_, pcrdNotice());
        return nullptr;
    }
    return createWindow(*entry);
}

QWidget* ReportLauncher::createWindow(const ReportEntry& entry)
{
    const bool hourglass = entry.kind == LaunchKind::Standard || entry.kind == LaunchKind::Modal;
    std::optional<HourglassScope> pointer;
    if (hourglass)
        pointer.emplace();
    QWidget* window = nullptr;
    try {
        window = catalogue_.create(entry.id);
    } catch (const std::exception& e) {
        // Ends the hourglass before the error box appears.
        pointer.reset();
        messages_.error(parent_, QString::fromUtf8(e.what()));
        return nullptr;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (entry.kind == LaunchKind::Modal)
        window->setWindowModality(Qt::ApplicationModal);
    // Replaces the previous window for this id; for a repeatable report older windows stay open
    // but are no longer tracked.
    last_.insert(entry.id, window);
    window->show();
    window->raise();
    return window;
}
