/*
 * Builds a row with one default button between two stretches, so the button stays centred;
 * clicking it accepts the given dialog.
 */
#include "app/DialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* centredOkRow(QDialog* dialog, const QString& caption, const QString& objectName)
{
    auto* ok = new QPushButton(caption);
    ok->setObjectName(objectName);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addStretch();
    return row;
}
