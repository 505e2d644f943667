// What every window of the layer shares: its class, its state, its colours,
// and the calls the core makes on any window.
#include "vcl/win32/window.h"

#include "vcl/win32/backend.h"

namespace vcl::win32 {

void RegisterClassOnce(const wchar_t* name, WNDPROC proc, HBRUSH background) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, name, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

COLORREF ToColorRef(TColor color) {
  if (color & clSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0xFFFFFF);
}

void PushToScreen() {
  // A zero-time wait: it dispatches nothing, but counts as going idle.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

void Win32Backend::Invalidate(WindowHandle window) {
  // Erased too: a form's face is its background. A label erases nothing.
  InvalidateRect(ToHwnd(window), nullptr, TRUE);
}

void Win32Backend::Update(WindowHandle window) {
  UpdateWindow(ToHwnd(window));
}

void Win32Backend::DestroyWindow(WindowHandle window) {
  ::DestroyWindow(ToHwnd(window));
}

void Win32Backend::SetCaption(WindowHandle window, const String& caption) {
  const HWND hwnd = ToHwnd(window);
  SetWindowTextW(hwnd, caption.c_str());
  if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) return;  // a label: drawn by its paint
  // Wine leaves a title as it was until the frame is redrawn; do it now so
  // that a title set just before a blocking pause is seen.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  PushToScreen();
}

}  // namespace vcl::win32
