#pragma once

#include <QDialog>

// The program's about box: maker, picture, version and build date.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    static QString versionText();
};
