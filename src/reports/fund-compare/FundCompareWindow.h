#pragma once

#include "chart/Chart.h"
#include "reports/fund-compare/FundCompareReport.h"
#include "ui/ReportWindow.h"

#include <functional>
#include <optional>

class ChartPreview;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableView;
class QueryRowsModel;

// The Fund Performance Comparison window: funds from the shared fund list,
// each "Add to Graph" one line of its prices between the two dates. The
// chart is printed (or previewed, or saved as PDF) in the chosen orientation,
// or saved as a bitmap.
class FundCompareWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit FundCompareWindow(QWidget* parent = nullptr);
    ~FundCompareWindow() override;

    // Dialogs; tests replace them.
    std::function<void(const QString& text)> infoBox;
    std::function<bool(const QString& text)> confirmBox; // Yes / No
    std::function<QString()> askBitmapFile; // "" when cancelled

    Chart& chart() { return chart_; }
    std::optional<FundKey> currentFund() const;
    int fundCount() const;

    void cmdAddToGraphClick();
    void cmdSaveBMPClick();
    void cChartClickSeries(int index);
    void txtSearchChange(const QString& text);

    void printReport(ReportCanvas& canvas) override;
    QString settingsSection() const override;
    bool usesStatusHook() const override { return false; }

    QTableView* prodGrid = nullptr;
    QLineEdit* txtSearch = nullptr;
    QDateEdit *startDate = nullptr, *endDate = nullptr;
    QCheckBox* chkLegend = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QComboBox* cboPOptions = nullptr;
    QPushButton *cmdAddToGraph = nullptr, *cmdPrint = nullptr, *cmdSaveBMP = nullptr;
    ChartPreview* cChart = nullptr;

protected:
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
    void configureJob(ReportSystem& job) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeFundPanel();
    QWidget* makeOptionsPanel();
    void openFundList();
    void redraw();
    void sizeColumns();

    Chart chart_;
    QueryRowsModel* funds_ = nullptr;
};
