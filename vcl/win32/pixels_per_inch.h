// The density a window is at.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// The window's density; 96 when nothing tells it.
int WindowPixelsPerInch(HWND hwnd);

}  // namespace vcl::win32
