// The density a window is at.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// The window's density; 96 when nothing tells it.
int WindowPixelsPerInch(HWND hwnd);

// At WM_NCCREATE of a top-level window: where the system runs the program
// per-monitor v1, asks it to scale the window's frame with its density.
void AskForScaledFrame(HWND hwnd);

}  // namespace vcl::win32
