// What a test may set of the simulated system, before the run or during it.
#pragma once

#include "vcl/backend.h"

namespace vcl::sim {

// How the making of a window goes: as asked; refused by the system, as when
// the desktop heap or the handle quota is spent (Create answers 0); or out of
// memory for the backend's own state (Create throws std::bad_alloc).
enum class Creation { Succeeds, Refused, OutOfMemory };

struct Settings {
  int MonitorPixelsPerInch = 96;    // every window is on this monitor
  TRect WorkArea{0, 0, 1024, 738};  // the monitor less its taskbar: a maximised window's outer size
  ShowCommand LaunchShow = ShowCommand::Default;  // what the launcher asked
  String DecimalSeparator = L".";
  bool Sse = true;  // the host has it (every x86-64 does); false: the core leaves MXCSR alone
  bool TimersFail = false;  // StartTimer answers "no timer left"
  // A change of density first asks the window for its size there, and
  // suggests that (Windows 10 1703 on); else it suggests its own scaling.
  bool AsksOuterSize = false;
  Creation FormWindows = Creation::Succeeds;
  Creation LabelWindows = Creation::Succeeds;
  bool PaintFails = false;         // a paint runs out of memory (std::bad_alloc)
  bool LocaleFails = false;        // so does reading the regional settings
  unsigned ErrorBoxStaysMs = 0;    // the box's own loop runs the thread's events this long
  long long GiveUpAt = 3'600'000;  // the loop stops here whatever happens
};

}  // namespace vcl::sim
