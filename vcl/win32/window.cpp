// What every window of the layer shares: its class and its colours.
#include "vcl/win32/window.h"

#include "vcl/win32/handles.h"

namespace vcl::win32 {

bool RegisterClassOnce(const wchar_t* name, WNDPROC proc, HBRUSH background) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, name, &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

COLORREF ToColorRef(TColor color) {
  if (color & clSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0xFFFFFF);
}

HMODULE CommonControls() {
  // By its bare name, so that the manifest's Common Controls 6 answers it.
  static const Library comctl32(LoadLibraryW(L"comctl32.dll"));
  return comctl32.Get();
}

void RedrawTitleForWine(HWND window) {
  // Only the frame's redraw repaints Wine's caption (WM_NCPAINT and
  // SWP_FRAMECHANGED do not).
  RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  // A zero-time message wait: it dispatches nothing, but Wine flushes its
  // window surfaces to the screen there.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

}  // namespace vcl::win32
