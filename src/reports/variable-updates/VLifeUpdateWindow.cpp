/*
 * Configures the shared UpdateWindow for the Variable Life report: its caption, object name,
 * picker variant, font roles and printVLifeUpdate as its print routine.
 */
#include "reports/variable-updates/VLifeUpdateWindow.h"

#include "reports/variable-updates/VariableUpdateReports.h"

VLifeUpdateWindow::VLifeUpdateWindow(QWidget* parent)
    : UpdateWindow({variableupdate::VLifeCaption, QStringLiteral("frmVLifeUpdate"),
                       &PickerVariants::VariableLifeUpdate, FontRoleVariant::VariableLifeUpdate,
                       &printVLifeUpdate},
        parent)
{
}
