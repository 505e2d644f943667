// What the window's class gives the user: the icon the title bar, the
// taskbar and Alt+Tab show, and the mouse pointer over the window. Both are
// read inside the program's process (in_program.dll), where they live.
#pragma once

#include "session.h"

namespace probe {

// The form's class icon, drawn inside the program's process, is pixel for
// pixel the exe's own icon resource (1) at the same size, drawn here.
void ExpectOwnIcon(Session& s);

// Over the form and its label the pointer is the standard arrow.
void ExpectArrowCursor(Session& s);

}  // namespace probe
