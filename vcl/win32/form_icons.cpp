// The form's icons at its density. The class's icon is the one the system
// picks for the density the program started at; a window on another monitor
// or after a change of scale would show it enlarged or shrunk, blurred. So
// the window gets its own, loaded at the sizes its density asks for: from
// the exe's image drawn for that size, or the nearest larger one shrunk
// (Vista's LoadIconWithScaleDown, looked up when the program runs; before,
// LoadImage picks and scales).
#include "vcl/win32/form_icons.h"

#include "vcl/win32/backend.h"
#include "vcl/win32/handles.h"
#include "vcl/win32/window.h"

namespace vcl::win32 {
namespace {

using MetricsForDpi = int(WINAPI*)(int, UINT);
using IconWithScaleDown = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);

// Windows 10 1607 on: the metric at that density. Before, the system's own:
// its title bars and taskbar stay at the density the user signed in at, also
// on 8.1's monitors of another (the frame scales only from 1607 on).
int IconSide(int metric, int pixelsPerInch) {
  const auto forDpi =
      Function<MetricsForDpi>(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi");
  return forDpi ? forDpi(metric, static_cast<UINT>(pixelsPerInch)) : GetSystemMetrics(metric);
}

// The sides the exe has an image drawn for (app/make-icon.py), at 100, 125,
// 150 and 200 %: LoadImage takes those as they are.
constexpr int kDrawnSides[] = {16, 20, 24, 32, 40, 48, 64, 256};

bool Drawn(int side) {
  for (const int drawn : kDrawnSides)
    if (drawn == side) return true;
  return false;
}

// At another side, the nearest larger image shrunk: LoadIconWithScaleDown,
// comctl32 version 6's (5.82 has none). Only there, as loading comctl32
// costs the start time and megabytes of working set.
HICON LoadIconAt(int side) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  HICON icon = nullptr;
  if (!Drawn(side)) {
    const auto scaleDown = Function<IconWithScaleDown>(CommonControls(), "LoadIconWithScaleDown");
    if (scaleDown && scaleDown(instance, MAKEINTRESOURCEW(1), side, side, &icon) == S_OK)
      return icon;
  }
  return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0));
}

void Replace(HWND hwnd, WPARAM which, HICON icon) {
  const auto old = reinterpret_cast<HICON>(
      SendMessageW(hwnd, WM_SETICON, which, reinterpret_cast<LPARAM>(icon)));
  if (old) DestroyIcon(old);
}

// The title bar's (and Alt+Tab's on XP) and the taskbar's, by their widths.
constexpr struct {
  WPARAM which;
  int metric;
} kIcons[] = {{ICON_SMALL, SM_CXSMICON}, {ICON_BIG, SM_CXICON}};

}  // namespace

// A size that failed to load keeps the icon it had.
void Win32FormWindows::SetIcons(WindowHandle form, int pixelsPerInch) {
  for (const auto& [which, metric] : kIcons)
    if (HICON icon = LoadIconAt(IconSide(metric, pixelsPerInch)))
      Replace(ToHwnd(form), which, icon);
}

void FreeFormIcons(HWND hwnd) {
  for (const auto& icon : kIcons) Replace(hwnd, icon.which, nullptr);
}

}  // namespace vcl::win32
