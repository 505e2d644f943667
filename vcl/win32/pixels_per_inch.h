// The density a window is at, and the frame the system draws there.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// The window's density; 96 when nothing tells it.
int WindowPixelsPerInch(HWND hwnd);

// The outer rectangle for a client rectangle, with the frame the system
// draws at pixelsPerInch (at the screen's density before Windows 10 1607).
void AdjustForPixelsPerInch(RECT& rect, DWORD style, int pixelsPerInch);

}  // namespace vcl::win32
