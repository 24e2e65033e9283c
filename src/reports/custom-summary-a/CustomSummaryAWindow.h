#pragma once

#include "reports/custom-summary-a/CustomSummaryAReport.h"
#include "ui/ReportWindow.h"

#include <functional>

class ClientPicker;
class QCheckBox;
class QComboBox;
class QPushButton;

// The Custom Client Summary A window: primary clients (several), their
// dependents, the tag boxes and a filter that lists only one agent's
// clients. The job prints one landscape summary per marked client that the
// tag boxes let through, in list order.
class CustomSummaryAWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit CustomSummaryAWindow(QWidget* parent = nullptr);
    ~CustomSummaryAWindow() override;

    std::function<void(const QString& text)> errorBox; // tests replace it

    CustomSummaryAOptions currentOptions() const;
    const CustomSummaryAOptions& lastOptions() const { return options_; }

    // Rebuilds the client list for the agent filter as it stands.
    void applyAgentFilter();

    void printReport(ReportCanvas& canvas) override;

    ClientPicker* picker = nullptr; // null when the database is not open
    QCheckBox* chkEnableAgent = nullptr;
    QComboBox* cboRep = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdClose = nullptr;

    // The client list queries: all primary clients, or one agent's.
    static const QString AllClientsQuery;
    static const QString AgentClientsQuery; // :P1 = the agent's name

protected:
    bool collectOptions() override;
    void configureJob(ReportSystem& job) override;

private:
    QWidget* makeOptionsPanel();
    void loadAgents();

    CustomSummaryAOptions options_;
};
