#pragma once

#include "compliance/ChecksReport.h"
#include "compliance/ComplianceWindow.h"

// "Check Receipts and Disbursement Blotter": the compliance window with a
// company grid, five product kinds, the sort order and the headings' shade
// colour; kinds, fonts and colour are kept per user, the dates always start
// as the current calendar year.
class ChecksWindow : public ComplianceWindow {
    Q_OBJECT
public:
    explicit ChecksWindow(QWidget* parent = nullptr);

    QCheckBox* chkAnnuities = nullptr;
    QCheckBox* chkPolicies = nullptr;
    QComboBox* cboSort = nullptr;
    QComboBox* cboColor = nullptr;

    ChecksOptions options() const;
    static ChecksWindow* create();

protected:
    void printBlotter(ReportCanvas& canvas, ReportContext& ctx) override;
    void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx) override;
    bool canExport() const override { return true; }
    void exportBlotter(TableExport& out, ReportContext& ctx) override;
    void describeRun(RunRecord& record) const override;
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
    void showEvent(QShowEvent* event) override;
};
