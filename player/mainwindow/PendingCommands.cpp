// Commands whose work belongs to parts of the player still to come: disc handling, media
// search, media properties, online update, help, about
// and lyrics. Their buttons and menu entries are disabled (see connectCommands)
// until these handlers are filled in, so none of them offers a command that does nothing.
#include "TmainFrm.h"

void TmainFrm::SpeedButton4Click() {}
void TmainFrm::SpeedButton6Click() {}
void TmainFrm::aboutbtnClick() {}
void TmainFrm::ejectbtnClick() {}
void TmainFrm::N14Click() {}
void TmainFrm::N13Click() {}
void TmainFrm::P1Click() {}
void TmainFrm::P3Click() {}
void TmainFrm::H1Click() {}
void TmainFrm::N17Click() {}
