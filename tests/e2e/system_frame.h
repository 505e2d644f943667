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

// The frame of that window at `ppi`:
// what it adds to a client area, left and right together, title bar and
// bottom together.
SIZE FrameAdds(int ppi = 96);

// The client area that an outer size leaves inside that frame.
SIZE ClientInside(SIZE outer, int ppi = 96);

// The smallest outer size the system lets a window take by sizing
// (SM_CXMINTRACK, SM_CYMINTRACK), at `ppi`.
SIZE SmallestWindow(int ppi = 96);

// The stored description's outer size at 96 ppi, 165 x 102, as the system
// lets a window have it: no smaller than its smallest window (a thick title
// bar's buttons need more width). And the client area it leaves.
SIZE StoredOuter();
inline SIZE StoredClient() {
  return ClientInside(StoredOuter());
}

}  // namespace probe
