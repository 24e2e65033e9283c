#pragma once

#include <QString>

#include <functional>

struct PickerVariant;

class ClientPicker;
class QBoxLayout;
class QPushButton;
class QWidget;
class ReportWindow;

// Pieces every report window has in the same form.

// Shows a window's error through the program's error service, or in a
// message box when no service is set.
void showWindowError(QWidget& window, const QString& text);

// Runs one step of a window's set-up or of a user action. A failure ends the
// step; its message goes to the program's error service when one is set.
// Answers whether the step finished.
bool runWindowStep(QWidget& window, const std::function<void()>& step);

// Makes the Print / Preview and Close buttons: Print runs the window's job,
// Close closes it. The caller places them.
void makeReportButtons(ReportWindow& window, QPushButton*& print, QPushButton*& close,
    const QString& printCaption = QStringLiteral("Print / Preview"),
    const QString& closeCaption = QStringLiteral("Close"));

// Adds the client picker of `variant` over the program's database to the
// window's layout (taking the spare room), or the note that the database is
// not open. Answers the picker, null without a database.
ClientPicker* addClientPicker(QBoxLayout& layout, QWidget* parent, const PickerVariant& variant);
