/*
 * Factories for the date boxes, check boxes and buttons the report windows share, each tagged with
 * the given object name and returned without a parent, so the caller must place it where it will
 * be owned.
 */
#include "ui/WindowControls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>

QString windowDateFormat()
{
    return QStringLiteral("MM/dd/yyyy");
}

QDateEdit* makeDateBox(const QString& name)
{
    auto* edit = new QDateEdit(QDate::currentDate());
    edit->setObjectName(name);
    edit->setDisplayFormat(windowDateFormat());
    edit->setCalendarPopup(true);
    return edit;
}

QCheckBox* makeCheckedBox(const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    box->setChecked(true);
    return box;
}

QPushButton* makeButton(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}
