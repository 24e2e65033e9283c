#pragma once

#include "ShellMessages.h"

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// "Report Setup": edits the disclaimer printed at the foot of client
// reports. Save writes Disclaim.txt and refreshes the disclaimer lines;
// Cancel writes nothing.
class DisclaimerSetupDialog : public QDialog {
    Q_OBJECT
public:
    DisclaimerSetupDialog(const QString& programDir, QStringList* disclaimerLines,
        ShellMessages messages, QWidget* parent = nullptr);

    static QStringList defaultLines();
    QString filePath() const;

    QPlainTextEdit* txtDisclaimer() const { return txtDisclaimer_; }
    QStringList lines() const;
    void setLines(const QStringList& lines);

    // Writes the file; on failure says why and keeps the dialog open.
    void cmdSaveClick();

private:
    bool writeFile(const QStringList& lines, QString* error) const;

    QString programDir_;
    QStringList* disclaimerLines_;
    ShellMessages messages_;
    QPlainTextEdit* txtDisclaimer_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
