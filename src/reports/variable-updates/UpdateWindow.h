#pragma once

#include "output/FontRole.h"
#include "reports/variable-updates/UpdateStatement.h"
#include "ui/PickerVariant.h"
#include "ui/ReportWindow.h"

#include <functional>

class ClientPicker;
class QPushButton;

// The window both update reports share: the client picker with its tag
// boxes, quick search and Select All / Deselect All, Print / Preview and
// Close. It only collects UpdateOptions; the print routine is the report's.
class UpdateWindow : public ReportWindow {
    Q_OBJECT
public:
    // The information box; tests replace it.
    std::function<void(const QString& text)> informationBox;

    // The selected rows in grid order with their tags, and the tag texts.
    UpdateOptions currentOptions() const;
    const UpdateOptions& lastOptions() const { return options_; }
    FontRoles& fonts() { return fonts_; }

    void printReport(ReportCanvas& canvas) override;
    QString settingsSection() const override;

    ClientPicker* picker = nullptr; // null when the database is not open
    QPushButton *cmdPrint = nullptr, *cmdClose = nullptr;

protected:
    using PrintRoutine = int (*)(ReportCanvas&, ReportContext&, const UpdateOptions&);
    struct Kind {
        QString caption; // also the settings store's window name
        QString objectName;
        const PickerVariant* picker;
        FontRoleVariant fonts;
        PrintRoutine print;
    };
    UpdateWindow(const Kind& kind, QWidget* parent);

    bool collectOptions() override;
    void readSettings(const SettingsStore& store, const QString& section) override;
    void writeSettings(SettingsStore& store, const QString& section) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeButtons();

    Kind kind_;
    FontRoles fonts_;
    UpdateOptions options_;
};
