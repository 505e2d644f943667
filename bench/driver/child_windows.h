// The child's windows as any other program sees them: found by class and
// process, read through their text, resized and repainted through the system.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace bench {

constexpr wchar_t kProductClass[] = L"TForm1";
constexpr wchar_t kBaselineClass[] = L"BenchBaseline";

// The visible top-level window of class_name that belongs to process pid.
HWND FindTopLevel(DWORD pid, const wchar_t* class_name);
std::wstring TitleOf(HWND window);
// The label's text by WM_GETTEXT; nothing if the program does not answer in time.
std::optional<std::wstring> LabelText(HWND form, UINT timeout_ms = 300);

// True while the window or any window inside it still has an area to paint.
bool PaintPending(HWND top);
// True if the window's thread answers a message within timeout_ms.
bool Responds(HWND window, UINT timeout_ms);

// Every window of the process: top-level (shown or not), children, and
// message-only windows.
int CountWindows(DWORD pid);

// The close a user makes with the close box.
void PostClose(HWND form);

// Ends a process that stops answering: a send to another program's window
// (SetWindowPos, UpdateWindow) has no timeout of its own, and ending the
// program makes it return.
class Watchdog {
 public:
  Watchdog(HANDLE process, DWORD stall_ms);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Beat() { InterlockedIncrement(&beats_); }
  bool fired() const { return fired_ != 0; }

 private:
  static DWORD WINAPI Run(void* self);

  HANDLE process_;
  DWORD stall_ms_;
  HANDLE stop_;
  HANDLE thread_;
  volatile LONG beats_ = 0;
  volatile LONG fired_ = 0;
};

}  // namespace bench
