#pragma once

#include "ui/ReportWindow.h"

// Stands in for a report whose own window has not been written yet.
class PlaceholderReportWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit PlaceholderReportWindow(const QString& caption, QWidget* parent = nullptr);

    static QString notice();

    void printReport(ReportCanvas&) override { }
};
