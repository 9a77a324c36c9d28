#pragma once

#include <QString>

// Ends the first running process of this user, other than the calling one, whose program
// file name equals fileName without regard to letter case. The process is killed at once and
// gets no chance to save anything. Returns whether such a process was found.
bool KillProcess(const QString &fileName);

// Ends the process with this id when it belongs to this user, is not the caller, and its
// program file name equals fileName without regard to letter case. The name check guards
// against an id that a finished process left behind and another program now has.
bool KillProcessWithId(qint64 pid, const QString &fileName);
