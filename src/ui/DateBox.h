#pragma once

#include <QString>

class QDateEdit;

// How every date box of the windows shows and reads a date.
QString windowDateFormat();

// A date box named `name`: today, MM/dd/yyyy, with a calendar drop-down.
QDateEdit* makeDateBox(const QString& name);
