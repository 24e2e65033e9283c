#include "app/ReportWindow.h"
#include "app/SingleCopy.h"
#include "app/TfrmAboutReport.h"
#include "app/TfrmMain.h"
#include "core/AppLists.h"
#include "core/ProgramDir.h"
#include "core/StartupConfig.h"
#include "output/TfrmWarnings.h"

#include <QApplication>

#include <exception>

namespace {

void wireReportWindows(const ShellMessages& messages)
{
    ReportWindow::Services& s = ReportWindow::services();
    s.warningList = &appLists().WarningList;
    s.aboutReportLines = &appLists().AboutReportLines;
    s.showError = messages.error;
    s.showWarnings = [](ReportWindow& window) {
        TfrmWarnings dialog(appLists().WarningList, &window);
        dialog.exec();
    };
    s.showAboutReport = [](ReportWindow& window) {
        TfrmAboutReport dialog(appLists().AboutReportLines, &window);
        dialog.exec();
    };
}

// Reads the configuration; a failure is shown and the main window still opens.
void startUp(const ShellMessages& messages)
{
    try {
        setCurrentConfig(StartupConfig::load(ProgramDir()));
        appLists().loadDisclaimer(ProgramDir());
    } catch (const std::exception& e) {
        messages.error(nullptr, QString::fromUtf8(e.what()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merivane"));
    applyProgramDirArguments(QApplication::arguments());

    SingleCopy single(SingleCopy::defaultKey());
    if (!single.claim())
        return 0;

    ShellEnvironment env;
    startUp(env.messages);
    wireReportWindows(env.messages);
    env.programDir = ProgramDir();
    env.dataDir = currentConfig().dirs.DataDir;
    env.disclaimerLines = &appLists().DisclaimerLines;
    env.exitSteps = [] { appLists().clear(); };

    TfrmMain frmMain(env);
    QObject::connect(&single, &SingleCopy::activationRequested, &frmMain,
        [&frmMain] { bringToFront(&frmMain); });
    frmMain.show();
    return app.exec();
}
