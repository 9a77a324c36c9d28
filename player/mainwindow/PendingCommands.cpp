// Commands whose work belongs to parts of the player still to come: skins and the settings
// dialog. Their buttons and menu entries are disabled (see connectCommands) until these
// handlers are filled in, so none of them offers a command that does nothing.
#include "TmainFrm.h"

void TmainFrm::N21Click() {}
void TmainFrm::N41Click() {}
void TmainFrm::N23Click() {}
void TmainFrm::N2Click() {}
