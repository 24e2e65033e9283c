/*
 * Configures UpdateWindow for the Variable Life report with its picker variant, its font roles and
 * PrintVLifeUpdate as the print routine.
 */
#include "reports/vupdate/TfrmVLifeUpdate.h"

#include "reports/vupdate/VUpdateReport.h"

TfrmVLifeUpdate::TfrmVLifeUpdate(QWidget* parent)
    : UpdateWindow({vupdate::VLifeCaption, QStringLiteral("frmVLifeUpdate"),
                       &PickerVariants::VariableLifeUpdate, FontRoleVariant::VariableLifeUpdate,
                       &PrintVLifeUpdate},
        parent)
{
}
