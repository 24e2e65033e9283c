#pragma once

#include "ReportLauncher.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QDialog;
class QLabel;
class QProgressBar;
class QListWidget;
class QTabWidget;

// What the main window needs from the running program.
struct ShellEnvironment {
    QString programDir;
    QString dataDir;
    QStringList* disclaimerLines = nullptr;
    const ReportCatalogue* catalogue = &ReportCatalogue::instance();
    ShellMessages messages = ShellMessages::standard();
    std::function<void()> exitSteps; // run when the close box closes the window
    std::function<void()> exitProgram; // File > Exit: leave the message loop at once
    std::function<QDialog*()> emailSetup; // replaces the e-mail settings dialog
    std::function<void(QDialog&)> runModal = [](QDialog& d) { runModalDefault(d); };

    static void runModalDefault(QDialog& dialog);
};

// The program's frame: the report catalogue on two tabs, the menus that
// offer the same reports, the status bar.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    enum class ViewStyle { LargeIcons, SmallIcons, List };

    explicit MainWindow(ShellEnvironment env, QWidget* parent = nullptr);

    static QString settingsSection() { return QStringLiteral("Main Window Properties"); }
    static QString lstRptsInfoTip(int index);
    static QString lstComplianceInfoTip(const QString& caption);
    static QString makerNotice();

    QListWidget* lstRpts() const { return lstRpts_; }
    QListWidget* lstCompliance() const { return lstCompliance_; }
    QTabWidget* pages() const { return pages_; }
    ReportLauncher& launcher() { return launcher_; }
    QAction* action(const QString& objectName) const;
    ViewStyle viewStyle() const { return viewStyle_; }

    void lstRptsDblClick();
    void lstComplianceDblClick();
    void runStandardItem(int index);
    void runComplianceItem(int index);
    void setViewStyle(ViewStyle style);
    void exit1Click();
    void openReportSetup();
    void openAbout();
    void openEmailSetup();
    // The background reading of tables into the cache, in the status bar
    // beside its panels; an empty text hides it.
    void setCacheStatus(const QString& text, int percent);
    QString cacheStatus() const;
    // "Report History": the run log; one window, brought to the front.
    QWidget* openReportHistory();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildPages();
    void fillStandardList();
    void fillComplianceList();
    void buildMenus();
    void buildFileMenu();
    void buildReportsMenu();
    void buildViewMenu();
    void buildHelpMenu();
    void buildStatusBar();
    QAction* addEntry(
        QMenu* menu, const QString& name, const QString& text, std::function<void()> slot);
    void restorePlacement();
    void savePlacement() const;
    QPointer<QWidget> reportHistory_;

    ShellEnvironment env_;
    ReportLauncher launcher_;
    QTabWidget* pages_ = nullptr;
    QListWidget* lstRpts_ = nullptr;
    QListWidget* lstCompliance_ = nullptr;
    QLabel* banner_ = nullptr;
    QProgressBar* cacheStatus_ = nullptr;
    ViewStyle viewStyle_ = ViewStyle::LargeIcons;
    bool placementRestored_ = false;
};
