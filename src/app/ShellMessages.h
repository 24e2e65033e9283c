#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// Message boxes of the shell, replaceable so tests can see what the user
// would be told without a modal loop.
struct ShellMessages {
    std::function<void(QWidget* parent, const QString& text)> information;
    std::function<void(QWidget* parent, const QString& text)> error;

    static ShellMessages standard(); // QMessageBox, OK button
    static QString applicationTitle() { return QStringLiteral("BRENVOX Merivane"); }
};
