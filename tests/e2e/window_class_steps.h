// What the window's class gives the user: the icon the title bar, the
// taskbar and Alt+Tab show, and the mouse pointer over the window. Both are
// read inside the program's process (in_program.dll), where they live.
#pragma once

#include "session.h"

namespace probe {

// The icons the window shows in its title bar and on the taskbar (its own,
// WM_GETICON's, drawn inside the program's process) are as large as the
// system makes them at the window's density `ppi`, and pixel for pixel the
// exe's image of that size (resource 1), drawn here.
void ExpectOwnIcon(Session& s, int ppi);

// Over the form and its label the pointer is the standard arrow.
void ExpectArrowCursor(Session& s);

}  // namespace probe
