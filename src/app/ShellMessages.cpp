/*
 * Builds the default message functions: each shows a modal box titled with the application title,
 * parented to the given widget.
 */
#include "ShellMessages.h"

#include <QMessageBox>

ShellMessages ShellMessages::standard()
{
    ShellMessages m;
    m.information = [](QWidget* parent, const QString& text) {
        QMessageBox::information(parent, applicationTitle(), text);
    };
    m.error = [](QWidget* parent, const QString& text) {
        QMessageBox::critical(parent, applicationTitle(), text);
    };
    return m;
}
