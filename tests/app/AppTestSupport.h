#pragma once

#include "app/MainWindow.h"
#include "app/ShellMessages.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QWidget>

// Records what the shell would have told the user.
struct MessageLog {
    QStringList information;
    QStringList errors;

    ShellMessages hooks()
    {
        ShellMessages m;
        m.information = [this](QWidget*, const QString& text) { information.append(text); };
        m.error = [this](QWidget*, const QString& text) { errors.append(text); };
        return m;
    }
};

// Closes and deletes every top-level window a test left open.
inline void closeTopLevels()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->close();
    QApplication::processEvents();
}
