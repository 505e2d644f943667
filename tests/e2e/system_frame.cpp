#include "system_frame.h"

#include <algorithm>

#include "density.h"
#include "handles.h"

namespace probe {
namespace {

using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using MetricsForDpi = int(WINAPI*)(int, UINT);

using test_support::User32Function;

// The functions for a density came with Windows 10 1607: looked up, so that
// the probe runs before it too, where the screen's metrics are all there is.
int Metric(int index, int ppi) {
  static const auto for_dpi = User32Function<MetricsForDpi>("GetSystemMetricsForDpi");
  return for_dpi ? for_dpi(index, static_cast<UINT>(FrameDensity(ppi))) : GetSystemMetrics(index);
}

}  // namespace

int FrameDensity(int ppi) {
  using EnableScaling = BOOL(WINAPI*)(HWND);
  static const auto can_ask = User32Function<EnableScaling>("EnableNonClientDpiScaling");
  // Before 8.1 the window's density is the screen's anyway.
  return can_ask ? ppi : test_support::ScreenPixelsPerInch();
}

SIZE FrameAdds(int ppi) {
  static const auto for_dpi = User32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
  RECT r{0, 0, 0, 0};
  if (!for_dpi || !for_dpi(&r, kStoredStyle, FALSE, 0, static_cast<UINT>(FrameDensity(ppi))))
    AdjustWindowRectEx(&r, kStoredStyle, FALSE, 0);
  return {r.right - r.left, r.bottom - r.top};
}

SIZE ClientInside(SIZE outer, int ppi) {
  const SIZE frame = FrameAdds(ppi);
  return {outer.cx - frame.cx, outer.cy - frame.cy};
}

SIZE SmallestWindow(int ppi) {
  return {Metric(SM_CXMINTRACK, ppi), Metric(SM_CYMINTRACK, ppi)};
}

int Scaled(int design_px, int ppi) {
  return MulDiv(design_px, ppi, 96);
}

SIZE StoredOuter(int ppi) {
  const SIZE smallest = SmallestWindow(ppi);
  return {std::max(LONG{Scaled(165, ppi)}, smallest.cx),
          std::max(LONG{Scaled(102, ppi)}, smallest.cy)};
}

RECT StoredSizeAt(const RECT& at, int ppi) {
  const SIZE outer = StoredOuter(ppi);
  return {at.left, at.top, at.left + outer.cx, at.top + outer.cy};
}

}  // namespace probe
