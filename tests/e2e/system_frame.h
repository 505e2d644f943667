// What the running system decides about the program's window: the frame it
// draws around a client area (border and title bar) and the smallest size
// it lets a window take. A row takes these from the system, never from one
// Windows' numbers: a themed frame is thicker than the classic one.
#pragma once

#include <windows.h>

namespace probe {

// The stored description's window: the platform's default main window,
// resizable, with system menu, minimise and maximise buttons.
inline constexpr DWORD kStoredStyle = WS_OVERLAPPEDWINDOW;

// The density the system draws the frame of the program's window at, when
// the window is at `ppi`. Per-monitor v2 (Windows 10 1703 on) scales the
// frame itself; per-monitor v1 scales it for a window that asks, which the
// program does where it can (EnableNonClientDpiScaling, 10 1607 on): there
// the window's. Windows 8.1 runs it per-monitor v1 with no way to ask: the
// frame stays at the screen's (sign-in) density. Before 8.1 the two are one.
int FrameDensity(int ppi);

// The frame of that window at `ppi` (drawn at FrameDensity(ppi)):
// what it adds to a client area, left and right together, title bar and
// bottom together.
SIZE FrameAdds(int ppi);

// The client area that an outer size leaves inside that frame.
SIZE ClientInside(SIZE outer, int ppi);

// The smallest outer size the system lets a window take by sizing
// (SM_CXMINTRACK, SM_CYMINTRACK), at `ppi`: the frame's metrics.
SIZE SmallestWindow(int ppi);

// A length of the design, at 96 ppi, at `ppi`.
int Scaled(int design_px, int ppi);

// The stored description's outer size, 165 x 102 at 96 ppi, scaled to `ppi`
// (248 x 153 at 144), as the system lets a window have it: no smaller than
// its smallest window (a thick title bar's buttons need more width). A
// window has it at a density whether it opened there or came by a change.
// And the client area it leaves inside the frame there.
SIZE StoredOuter(int ppi);
inline SIZE StoredClient(int ppi) {
  return ClientInside(StoredOuter(ppi), ppi);
}
// A window of that size at the top-left corner of `at`.
RECT StoredSizeAt(const RECT& at, int ppi);

}  // namespace probe
