/*
 * Configures UpdateWindow for the Variable Annuity report, with standard font roles and
 * PrintVannUpdate as the print routine.
 */
#include "reports/vupdate/TfrmVannUpdate.h"

#include "reports/vupdate/VUpdateReport.h"

TfrmVannUpdate::TfrmVannUpdate(QWidget* parent)
    : UpdateWindow(
        {vupdate::VannCaption, QStringLiteral("frmVannUpdate"),
            &PickerVariants::VariableAnnuityUpdate, FontRoleVariant::Standard, &PrintVannUpdate},
        parent)
{
}
