// The form's own icons, drawn for its density.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// The title bar's and the taskbar's icons, the exe's images for this
// density; the ones set before are destroyed. The window holds them.
void SetFormIcons(HWND hwnd, int pixelsPerInch);

// Takes the icons back from the window and destroys them: before the window goes.
void FreeFormIcons(HWND hwnd);

}  // namespace vcl::win32
