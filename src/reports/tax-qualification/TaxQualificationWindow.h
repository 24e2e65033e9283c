#pragma once

#include "output/FontRole.h"
#include "reports/tax-qualification/TaxQualificationReport.h"
#include "ui/ReportWindow.h"

class ClientPicker;
class QCheckBox;
class QPushButton;

// The Tax Qualification Report window: clients marked in the picker and
// narrowed by its tag boxes, the sections to include; landscape pages.
class TaxQualificationWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit TaxQualificationWindow(QWidget* parent = nullptr);
    ~TaxQualificationWindow() override;

    TaxQualificationOptions currentOptions() const; // what the controls say
    const TaxQualificationOptions& lastOptions() const { return options_; }
    FontRoles& fonts() { return fonts_; }

    void printReport(ReportCanvas& canvas) override;
    QString settingsSection() const override;

    ClientPicker* picker = nullptr; // null when the database is not open
    QCheckBox *chkStocks = nullptr, *chkVann = nullptr, *chkAnnuities = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdClose = nullptr;

protected:
    bool collectOptions() override;
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
    void configureJob(ReportSystem& job) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeSidePanel();

    FontRoles fonts_;
    TaxQualificationOptions options_;
};
