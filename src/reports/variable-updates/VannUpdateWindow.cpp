/*
 * Configures the shared UpdateWindow for the Variable Annuity report, with the standard font roles
 * and printVannUpdate as its print routine.
 */
#include "reports/variable-updates/VannUpdateWindow.h"

#include "reports/variable-updates/VariableUpdateReports.h"

VannUpdateWindow::VannUpdateWindow(QWidget* parent)
    : UpdateWindow(
        {variableupdate::VannCaption, QStringLiteral("frmVannUpdate"),
            &PickerVariants::VariableAnnuityUpdate, FontRoleVariant::Standard, &printVannUpdate},
        parent)
{
}
