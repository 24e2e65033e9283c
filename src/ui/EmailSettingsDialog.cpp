/*
 * Edits the three e-mail settings: the fields start from what EmailSettings::load returns for
 * programDir, and Ok saves them back, accepting only when the save succeeds. A failed save is
 * reported through the replaceable showError and keeps the dialog open.
 */
#include "ui/EmailSettingsDialog.h"

#include "mail/EmailSettings.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// showError defaults to a critical message box; being a public member, it can be swapped after
// construction and before Ok is clicked.
EmailSettingsDialog::EmailSettingsDialog(const QString& programDir, QWidget* parent)
    : QDialog(parent)
    , txtAddress(new QLineEdit(this))
    , txtHostName(new QLineEdit(this))
    , txtUserName(new QLineEdit(this))
    , cmdOk(new QPushButton(QStringLiteral("&Ok"), this))
    , showError([](QWidget* w, const QString& text) {
        QMessageBox::critical(w, QStringLiteral("Email Settings"), text);
    })
    , programDir_(programDir)
{
    setObjectName(QStringLiteral("TfrmEmailSettings"));
    setWindowTitle(QStringLiteral("Email Settings"));
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    txtHostName->setObjectName(QStringLiteral("txtHostName"));
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));

    auto* group = new QGroupBox(QStringLiteral("Settings"), this);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Email Address"), txtAddress);
    form->addRow(QStringLiteral("Outgoing Mail Server (SMTP)"), txtHostName);
    form->addRow(QStringLiteral("User Name"), txtUserName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // As the default button, Ok is also triggered by Enter in any field.
    cmdOk->setDefault(true);

    // The fields show the saved values, or whatever load yields when nothing has been saved yet.
    const EmailSettings settings = EmailSettings::load(programDir_);
    txtAddress->setText(settings.Address);
    txtHostName->setText(settings.HostName);
    txtUserName->setText(settings.UserName);
    connect(cmdOk, &QPushButton::clicked, this, &EmailSettingsDialog::cmdOkClick);
}

void EmailSettingsDialog::cmdOkClick()
{
    const EmailSettings settings {txtAddress->text(), txtHostName->text(), txtUserName->text()};
    QString error;
    if (!settings.save(programDir_, &error)) {
        showError(this, error); // the dialog stays open so nothing typed is lost
        return;
    }
    // Accepted only after a successful save, so a caller running exec() sees Accepted only when
    // the file was written.
    accept();
}
