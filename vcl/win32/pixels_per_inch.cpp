// Density per monitor. The functions that tell it came with Windows 8.1 and
// 10, so they are looked up when the program runs; XP and its successors to
// 8 have one density for the whole screen.
#include "vcl/win32/pixels_per_inch.h"

#include "vcl/types.h"
#include "vcl/win32/gdi.h"
#include "vcl/win32/handles.h"

namespace vcl::win32 {
namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

HMODULE User32() {
  return GetModuleHandleW(L"user32.dll");
}

// Windows 8.1: shcore.dll's, loaded at the first question and kept until
// the program ends, since every change of density asks again.
UINT MonitorPixelsPerInch(HWND hwnd) {
  static const Library shcore(LoadSystemLibrary(L"shcore.dll"));
  static const auto dpiForMonitor = Function<DpiForMonitor>(shcore.Get(), "GetDpiForMonitor");
  if (!dpiForMonitor) return 0;
  UINT x = 0, y = 0;
  HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
  if (dpiForMonitor(monitor, kEffectiveDpi, &x, &y) != S_OK) return 0;
  return y;
}

UINT ScreenPixelsPerInch() {
  const WindowDc screen(nullptr);
  const int pixelsPerInch = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  return pixelsPerInch > 0 ? static_cast<UINT>(pixelsPerInch) : 0;
}

}  // namespace

// Windows 10 1607 on: the window's own; 8.1: its monitor's; before: the screen's.
int WindowPixelsPerInch(HWND hwnd) {
  UINT pixelsPerInch = 0;
  if (auto dpiForWindow = Function<DpiForWindow>(User32(), "GetDpiForWindow"))
    pixelsPerInch = dpiForWindow(hwnd);
  if (pixelsPerInch == 0) pixelsPerInch = MonitorPixelsPerInch(hwnd);
  if (pixelsPerInch == 0) pixelsPerInch = ScreenPixelsPerInch();
  return pixelsPerInch > 0 ? static_cast<int>(pixelsPerInch) : 96;
}

// Windows 8.1 and 10 before 1703 do not know the manifest's PerMonitorV2 and
// run the program per-monitor v1: there the title bar and borders stay at
// the sign-in density unless the window asks, from 10 1607 on, while it is
// being made. Per-monitor v2 scales them by itself; 8.1 has no way to ask.
void AskForScaledFrame(HWND hwnd) {
  using Context = HANDLE;  // DPI_AWARENESS_CONTEXT, in headers from 10 1607 on
  using EnableScaling = BOOL(WINAPI*)(HWND);
  using ThreadContext = Context(WINAPI*)();
  using ContextsEqual = BOOL(WINAPI*)(Context, Context);
  const auto kPerMonitorV1 = reinterpret_cast<Context>(-3);  // ..._PER_MONITOR_AWARE
  const HMODULE user32 = User32();
  const auto enable = Function<EnableScaling>(user32, "EnableNonClientDpiScaling");
  if (!enable) return;
  const auto threadContext = Function<ThreadContext>(user32, "GetThreadDpiAwarenessContext");
  const auto equal = Function<ContextsEqual>(user32, "AreDpiAwarenessContextsEqual");
  if (threadContext && equal && equal(threadContext(), kPerMonitorV1)) enable(hwnd);
}

}  // namespace vcl::win32
