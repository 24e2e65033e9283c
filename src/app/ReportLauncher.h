#pragma once

#include "ReportCatalogue.h"
#include "ShellMessages.h"

#include <QHash>
#include <QPointer>

// Opens report windows: one window per report at a time (the open one comes
// to the front with a notice), the pcrd.db precondition, the hourglass.
class ReportLauncher {
public:
    ReportLauncher(const ReportCatalogue& catalogue, ShellMessages messages);

    void setDataDir(const QString& dir) { dataDir_ = dir; }
    void setParentWindow(QWidget* parent) { parent_ = parent; }

    // The window opened or brought forward; null when none opened.
    QWidget* openReport(const QString& id);
    // The window this launcher opened last for the report, while it lives.
    QWidget* lastWindow(const QString& id) const { return last_.value(id); }

    static QString oneInstanceNotice();
    static QString pcrdNotice();
    static QString makerWebAddress();

private:
    QWidget* createWindow(const ReportEntry& entry);
    bool pcrdExists() const;

    const ReportCatalogue& catalogue_;
    ShellMessages messages_;
    QString dataDir_;
    QPointer<QWidget> parent_;
    QHash<QString, QPointer<QWidget>> last_;
};
