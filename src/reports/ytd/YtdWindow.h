#pragma once

#include "output/FontRole.h"
#include "reports/ytd/YtdReport.h"
#include "ui/ReportWindow.h"

#include <functional>

class ClientPicker;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

// The Year to Date report window: a client, a product family, the current
// month and year, the history options; a modal product choice, then the job.
class YtdWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit YtdWindow(QWidget* parent = nullptr);
    ~YtdWindow() override;

    // Year lists: 1997 (current year) or 1985 (range) up to one year past today's.
    static QStringList yearList(int firstYear, int todayYear);

    // Opens the family's selection dialog; true when it was confirmed. Tests
    // replace the dialog; the default fills SelectedProducts.
    std::function<bool(ProductFamily family, const ClientKey& client)> productDialog;
    // The information box; tests replace it.
    std::function<void(const QString& text)> informationBox;
    // The Graph Options dialog with the month figures; tests replace it.
    std::function<void(const QStringList& monthFigures)> lineOptionsDialog;

    bool productSelect();
    void cmdGOptsClick();
    YtdOptions currentOptions() const; // what the controls say, without products
    const YtdOptions& lastOptions() const { return options_; }
    FontRoles& fonts() { return fonts_; }

    void printReport(ReportCanvas& canvas) override;
    StatusHookVariant statusVariant() const override { return StatusHookVariant::YearToDate; }
    QString settingsSection() const override;

    ClientPicker* picker = nullptr; // null when the database is not open
    QButtonGroup* prodGroup = nullptr;
    QComboBox *cboMonth = nullptr, *cboYear = nullptr;
    QComboBox *cboYearFrom = nullptr, *cboYearTo = nullptr;
    QCheckBox *chkBalHst = nullptr, *chkGraph = nullptr;
    QCheckBox *chkYearBalHst = nullptr, *chkYearGraph = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdClose = nullptr, *cmdGOpts = nullptr, *cmdEmail = nullptr;

protected:
    bool collectOptions() override;
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
    void configureJob(ReportSystem& job) override;

private:
    QGroupBox* makeFamilyGroup();
    QWidget* makeOptionsPanel();
    QWidget* makeButtons();
    void formCreate();
    bool runProductDialog(ProductFamily family, const ClientKey& client);
    QStringList& selectedProducts() const;

    FontRoles fonts_;
    YtdOptions options_;
};
