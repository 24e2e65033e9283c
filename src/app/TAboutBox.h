#pragma once

#include <QDialog>

// The program's about box: maker, picture, version and build date.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    static QString versionText();
};
