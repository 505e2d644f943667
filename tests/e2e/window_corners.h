// The corners the system rounds off a window: Windows 11 clips a top-level
// window's corners, the client area's bottom ones too, and shows the desktop
// there. Those pixels are not the program's, so the picture checks leave them
// out; the rest of the picture is checked as ever.
#pragma once

#include <windows.h>

#include "pixels.h"
#include "session.h"

namespace probe {

// The radius of the corners the system rounds off `window` at `ppi`, 0 where
// it rounds none: Windows 11 (build 22000 on) rounds a framed window that is
// neither maximised nor minimised, 8 px at 96 ppi scaled, 4 if the window
// asked for small corners, none if it asked for square ones.
int SystemCornerRadius(HWND window, int ppi);

// The window's bounds as the user sees them: its window region's box where it
// has one, else without the invisible resize borders that the system adds
// outside the visible frame from Vista on.
RECT VisibleBounds(HWND window);

// Marks the pixels of `image`, a capture of `captured` (screen coordinates),
// that lie in a radius x radius square at a corner of `bounds`: the system's
// rounding (anti-aliased, with its border line) falls within those squares.
void LeaveOutCorners(Image& image, const RECT& captured, const RECT& bounds, int radius);

// A capture of `rect` (screen coordinates) inside the program's window, with
// the pixels its rounded corners clip left out: the radius the system rounds
// it with, or the one a row told the session, whichever is larger.
Image CaptureInForm(const Session& s, const RECT& rect);

// Rounds the program's window as Windows 11 does, with a window region of the
// radius it has at the window's density around the client area and a pixel
// (Windows 11's frame there), and tells the session the radius:
// the checks must leave the clipped corners out as they do on Windows 11.
void RoundCornersAsWindows11(Session& s);

}  // namespace probe
