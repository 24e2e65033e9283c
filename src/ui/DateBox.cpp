/*
 * Builds the windows' date boxes, each starting on today with one shared display format and a
 * calendar drop-down.
 */
#include "ui/DateBox.h"

#include <QDateEdit>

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
