// The form's own icons, drawn for its density: Win32FormWindows::SetIcons
// (form_icons.cpp) sets the title bar's and the taskbar's, the exe's images
// for the density, and destroys the ones set before. The window holds them.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// Takes the icons back from the window and destroys them: before the window goes.
void FreeFormIcons(HWND hwnd);

}  // namespace vcl::win32
