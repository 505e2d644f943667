// Helpers shared by the Win32 window classes.
#pragma once

#include <windows.h>

#include "vcl/backend.h"

namespace vcl::win32 {

inline HWND ToHwnd(WindowHandle handle) {
  return reinterpret_cast<HWND>(handle);
}
inline WindowHandle ToHandle(HWND hwnd) {
  return reinterpret_cast<WindowHandle>(hwnd);
}

// Registers a window class once per process; later calls are no-ops.
void RegisterClassOnce(const wchar_t* name, WNDPROC proc, HBRUSH background);

// The state a window procedure keeps on its window.
template <class T>
T* StateOf(HWND hwnd) {
  return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// On WM_NCCREATE: attach the pointer passed to CreateWindowExW.
inline void AttachState(HWND hwnd, LPARAM lParam) {
  const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}

COLORREF ToColorRef(TColor color);

// Makes what was just drawn reach the screen now. Wine holds drawing back
// until the thread next waits; before a blocking pause that would be never.
void PushToScreen();

}  // namespace vcl::win32
