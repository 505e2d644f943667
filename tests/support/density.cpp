#include "density.h"

#include "handles.h"
#include "remote_memory.h"
#include "vcl/win32/pixels_per_inch.h"

namespace test_support {

int ScreenPixelsPerInch() {
  const ScreenDc screen;
  return GetDeviceCaps(screen.get(), LOGPIXELSY);
}

int WindowPixelsPerInch(HWND window) {
  return window ? vcl::win32::WindowPixelsPerInch(window) : ScreenPixelsPerInch();
}

RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

RECT Suggested(HWND window, int from_ppi, int to_ppi) {
  const RECT r = WindowRect(window);
  return RECT{r.left, r.top, r.left + MulDiv(r.right - r.left, to_ppi, from_ppi),
              r.top + MulDiv(r.bottom - r.top, to_ppi, from_ppi)};
}

bool SendDensityChange(HANDLE process, HWND window, int ppi, const RECT& suggested,
                       UINT timeout_ms) {
  RemoteMemory rect(process, &suggested, sizeof suggested);
  if (!rect.get()) return false;
  DWORD_PTR result = 0;
  const bool answered = SendMessageTimeoutW(window, kDpiChanged, MAKEWPARAM(ppi, ppi),
                                            reinterpret_cast<LPARAM>(rect.get()), SMTO_NORMAL,
                                            timeout_ms, &result) != 0;
  if (!answered) rect.Keep();
  return answered;
}

bool SystemAsksScaledSize(HWND window) {
  using WindowContext = HANDLE(WINAPI*)(HWND);
  using ContextsEqual = BOOL(WINAPI*)(HANDLE, HANDLE);
  static const auto context_of = User32Function<WindowContext>("GetWindowDpiAwarenessContext");
  static const auto equal = User32Function<ContextsEqual>("AreDpiAwarenessContextsEqual");
  const auto per_monitor_v2 = reinterpret_cast<HANDLE>(-4);
  return context_of && equal && equal(context_of(window), per_monitor_v2);
}

bool AskScaledSize(HANDLE process, HWND window, int ppi, SIZE& size, UINT timeout_ms) {
  RemoteMemory remote(process, &size, sizeof size);
  if (!remote.get()) return false;
  DWORD_PTR result = 0;
  const bool answered = SendMessageTimeoutW(window, kGetDpiScaledSize, static_cast<WPARAM>(ppi),
                                            reinterpret_cast<LPARAM>(remote.get()), SMTO_NORMAL,
                                            timeout_ms, &result) != 0;
  if (!answered) {
    remote.Keep();
    return false;
  }
  return result != 0 && remote.Read(&size, sizeof size);
}

}  // namespace test_support
