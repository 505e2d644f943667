#include "monitor_steps.h"

#include <string>
#include <vector>

#include "clock.h"
#include "density.h"
#include "desktop.h"
#include "launch_steps.h"
#include "layout_steps.h"
#include "steps.h"
#include "user_separator.h"

namespace probe {
using namespace test_support;
namespace {

bool OnMonitor(HWND window, const MONITORINFO& monitor) {
  const RECT on = MonitorOf(window).rcMonitor;
  return EqualRect(&on, &monitor.rcMonitor) != 0;
}

// Moved as a drag leaves it, 64 and 48 px into the monitor's work area,
// its size as it is, or as a change of density there makes it.
RECT MoveOnto(Session& s, const MONITORINFO& monitor, const std::string& name) {
  const RECT had = WindowRect(s.form());
  if (!OnMonitor(s.form(), monitor))
    SetWindowPos(s.form(), nullptr, monitor.rcWork.left + 64, monitor.rcWork.top + 48, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  s.report.Require(WaitUntil([&] { return OnMonitor(s.form(), monitor); }, 3000, 5),
                   "the window is on " + name + ", " + Place(monitor.rcMonitor) + " (work area " +
                       Place(monitor.rcWork) + ")",
                   Place(WindowRect(s.form())) + ", from " + Place(had));
  return WindowRect(s.form());
}

void MaximiseAndRestoreOn(Session& s, const MONITORINFO& monitor, const std::string& name,
                          const std::string& tag) {
  const RECT place = MoveOnto(s, monitor, name);
  // Sent, not posted: it returns once the window is there, sized and laid out.
  DWORD_PTR result = 0;
  SendMessageTimeoutW(s.form(), WM_SYSCOMMAND, SC_MAXIMIZE, 0, SMTO_NORMAL, 3000, &result);
  s.report.Require(IsZoomed(s.form()) != 0, "on " + name + " the window is maximised");
  s.report.Expect(OnMonitor(s.form(), monitor), "it is maximised on " + name,
                  Place(MonitorOf(s.form()).rcMonitor));
  ExpectMaximised(s);  // filling the work area of the monitor it is on
  RestoreWindow(s);
  const RECT back = WindowRect(s.form());
  s.report.Expect(EqualRect(&back, &place) != 0,
                  "restored, it is back at " + Place(place) + " on " + name, Place(back));
  ExpectLabelAtRuleSize(s, Shown(235), tag);
}

}  // namespace

void MaximisedOnEachMonitor(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  WaitForText(s, Shown(235));
  const MONITORINFO own = MonitorOf(s.form());
  MaximiseAndRestoreOn(s, own, "its own monitor", "own");
  const std::vector<MONITORINFO> monitors = Monitors();
  const MONITORINFO* second = nullptr;
  for (const MONITORINFO& monitor : monitors)
    if (!EqualRect(&monitor.rcMonitor, &own.rcMonitor) && !second) second = &monitor;
  if (second)
    MaximiseAndRestoreOn(s, *second, "the second monitor", "second");
  else
    s.report.PartNotRunHere("on a second monitor: the system has " +
                            std::to_string(monitors.size()) + " monitor");
  CloseAndExpectExit(s);
}

}  // namespace probe
