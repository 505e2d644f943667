// Steps that change the screen under the running program, as Windows does:
// a new density (WM_DPICHANGED with the suggested rectangle in the program's
// memory), and new system colours.
#pragma once

#include <windows.h>

#include "pixels.h"
#include "session.h"

namespace probe {

// Sends WM_DPICHANGED for `ppi` with `suggested` (the outer rectangle on the
// screen); true if the program answered within timeout_ms.
bool SendDensityChange(Session& s, int ppi, const RECT& suggested, UINT timeout_ms);

// The button face and window text of the program's own process, changed
// with SetSysColors there, and put back when this goes.
class ProgramColours {
 public:
  ProgramColours(Session& s, FaceColours colours);
  ~ProgramColours();
  ProgramColours(const ProgramColours&) = delete;
  ProgramColours& operator=(const ProgramColours&) = delete;
  bool changed() const { return changed_; }

 private:
  Session& s_;
  FaceColours old_;
  bool changed_ = false;
};

// The rows: 96 -> 144 -> 96 -> 192 -> 96, each as the system suggests it,
// with the poll running; the round trips give back the same window and pixels.
void DensityThereAndBack(Session& s);
// The change arrives while a get_temp runs a message loop: applied there.
void DensityInLoopingRead(Session& s);
// The change arrives in the close pause: not seen, and the exit is on time.
void DensityInClosePause(Session& s);
// New colours: the label shows them at once; put back, it shows the old again.
void NewSystemColours(Session& s);

}  // namespace probe
