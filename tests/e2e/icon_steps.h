// The program's icon where the user sees it: the title bar, the taskbar and
// Alt+Tab show the icon of the window's class.
#pragma once

#include "session.h"

namespace probe {

// The form's class icon, drawn inside the program's process, is pixel for
// pixel the exe's own icon resource (1) at the same size, drawn here.
void ExpectOwnIcon(Session& s);

}  // namespace probe
