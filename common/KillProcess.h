#pragma once

#include <QString>

// Ends the first running process of this user, other than the calling one, whose program
// file name equals fileName without regard to letter case. The process is killed at once and
// gets no chance to save anything. Returns whether such a process was found.
bool KillProcess(const QString &fileName);
