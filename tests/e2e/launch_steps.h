// Steps of the rows that start the program as a launcher does: asking a show
// state for its first window (a shortcut's "Run" field, `start /min`, a
// scheduled task), or from a folder of its own with another current folder.
#pragma once

#include <windows.h>

#include <string>

#include "handles.h"
#include "session.h"

namespace probe {

// Started without its kelvralib.dll, the program never runs: no window
// shows, and Windows ends the process with STATUS_DLL_NOT_FOUND.
void ExpectRefusedWithoutLibrary(Session& s);

// A window of the probe's in the foreground: the one the user is in while
// the program starts. It goes with this. Where the system refuses the probe
// the foreground (Windows' foreground lock), the focus checks are a part not
// run here: the window in front stays what they watch.
class UserWindow {
 public:
  explicit UserWindow(Session& s);
  HWND get() const { return window_.get(); }
  // The window in front once the probe's asked for the foreground.
  HWND front() const { return front_; }

 private:
  test_support::OwnWindow window_;
  HWND front_ = nullptr;
};

// The foreground window is still the one in front before the start (the
// user's): the program took no focus.
void ExpectFocusKept(Session& s, const UserWindow& user);

// Starts the program asking for `show` (an SW_ value) and waits for its
// window: visible, or with `shown` false, there at all.
void StartShownAs(Session& s, WORD show, bool shown = true);

// Maximised the moment it shows: its client area spans its monitor's work
// area below the title bar, the label all of it.
void ExpectMaximised(Session& s);

// Minimised, with its title on the taskbar: a visible top-level window that
// no window owns and that is no tool window, as the taskbar lists them.
void ExpectMinimisedOnTaskbar(Session& s, const std::wstring& title);

// The title bar's buttons and the taskbar's: sent as they send them, then
// waits until the window is in that state.
void RestoreWindow(Session& s);
void Minimise(Session& s);

// At the stored place and size at `ppi`: 192,107, 165 x 102 at 96 ppi scaled
// there (or the system's smallest window, if that is larger), the label
// filling the client area that the system's frame there leaves (157 x 75 on
// the classic one at 96).
void ExpectStoredPlacement(Session& s, int ppi);

// Hidden, the window polls: the readings reach the label, and it stays hidden.
void ExpectPollWhileHidden(Session& s, const std::wstring& text);

// The end of the session as Windows tells each top-level window, hidden ones
// too: WM_QUERYENDSESSION, which the program must agree to, then
// WM_ENDSESSION. Returns when the second was sent.
double EndSessionByMessages(Session& s);

// Moves the program, its library and the library's script into a new folder
// `name` of the run's folder, and makes the run's "work" folder holding a
// kelvralib.dll that lacks get_temp; returns that folder, to start in.
std::wstring MoveProgramTo(Session& s, const std::wstring& name);

}  // namespace probe
