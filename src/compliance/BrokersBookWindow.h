#pragma once

#include "compliance/BrokersBookReport.h"
#include "compliance/ComplianceWindow.h"

// "Broker's Book": the compliance window without product types; no client
// is selected when it opens, and the product kinds are kept per user.
class BrokersBookWindow : public ComplianceWindow {
    Q_OBJECT
public:
    explicit BrokersBookWindow(QWidget* parent = nullptr);

    BrokersBookOptions options() const;
    static BrokersBookWindow* create();

protected:
    void printBlotter(ReportCanvas& canvas, ReportContext& ctx) override;
    void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx) override;
    bool canExport() const override { return true; }
    void exportBlotter(TableExport& out, ReportContext& ctx) override;
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
};
