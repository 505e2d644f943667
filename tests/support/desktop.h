// Finding and reading the program's windows the way a user or a screen reader
// would: by class and process, through their text, never through a back door.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace test_support {

// The visible top-level window of class_name of process pid (0: of any
// process); with shown_only false, also one that is hidden.
HWND FindTopLevel(DWORD pid, const wchar_t* class_name, bool shown_only = true);
// The same for class TForm1, the program's window.
HWND FindForm(DWORD pid, bool shown_only = true);
// A visible message box (dialog class #32770) of process pid.
HWND FindErrorBox(DWORD pid);
DWORD ProcessOf(HWND window);

// GetWindowTextW: for another process's window Wine answers from the server,
// so it works while the program is blocked (in a read or the close pause).
std::wstring WindowText(HWND window);
// The label's text by WM_GETTEXT; nothing if the program does not answer in time.
std::optional<std::wstring> LabelText(HWND form, UINT timeout_ms = 300);
HWND LabelOf(HWND form);

// True while the window or any window inside it still has an area to paint.
bool PaintPending(HWND top);
// True if the window's thread answers a message within timeout_ms.
bool Responds(HWND window, UINT timeout_ms);
// Every window of the process: top-level (shown or not), their children, and
// message-only windows.
int CountWindows(DWORD pid);

// A message box's text and icon (its static controls), and a click on its OK button.
std::wstring MessageBoxText(HWND box);
HWND MessageBoxIcon(HWND box);
void PressOk(HWND box);

// The close a user makes with the close box or Alt+F4.
void PostClose(HWND form);

RECT ScreenRectOfClient(HWND window);
// The monitor a window is on (the nearest, if it is on none), and every
// monitor in the order the system lists them: each rectangle and work area
// as GetMonitorInfoW gives it.
MONITORINFO MonitorOf(HWND window);
std::vector<MONITORINFO> Monitors();
// Runs the messages waiting on this thread: those of the probe's own windows.
void PumpOwnMessages();

// For check lines: a size as "165x102", and a rectangle as "165x102 at 192,107".
std::string Size(int width, int height);
std::string Size(const RECT& r);
std::string Place(const RECT& r);

}  // namespace test_support
