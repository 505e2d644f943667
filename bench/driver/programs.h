// The programs every figure compares (the thermometer, the floor: the same
// job in bare Win32, and a bare window), and the steps every run shares:
// start, wait for the first painted window, resize, close.
#pragma once

#include <windows.h>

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
};

Program Thermometer(const std::wstring& dir, const std::wstring& title = L"load Ok");
Program Floor(const std::wstring& dir);
Program Baseline(const std::wstring& dir);
// The three from their folders, in that order.
std::vector<Program> Compared(const std::wstring& product_dir, const std::wstring& floor_dir,
                              const std::wstring& baseline_dir);

// A started program and its window.
struct Running {
  Program program;
  test_support::ChildProcess child;
  HWND window = nullptr;
};

// Starts the programs side by side and waits for their windows; nothing if any fails.
std::vector<Running> StartAll(const std::vector<Program>& programs, const wchar_t* winedebug,
                              Checks& checks);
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
