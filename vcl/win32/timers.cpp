// Each timer gets a message-only window of its own, so a tick finds its
// timer through the window it arrives at and never through a global table.
#include "vcl/win32/backend.h"
#include "vcl/win32/window.h"

namespace vcl::win32 {
namespace {

constexpr wchar_t kTimerClass[] = L"TTimerWindow";
constexpr UINT_PTR kTimerId = 1;

LRESULT TimerMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, TimerSink& sink) {
  switch (message) {
    case WM_TIMER:
      if (wParam != kTimerId) break;
      sink.Tick();
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

TimerHandle Win32Timers::Create(TimerSink& sink) {
  // Without its window the timer is one the system has not got: arming it
  // says so.
  if (!RegisterClassOnce(kTimerClass, WindowProc<TimerSink, TimerMessage>, nullptr)) return 0;
  HWND hwnd = CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), &sink);
  return ToHandle(hwnd);
}

bool Win32Timers::Start(TimerHandle timer, unsigned milliseconds) {
  return timer && SetTimer(ToHwnd(timer), kTimerId, milliseconds, nullptr) != 0;
}

void Win32Timers::Stop(TimerHandle timer) {
  if (timer) KillTimer(ToHwnd(timer), kTimerId);
}

void Win32Timers::Destroy(TimerHandle timer) {
  if (!timer) return;
  KillTimer(ToHwnd(timer), kTimerId);
  ::DestroyWindow(ToHwnd(timer));
}

}  // namespace vcl::win32
