#pragma once

#include "mail/EmailSettings.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QUrl;
class EmailSettingsDialog;

// What the "Email To" dialog asks of the desktop; tests replace these to
// drive the dialog without real message boxes, file dialogs or browsers.
struct EmailDialogHooks {
    std::function<bool(QWidget*, const QString&)> askYesNo; // warning, true for Yes
    std::function<void(QWidget*, const QString&)> inform;
    std::function<void(QWidget*, const QString&)> showError;
    std::function<QString(QWidget*)> askSaveFileName; // empty when cancelled
    std::function<bool(const QUrl&)> openUrl;
    std::function<void(EmailSettingsDialog&)> runSettings; // shows it modally

    static EmailDialogHooks standard();
};

// "Email To": sends the report files of attachments (the first is the report
// itself) with a subject and a short message, previews the report in the
// system's browser or saves a copy of it.
class EmailDialog : public QDialog {
    Q_OBJECT
public:
    // Opening asks to set up e-mail when programDir has no email.ini yet; the
    // settings are then read once and stay fixed while the dialog is open.
    EmailDialog(const QString& programDir, const QStringList& attachments,
        QWidget* parent = nullptr, EmailDialogHooks hooks = EmailDialogHooks::standard());

    QLineEdit* txtEmailAddress;
    QPushButton* cmdSend;
    QPushButton* cmdPreview;
    QPushButton* cmdSave;
    QPushButton* cmdClose;
    QLineEdit* txtSubject;
    QPlainTextEdit* memEmail;
    QStatusBar* statusBar;
    QProgressBar* barProgress; // status panel 1
    QLabel* lblStatus; // status panel 2

    const EmailSettings& settings() const { return settings_; }

    void cmdSendClick();
    void cmdPreviewClick();
    void cmdSaveClick();

public slots:
    void reject() override;

private:
    void buildLayout();
    void loadSettings(const QString& programDir);
    void showProgress(qint64 sent, qint64 total);
    QString reportFile() const;

    QStringList attachments_;
    EmailSettings settings_;
    EmailDialogHooks hooks_;
    bool sending_ = false;
};
