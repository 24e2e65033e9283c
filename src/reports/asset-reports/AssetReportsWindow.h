#pragma once

#include "reports/asset-reports/AssetReportsReport.h"
#include "ui/ReportWindow.h"

#include <functional>

class ClientPicker;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

// The Asset Reports window: a style, one client and any of its dependents,
// the categories and the owner / registration column. Print / Preview copies
// the holdings into the scratch tables, then runs the job.
class AssetReportsWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit AssetReportsWindow(QWidget* parent = nullptr);
    ~AssetReportsWindow() override;

    // What the controls say.
    AssetReportsOptions currentOptions() const;
    const AssetReportsOptions& lastOptions() const { return options_; }
    const AssetTotals& lastTotals() const { return totals_; }

    // The information box; tests replace it.
    std::function<void(const QString& text)> informationBox;

    void printReport(ReportCanvas& canvas) override;
    QString settingsSection() const override;

    ClientPicker* picker = nullptr; // null when the database is not open
    QComboBox* CBReportStyle = nullptr;
    QCheckBox *cbPolicy = nullptr, *cbAnnuity = nullptr, *cbStock = nullptr;
    QCheckBox *cbVann = nullptr, *cbVlife = nullptr, *cbOassets = nullptr;
    QRadioButton *rbOwner = nullptr, *rbRegistration = nullptr; // RGPrintOption
    QPushButton *cmdPrint = nullptr, *cmdClose = nullptr;

protected:
    bool collectOptions() override;
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
    void configureJob(ReportSystem& job) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeOptionsPanel();
    QWidget* dependentsPanel() const;
    QCheckBox* categoryBox(AssetCategory category) const;
    void formCreate();
    void showError(const QString& text);

    AssetReportsOptions options_;
    AssetTotals totals_;
};
