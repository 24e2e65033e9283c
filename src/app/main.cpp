/*
 * Starts the program: claims the single-instance lock, reads the configuration and opens the
 * client database, wires the shared services of report windows, registers the report factories,
 * then shows the main window and starts warming the table cache in the background. A failed
 * start-up leaves the shell running without a database and without the warmer. Shutdown goes
 * through exitSteps, which stops the warmer, removes scratch tables and clears the services'
 * database pointer before destroying the database.
 */
#include "app/AboutReportDialog.h"
#include "app/MainWindow.h"
#include "app/ReportWindows.h"
#include "app/SingleInstance.h"
#include "core/AppLists.h"
#include "core/ProgramDir.h"
#include "core/StartupConfig.h"
#include "data/CacheWarmer.h"
#include "data/ClientDatabase.h"
#include "data/ScratchTable.h"
#include "ui/ReportWindow.h"
#include "ui/WarningsWindow.h"

#include <QApplication>

#include <exception>
#include <memory>

#include <csignal>

namespace {

void wireReportWindows(const ShellMessages& messages, ClientDatabase* database)
{
    // Report windows reach lists, the database and dialogs only through these shared services, so
    // this runs before any report window opens; database may be null after a failed start-up.
    ReportWindow::Services& s = ReportWindow::services();
    s.warningList = &appLists().WarningList;
    s.aboutReportLines = &appLists().AboutReportLines;
    s.disclaimerLines = &appLists().DisclaimerLines;
    s.database = database;
    s.showError = messages.error;
    // Both dialogs run modal over the asking report window and are destroyed on return.
    s.showWarnings = [](ReportWindow& window) {
        WarningsWindow dialog(appLists().WarningList, &window);
        dialog.exec();
    };
    s.showAboutReport = [](ReportWindow& window) {
        AboutReportDialog dialog(appLists().AboutReportLines, &window);
        dialog.exec();
    };
}

// Reads the configuration and opens the client database. A failure is shown
// with its own text, the remaining steps are skipped and the main window
// still opens.
std::unique_ptr<ClientDatabase> startUp(const ShellMessages& messages)
{
    try {
        setCurrentConfig(StartupConfig::load(programDir()));
        auto database
            = std::make_unique<ClientDatabase>(currentConfig().dirs, currentConfig().database);
        appLists().loadDisclaimer(programDir());
        return database;
    } catch (const std::exception& e) {
        messages.error(nullptr, QString::fromUtf8(e.what()));
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write must fail (and be reported, the old file
    // kept) rather than kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merivane"));
    applyProgramDirArguments(QApplication::arguments());

    // Done before any configuration is read, so a second copy exits with 0 without touching the
    // database.
    SingleInstance single(SingleInstance::defaultKey());
    if (!single.claim())
        return 0;

    ShellEnvironment env;
    std::unique_ptr<ClientDatabase> database = startUp(env.messages);
    std::unique_ptr<CacheWarmer> warmer;
    wireReportWindows(env.messages, database.get());
    registerReportWindows();
    env.programDir = programDir();
    env.dataDir = currentConfig().dirs.DataDir;
    env.disclaimerLines = &appLists().DisclaimerLines;
    // Order matters: the warmer stops before the database it reads goes away, and the services
    // drop the pointer so no report window uses a deleted database.
    env.exitSteps = [&database, &warmer] {
        warmer.reset();
        if (database)
            deleteScratchTables(*database);
        ReportWindow::services().database = nullptr;
        database.reset();
    };

    MainWindow frmMain(env);
    QObject::connect(&single, &SingleInstance::activationRequested, &frmMain,
        [&frmMain] { bringToFront(&frmMain); });
    frmMain.show();
    if (database) {
        // The first report should not wait for the tables it reads.
        warmer = std::make_unique<CacheWarmer>(currentConfig().dirs, currentConfig().database);
        QObject::connect(warmer.get(), &CacheWarmer::progress, &frmMain,
            [&frmMain](const QString& table, int index, int count, qint64 done, qint64 total) {
                // arg() fills only %1 to %3, leaving %p% in the text; the percent is
                // done*100/total, e.g. 300 done of 1200 gives 25, and a zero total gives 0.
                frmMain.setCacheStatus(
                    QStringLiteral("Reading %1 (%2 of %3) %p%").arg(table).arg(index).arg(count),
                    total > 0 ? int(done * 100 / total) : 0);
            });
        QObject::connect(warmer.get(), &CacheWarmer::finished, &frmMain,
            [&frmMain](int) { frmMain.setCacheStatus({}, 0); });
        warmer->start();
    }
    const int rc = app.exec();
    // Stops the warmer while frmMain still exists; frmMain, declared later, would otherwise be
    // destroyed first.
    warmer.reset();
    return rc;
}
