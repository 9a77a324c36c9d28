#pragma once

#include "SetupState.h"

class IniFile;
class QWidget;

// "系统设置" as the main window runs it: a new dialog owned by `owner`, filled from `before`,
// run modally through the dialog seam. True on OK, with the state to apply in *after.
bool RunSetupDialog(QWidget *owner, IniFile *settings, const SetupState &before,
                    SetupState *after);
