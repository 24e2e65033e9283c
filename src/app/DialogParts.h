#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;

// A row with one default button in its middle that accepts the dialog.
QHBoxLayout* centredOkRow(QDialog* dialog, const QString& caption, const QString& objectName);
