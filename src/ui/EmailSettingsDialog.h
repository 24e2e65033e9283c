#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

// "Email Settings": sender, SMTP server and greeting name in email.ini.
// "&Ok" writes the file; closing otherwise leaves it as it was.
class EmailSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit EmailSettingsDialog(const QString& programDir, QWidget* parent = nullptr);

    QLineEdit* txtAddress;
    QLineEdit* txtHostName;
    QLineEdit* txtUserName;
    QPushButton* cmdOk;

    // Shows a problem writing the file; tests replace it.
    std::function<void(QWidget*, const QString&)> showError;

private:
    void cmdOkClick();

    QString programDir_;
};
