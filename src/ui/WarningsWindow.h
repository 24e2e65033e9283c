#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

// The "Report Warnings" window: the warnings of the last job, read only.
class WarningsWindow : public QDialog {
    Q_OBJECT
public:
    // Each warning is a complete line; its trailing line break is optional.
    explicit WarningsWindow(const QStringList& warnings, QWidget* parent = nullptr);

    QString text() const;

private:
    QPlainTextEdit* memWarnings;
};

// The warning sign of the window and of a report's status bar.
QPixmap warningPicture(int size);
