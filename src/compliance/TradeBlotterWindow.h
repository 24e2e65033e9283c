#pragma once

#include "compliance/ComplianceWindow.h"
#include "compliance/TradeBlotterReport.h"

// "Trade Blotter": the compliance window with the trade blotter's options.
class TradeBlotterWindow : public ComplianceWindow {
    Q_OBJECT
public:
    explicit TradeBlotterWindow(QWidget* parent = nullptr);

    // The options as the window shows them now (lists as last built).
    TradeBlotterOptions options() const;

    // Builds and fills a window; the catalogue's factory.
    static TradeBlotterWindow* create();

protected:
    void printBlotter(ReportCanvas& canvas, ReportContext& ctx) override;
    void printHtmlEdition(ReportCanvas& canvas, ReportContext& ctx) override;
    bool canExport() const override { return true; }
    void exportBlotter(TableExport& out, ReportContext& ctx) override;
};
