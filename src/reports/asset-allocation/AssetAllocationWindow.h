#pragma once

#include "output/FontRole.h"
#include "reports/asset-allocation/AssetAllocationReport.h"
#include "ui/ReportWindow.h"

#include <functional>

class ClientPicker;
class QCheckBox;
class QPushButton;

// The Asset Allocation window: one person of the client list, the kinds of
// holding to include, the class chart and its options.
class AssetAllocationWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit AssetAllocationWindow(QWidget* parent = nullptr);
    ~AssetAllocationWindow() override;

    // The Graph Options dialog on the window's options and the last run's
    // classes (none before the first run); tests replace it.
    std::function<void(
        GraphOptions& options, const QStringList& classNames, const QStringList& classPercents)>
        graphOptionsDialog;

    void cmdGraphModifyClick();
    AssetAllocationOptions currentOptions() const; // what the controls say
    const AssetAllocationOptions& lastOptions() const { return options_; }
    const AssetAllocationResult& lastRun() const { return lastRun_; }
    FontRoles& fonts() { return fonts_; }
    bool isCombined() const { return combined_; }

    void printReport(ReportCanvas& canvas) override;
    QString settingsSection() const override;

    GraphOptions graphOptions;
    QStringList strChart; // the graph options in their stored form

    ClientPicker* picker = nullptr; // null when the database is not open
    QCheckBox *chkStocks = nullptr, *chkVann = nullptr, *chkFann = nullptr, *chkVLife = nullptr;
    QCheckBox *chkOAssets = nullptr, *chkShowGraph = nullptr;
    QPushButton *cmdGraphModify = nullptr, *cmdPrint = nullptr, *cmdClose = nullptr;

protected:
    AssetAllocationWindow(bool combined, QWidget* parent);
    bool collectOptions() override;
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
    void configureJob(ReportSystem& job) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeOptions();
    void showError(const QString& text);

    bool combined_ = false;
    FontRoles fonts_ = FontRoles::clientReport();
    AssetAllocationOptions options_;
    AssetAllocationResult lastRun_;
};

// The Combined Asset Allocation window: a primary client and any of the
// client's dependents, active holdings only, one combined total.
class CombinedAssetAllocationWindow : public AssetAllocationWindow {
    Q_OBJECT
public:
    explicit CombinedAssetAllocationWindow(QWidget* parent = nullptr);
};
