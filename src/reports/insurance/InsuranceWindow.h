#pragma once

#include "reports/insurance/InsuranceReport.h"
#include "ui/ReportWindow.h"

#include <functional>
#include <optional>

class ClientPicker;
class QPushButton;
class QRadioButton;

// The Insurance Reports window: one client, "Policy List" or "Projected
// Values". The pages come from the definitions in insurrpt.rav beside the
// program; the window only picks the client and the definition.
class InsuranceWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit InsuranceWindow(QWidget* parent = nullptr);
    ~InsuranceWindow() override;

    // "InsList" or "ValList", as the radio buttons chose.
    QString selectedReport() const { return selectedReport_; }
    InsuranceOptions currentOptions() const;
    const InsuranceOptions& lastOptions() const { return options_; }
    // The definition file as last read; null when it could not be read.
    const rdef::ReportProject* project() const { return project_ ? &*project_ : nullptr; }

    void printReport(ReportCanvas& canvas) override;
    QString settingsSection() const override;
    bool usesStatusHook() const override { return false; }

    ClientPicker* picker = nullptr; // null when the database is not open
    QRadioButton *chkPolicyList = nullptr, *optProjectedValues = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdClose = nullptr;

protected:
    bool collectOptions() override;
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
    void configureJob(ReportSystem& job) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeRightPanel();
    void formCreate();
    bool openProject();
    void showError(const QString& text);

    QString selectedReport_ = QStringLiteral("InsList");
    std::optional<rdef::ReportProject> project_;
    InsuranceOptions options_;
    const rdef::ReportDefinition* definition_ = nullptr; // of the running job
};
