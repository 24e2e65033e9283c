/*
 * Declares the Client Lists report window on top of ReportWindow. The controls and click handlers
 * are public. The private state records the chosen definition name, the sort and condition
 * strings, the loaded project, and the options and definition captured for the running job.
 */
#pragma once

#include "reports/client-list/ClientListReport.h"
#include "ui/ReportWindow.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The Client Lists window: style, tags, sort fields and conditions. The pages
// come from the definitions in CReport.rav beside the program; the window
// only composes the client query and chooses the definition.
class ClientListWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit ClientListWindow(QWidget* parent = nullptr);
    ~ClientListWindow() override;

    QString selectedReport() const { return selectedReport_; }
    const ClientListChoices& choices() const { return choices_; }
    ClientListOptions currentOptions() const;
    const ClientListOptions& lastOptions() const { return options_; }
    // Null while no project is loaded, either before the first show or after a failed load.
    const rdef::ReportProject* project() const { return project_ ? &*project_ : nullptr; }

    void printReport(ReportCanvas& canvas) override;
    QString settingsSection() const override;

    // The list buttons.
    void cmdAddSortClick();
    void cmdRemoveSortClick();
    void cmdAddWhereClick();
    void cmdRemoveWhereClick();

    QRadioButton *chkSimpleList = nullptr, *chkQuadrant = nullptr;
    QLineEdit *txtInclude = nullptr, *txtExclude = nullptr;
    QListWidget *lstSortOpts = nullptr, *lstSortStrings = nullptr;
    QListWidget *lstWhereOpts = nullptr, *lstWhereStrings = nullptr;
    QComboBox *cboSortOrder = nullptr, *cboQueryOpts = nullptr;
    QLineEdit* txtClause = nullptr;
    QPushButton *cmdAddSort = nullptr, *cmdRemoveSort = nullptr;
    QPushButton *cmdAddWhere = nullptr, *cmdRemoveWhere = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdClose = nullptr;

protected:
    bool collectOptions() override;
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
    void configureJob(ReportSystem& job) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeTopRow();
    QWidget* makeSortGroup();
    QWidget* makeWhereGroup();
    bool openProject();
    void showLists();
    void showError(const QString& text);

    // Stays at this name until the user switches a style radio on.
    QString selectedReport_ = QStringLiteral("ClientList");
    ClientListChoices choices_;
    // Empty until a load succeeds, and emptied again when one fails; collectOptions retries while
    // it is empty.
    std::optional<rdef::ReportProject> project_;
    // Set on the first show, so later shows do not read the file again.
    bool projectTried_ = false;
    ClientListOptions options_;
    // Points into the report held by project_; collectOptions sets it before configureJob and
    // printReport read it.
    const rdef::ReportDefinition* definition_ = nullptr; // of the running job
};
