#pragma once

#include <QString>

class QCheckBox;
class QDateEdit;
class QPushButton;

// Small controls the report windows build the same way; `name` is the
// object name their stored settings and tests look for.

// How every date box of the windows shows and reads a date.
QString windowDateFormat();

// A date box: today, MM/dd/yyyy, with a calendar drop-down.
QDateEdit* makeDateBox(const QString& name);

// A check box, checked as the windows open.
QCheckBox* makeCheckedBox(const QString& name, const QString& caption);

QPushButton* makeButton(const QString& name, const QString& caption);
