/*
 * Helpers the report windows share: errors shown through ReportWindow's injected showError
 * service, a guarded runner for set-up steps and actions, the standard Print / Preview and Close
 * buttons wired to the window, and a client picker that becomes a notice when the program has no
 * database.
 */
#include "ui/WindowParts.h"

#include "ui/ClientPicker.h"
#include "ui/ReportJobChecks.h"
#include "ui/ReportWindow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <exception>

void showWindowError(QWidget& window, const QString& text)
{
    if (ReportWindow::services().showError)
        ReportWindow::services().showError(&window, text);
    else
        QMessageBox::critical(&window, window.windowTitle(), text);
}

bool runWindowStep(QWidget& window, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        if (ReportWindow::services().showError)
            ReportWindow::services().showError(&window, QString::fromUtf8(e.what()));
        return false;
    }
}

void makeReportButtons(ReportWindow& window, QPushButton*& print, QPushButton*& close,
    const QString& printCaption, const QString& closeCaption)
{
    print = new QPushButton(printCaption);
    print->setObjectName(QStringLiteral("cmdPrint"));
    close = new QPushButton(closeCaption);
    close->setObjectName(QStringLiteral("cmdClose"));
    QObject::connect(print, &QPushButton::clicked, &window, [&window] { window.cmdPrintClick(); });
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
}

ClientPicker* addClientPicker(QBoxLayout& layout, QWidget* parent, const PickerVariant& variant)
{
    ClientDatabase* db = ReportWindow::services().database;
    if (!db) {
        layout.addWidget(new QLabel(databaseNotOpenMessage()), 1);
        return nullptr;
    }
    auto* picker = new ClientPicker(*db, variant, parent);
    layout.addWidget(picker, 1);
    return picker;
}
