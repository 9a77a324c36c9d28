/*
 * Runs the settings dialog modally and, only on OK, builds the new state from the dialog's
 * controls on top of before.
 */
#include "SetupDialog.h"

#include "Dialogs.h"
#include "TsetupDlg.h"

bool RunSetupDialog(QWidget *owner, IniFile *settings, const SetupState &before,
                    SetupState *after)
{
    TsetupDlg dialog(settings, owner);
    dialog.fill(before);
    if (Dialogs::provider().execDialog(&dialog) != QDialog::Accepted)
        return false;
    *after = dialog.resultState(before);
    return true;
}
