// Densities as the system gives them: the screen's, which Windows reads
// when the user signs in, and a window's own, which is its monitor's. And a
// change of density from outside, as Windows sends it to a window that
// moves to another screen or whose screen is rescaled: the probe's rows and
// the bench's paint trace send the same message.
#pragma once

#include <windows.h>

namespace test_support {

constexpr int kDesignPpi = 96;              // 100 % scale
constexpr UINT kDpiChanged = 0x02E0;        // WM_DPICHANGED, in headers from 8.1 on
constexpr UINT kGetDpiScaledSize = 0x02E4;  // WM_GETDPISCALEDSIZE, from 10 1703 on

// The screen's density as a DPI-aware program is told it: the sign-in
// density on Windows 8.1 and later, the only one before.
int ScreenPixelsPerInch();

// The density the system gives `window`, found by the program's own steps
// (vcl/win32/pixels_per_inch.cpp): the window's (Windows 10 1607 on), its
// monitor's (8.1 on), the screen's. So the kit expects what a correct
// program finds, also on a second monitor at another scale on 8.1. With no
// window, the screen's.
int WindowPixelsPerInch(HWND window);

RECT WindowRect(HWND window);

// What Windows suggests for a window that moves from one density to
// another: its rectangle scaled, at the same place.
RECT Suggested(HWND window, int from_ppi, int to_ppi);

// WM_DPICHANGED for `ppi` with the rectangle `suggested`, which it puts into
// the memory of `process` (the window's) and leaves there if the message
// was not answered within timeout_ms, as the program may read it late.
// False if it could not be written or was not answered.
bool SendDensityChange(HANDLE process, HWND window, int ppi, const RECT& suggested,
                       UINT timeout_ms);

// Whether the system asks `window` its size at a new density before a
// change (WM_GETDPISCALEDSIZE): where the window is per-monitor v2, from
// Windows 10 1703 on, as the system's own comparison of contexts tells it.
bool SystemAsksScaledSize(HWND window);

// WM_GETDPISCALEDSIZE for `ppi` with the outer size `size` pending,
// through the memory of `process`; true and `size` the window's answer if
// it answered (TRUE) within timeout_ms.
bool AskScaledSize(HANDLE process, HWND window, int ppi, SIZE& size, UINT timeout_ms);

}  // namespace test_support
