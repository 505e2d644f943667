#include "window_corners.h"

#include <algorithm>
#include <string>

#include "checks.h"
#include "desktop.h"
#include "handles.h"
#include "system_frame.h"
#include "windows_version.h"

namespace probe {
using namespace test_support;
namespace {

// dwmapi.h's attributes, by number: older headers lack the newer ones.
constexpr DWORD kExtendedFrameBounds = 9;
constexpr DWORD kCornerPreference = 33;
constexpr DWORD kDoNotRound = 1;
constexpr DWORD kRoundSmall = 3;
constexpr DWORD kWindows11Build = 22000;

using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);

// Windows XP has no dwmapi.dll. Loaded once and kept for the probe's life.
GetAttribute DwmGetAttribute() {
  static const HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
  return vcl::win32::Function<GetAttribute>(dwm, "DwmGetWindowAttribute");
}

bool IsWindows11() {
  OSVERSIONINFOW version{};
  return TrueWindowsVersion(version) && version.dwMajorVersion >= 10 &&
         version.dwBuildNumber >= kWindows11Build;
}

bool InCornerSquare(LONG x, LONG y, const RECT& bounds, int radius) {
  const bool side = x < bounds.left + radius || x >= bounds.right - radius;
  const bool end = y < bounds.top + radius || y >= bounds.bottom - radius;
  return side && end;
}

}  // namespace

int SystemCornerRadius(HWND window, int ppi) {
  if (!IsWindows11() || IsZoomed(window) || IsIconic(window)) return 0;
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  if ((style & WS_CAPTION) != WS_CAPTION) return 0;
  DWORD preference = 0;
  const GetAttribute get = DwmGetAttribute();
  // Where the system does not say, it rounds: that only leaves more out.
  if (get && get(window, kCornerPreference, &preference, sizeof preference) == S_OK) {
    if (preference == kDoNotRound) return 0;
    if (preference == kRoundSmall) return Scaled(4, ppi);
  }
  return Scaled(8, ppi);
}

RECT VisibleBounds(HWND window) {
  RECT bounds{}, at{};
  GetWindowRect(window, &at);
  // A window region is the window's shape: where the window has one, its box.
  if (GetWindowRgnBox(window, &bounds) != ERROR) {
    OffsetRect(&bounds, at.left, at.top);
    return bounds;
  }
  const GetAttribute get = DwmGetAttribute();
  if (get && get(window, kExtendedFrameBounds, &bounds, sizeof bounds) == S_OK &&
      !IsRectEmpty(&bounds))
    return bounds;
  return at;
}

void LeaveOutCorners(Image& image, const RECT& captured, const RECT& bounds, int radius) {
  if (radius <= 0) return;
  image.clipped.assign(image.pixels.size(), false);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (InCornerSquare(captured.left + x, captured.top + y, bounds, radius))
        image.clipped[static_cast<size_t>(y) * image.width + x] = true;
}

Image CaptureInForm(const Session& s, const RECT& rect) {
  Image image = CaptureScreen(rect);
  const int radius = std::max(s.corner_radius(), SystemCornerRadius(s.form(), s.ppi()));
  LeaveOutCorners(image, rect, VisibleBounds(s.form()), radius);
  return image;
}

void RoundCornersAsWindows11(Session& s) {
  HWND form = s.form();
  const int radius = Scaled(8, s.ppi());
  RECT window{};
  GetWindowRect(form, &window);
  // Windows 11's frame is a line of a pixel around the client area, below
  // the title bar: the shape drawn around it, whatever frame this system has.
  const RECT client = ScreenRectOfClient(form);
  const RECT bounds{client.left - 1, window.top, client.right + 1, client.bottom + 1};
  // The region is in the window's coordinates; the ellipse's size is twice the radius.
  HRGN region = CreateRoundRectRgn(bounds.left - window.left, bounds.top - window.top,
                                   bounds.right - window.left, bounds.bottom - window.top,
                                   2 * radius, 2 * radius);
  // The system owns the region once it took it.
  const bool rounded = region && SetWindowRgn(form, region, TRUE) != 0;
  if (region && !rounded) DeleteObject(region);
  s.report.Require(rounded, "the window's corners are rounded with a radius of " +
                                std::to_string(radius) + " px, as Windows 11 rounds them");
  s.TellCornerRadius(radius);
}

}  // namespace probe
