#pragma once

#include "reports/transaction-blotter/TransactionBlotterReport.h"
#include "ui/ReportWindow.h"

#include <functional>

class ClientPicker;
class MultiSelectGrid;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

// The Transaction blotter window: a date range, a product family, the
// transaction types and clients marked in two lists, an optional agent and
// separate pages; landscape pages in fixed fonts.
class TransactionBlotterWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit TransactionBlotterWindow(QWidget* parent = nullptr);
    ~TransactionBlotterWindow() override;

    // The information box; tests replace it.
    std::function<void(const QString& text)> informationBox;

    TransactionBlotterOptions currentOptions() const; // what the controls say
    const TransactionBlotterOptions& lastOptions() const { return options_; }

    void printReport(ReportCanvas& canvas) override;
    QString settingsSection() const override;

    QDateEdit *StartDate = nullptr, *EndDate = nullptr;
    QButtonGroup* family = nullptr;
    QRadioButton *chkStocks = nullptr, *chkVann = nullptr, *chkVLife = nullptr;
    QCheckBox* chkSeperate = nullptr;
    MultiSelectGrid* gridTxTypes = nullptr;
    QPushButton *cmdTypesSelectAll = nullptr, *cmdTypesDeselectAll = nullptr;
    ClientPicker* gridClients = nullptr; // null when the database is not open
    QCheckBox* chkUseAgent = nullptr;
    QComboBox* cboAgentLookup = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdClose = nullptr;
    QPushButton* cmdExport = nullptr; // the rows as XLSX or CSV
    bool canExport() const override { return true; }

protected:
    bool collectOptions() override;
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
    void configureJob(ReportSystem& job) override;
    void exportRows(TableExport& out, ReportContext& ctx) override;

private:
    QWidget* makeOptionsPanel();
    QWidget* makeTypesPanel();
    QWidget* makeButtons();
    void formCreate();

    TransactionBlotterOptions options_;
};
