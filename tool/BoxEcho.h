#pragma once

// For tests that run the tool as a process of its own: with VELMARIS_TOOL_BOX_ECHO=1 in the
// environment, every message box is written to standard error as one line,
// "box<TAB>icon<TAB>caption<TAB>text" (icon: none, information, warning, error, question),
// and is not shown. A question is answered with OK (or Yes). The tool reads no other variable.
namespace BoxEcho {

// Installs the echo when the variable asks for it; the real boxes otherwise.
void installIfRequested();
// Without a display no box can be shown: each message goes to standard error as one line,
// "caption: text", unless the variable above asked for its own form.
void installForNoDisplay();

} // namespace BoxEcho
