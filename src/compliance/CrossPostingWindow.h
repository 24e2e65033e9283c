#pragma once

#include "compliance/ComplianceWindow.h"
#include "compliance/CrossPostingReport.h"

class QRadioButton;

// "Cross Posting Report": the compliance window with a company grid and one
// product kind chosen by radio buttons; product types and companies start
// unselected.
class CrossPostingWindow : public ComplianceWindow {
    Q_OBJECT
public:
    explicit CrossPostingWindow(QWidget* parent = nullptr);

    QRadioButton* rbStocks = nullptr;
    QRadioButton* rbVann = nullptr;
    QRadioButton* rbVLife = nullptr;

    CrossPostingOptions options() const;
    static CrossPostingWindow* create();

protected:
    void printBlotter(ReportCanvas& canvas, ReportContext& ctx) override;
    void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx) override;
    bool canExport() const override { return true; }
    void exportBlotter(TableExport& out, ReportContext& ctx) override;
};
