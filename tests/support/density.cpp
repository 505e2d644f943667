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

}  // namespace test_support
