// Each timer gets a message-only window of its own, so a tick finds its
// timer through the window it arrives at and never through a global table.
#include "vcl/win32/backend.h"
#include "vcl/win32/window.h"

namespace vcl::win32 {
namespace {

constexpr wchar_t kTimerClass[] = L"TTimerWindow";
constexpr UINT_PTR kTimerId = 1;

LRESULT CALLBACK TimerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) AttachState(hwnd, lParam);
  if (message == WM_TIMER && wParam == kTimerId) {
    if (TimerSink* sink = StateOf<TimerSink>(hwnd)) sink->Tick();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

TimerHandle Win32Backend::CreateTimer(TimerSink& sink) {
  RegisterClassOnce(kTimerClass, TimerProc, nullptr);
  HWND hwnd = CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), &sink);
  return ToHandle(hwnd);
}

bool Win32Backend::StartTimer(TimerHandle timer, unsigned milliseconds) {
  return timer && SetTimer(ToHwnd(timer), kTimerId, milliseconds, nullptr) != 0;
}

void Win32Backend::StopTimer(TimerHandle timer) {
  if (timer) KillTimer(ToHwnd(timer), kTimerId);
}

void Win32Backend::DestroyTimer(TimerHandle timer) {
  if (!timer) return;
  KillTimer(ToHwnd(timer), kTimerId);
  ::DestroyWindow(ToHwnd(timer));
}

}  // namespace vcl::win32
