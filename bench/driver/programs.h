// The programs every figure compares (the thermometer, the floor: the same
// job in bare Win32, and the bare window), and the steps every run shares:
// write the fake's script, start, wait for the first painted window, resize,
// close.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "report.h"

namespace bench {

struct Program {
  std::string name;  // as the results name it
  std::wstring dir;  // holds the exe (and for the first two the scripted kelvralib.dll)
  std::wstring exe;
  const wchar_t* window_class;
  std::wstring title;  // the title of its window once started
  std::string script;  // the fake library's, written into dir before the start; none if empty
};

Program Thermometer(const std::wstring& dir, std::string script = {},
                    const std::wstring& title = L"load Ok");
Program Floor(const std::wstring& dir);
Program BareWindow(const std::wstring& dir);
// The three from their folders, in that order.
std::vector<Program> Compared(const std::wstring& product_dir, const std::wstring& floor_dir,
                              const std::wstring& bare_window_dir);

// A started program and its window.
struct Running {
  Program program;
  test_support::ChildProcess child;
  HWND window = nullptr;
};

// Hears how a step of a start went (its script written, the process started,
// its window shown) and says whether to go on: each step a check (Checked),
// or only a failure, for a caller that reports a whole run in one line.
using StepReport = std::function<bool(bool ok, const std::string& step)>;
StepReport Checked(Checks& checks);

struct StartOptions {
  const wchar_t* winedebug = nullptr;  // Wine's trace channels for the children
  double timeout_ms = 30000;           // for each window to show
};

// Starts the programs side by side (each after its script is written) and
// waits for their windows; nothing once a step fails.
std::vector<Running> StartAll(const std::vector<Program>& programs, const StepReport& report,
                              const StartOptions& options = {});
// The same for one program.
std::optional<Running> Start(const Program& program, const StepReport& report,
                             const StartOptions& options = {});
// Watches the window's title until the program ends, for up to timeout_ms:
// whether it showed `title` on the way (as a close's title before its pause).
bool TitleSeenBeforeExit(const test_support::ChildProcess& child, HWND window,
                         const std::wstring& title, double timeout_ms);
// Closes them as a user would and expects a clean exit from each.
void CloseAll(std::vector<Running>& running, Checks& checks);

struct Painted {
  HWND window = nullptr;
  double ms = 0;  // from just before CreateProcess
};

// Waits until the program's window is shown, has its title, and nothing in it
// is left to paint.
std::optional<Painted> WaitPainted(const test_support::ChildProcess& child, const Program& program,
                                   double timeout_ms);

// Puts the mouse pointer in the desktop's corner, where no resize reaches:
// a window edge passing under it would change the cursor, and Wine loads
// each system cursor once, on first use, which is not the program's doing.
void MovePointerAway();

// Moves the window, keeping its size, and waits until it has nothing left
// to paint; false if it is gone or does not settle within timeout_ms.
bool MoveAndSettle(HWND window, POINT to, double timeout_ms = 3000);

// The index-th size of a cycle of window sizes that changes the height, and
// with it the thermometer's font, every time.
SIZE SizeFor(int index);
// One resize and its repaint, both carried out by the window's own thread
// before the calls return. False if the window is gone.
bool ResizeAndRepaint(HWND window, int index);

}  // namespace bench
