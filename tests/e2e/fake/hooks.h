// The hooks a library sets on the thread that loads it, to stand in for what
// the system or a library's own loop does to the program's windows.
#pragma once

namespace fake {

// Sets the hooks the script asks for (refuse_window, take_paint), each logged.
void InstallHooks();

// take_paint: from now on, the next paint of a child window is taken.
void StartTakingPaint();

}  // namespace fake
