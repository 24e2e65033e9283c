#pragma once

#include "output/FontRole.h"
#include "reports/portfolio-performance/PortfolioPerformanceReport.h"
#include "ui/ReportWindow.h"

#include <functional>

class ClientPicker;
class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QPushButton;

// The Portfolio Performance window: the people (several rows of the grid),
// the evaluation period and how the percentage change is found; the job
// prints in landscape and collects warnings.
class PortfolioPerformanceWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit PortfolioPerformanceWindow(QWidget* parent = nullptr);
    ~PortfolioPerformanceWindow() override;

    // The error box; tests replace it.
    std::function<void(const QString& text)> errorBox;

    PortfolioPerformanceOptions currentOptions() const; // what the controls say now
    const PortfolioPerformanceOptions& lastOptions() const { return options_; }
    FontRoles& fonts() { return fonts_; }

    void printReport(ReportCanvas& canvas) override;
    QString settingsSection() const override;

    ClientPicker* picker = nullptr; // null when the database is not open
    QDateEdit *dateStart = nullptr, *dateEnd = nullptr;
    QGroupBox* grpPercentChange = nullptr;
    QButtonGroup* percentGroup = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdClose = nullptr;

protected:
    bool collectOptions() override;
    bool collectsWarnings() const override { return true; }
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
    void configureJob(ReportSystem& job) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeOptionsPanel();
    void formCreate();

    FontRoles fonts_;
    PortfolioPerformanceOptions options_;
};
