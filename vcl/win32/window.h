// Helpers shared by the Win32 window classes.
#pragma once

#include <windows.h>

#include <memory>

#include "vcl/backend.h"

namespace vcl::win32 {

inline HWND ToHwnd(WindowHandle handle) {
  return reinterpret_cast<HWND>(handle);
}
inline WindowHandle ToHandle(HWND hwnd) {
  return reinterpret_cast<WindowHandle>(hwnd);
}

// The core's rectangles are a corner and a size; the system's, two corners.
inline TRect ToTRect(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}
inline RECT ToRect(const TRect& r) {
  return {r.Left, r.Top, r.Left + r.Width, r.Top + r.Height};
}

// Registers a window class once per process; later calls only check that
// it is there. False when the system refused it.
bool RegisterClassOnce(const wchar_t* name, WNDPROC proc, HBRUSH background);

// Who owns the state a window keeps: the core (a sink, which outlives the
// window), or the window itself (made for it, freed with it).
enum class StateOwner { Core, Window };

// What the window's own state is passed to CreateWindowExW as: the window
// takes it at WM_NCCREATE, so it is freed once whether or not creation gets
// that far.
template <class State>
using OwnedState = std::unique_ptr<State>;

// The one start of every window procedure of the layer. The state passed to
// CreateWindowExW is kept on the window (GWLP_USERDATA, never a global) from
// WM_NCCREATE to WM_NCDESTROY; Handler sees only the messages in between and
// ends with DefWindowProcW for what it leaves.
template <class State, LRESULT (*Handler)(HWND, UINT, WPARAM, LPARAM, State&),
          StateOwner owner = StateOwner::Core>
LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    void* passed = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
    State* attached = nullptr;
    if constexpr (owner == StateOwner::Window)
      attached = static_cast<OwnedState<State>*>(passed)->release();
    else
      attached = static_cast<State*>(passed);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(attached));
  }
  auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if constexpr (owner == StateOwner::Window) {
      const OwnedState<State> freed(state);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return Handler(hwnd, message, wParam, lParam, *state);
}

COLORREF ToColorRef(TColor color);

// comctl32, version 6 as the manifest names it (from the system's side-by-
// side store, never a file beside the exe), loaded at the first call and
// kept until the program ends. On XP a box's buttons are its classes, which
// only its load registers: without it there, no error box would show.
HMODULE CommonControls();

// A Wine workaround, harmless on Windows: a title set just before
// a blocking pause shows through it. Wine paints a window into a surface of
// its own and copies that to the screen only when the thread waits for
// messages (win32u flushes the window surfaces at each message wait), and
// after SetWindowTextW it leaves a top-level window's caption as it was until
// the frame is redrawn. Windows paints the caption at once and shows what is
// drawn as it is drawn, so there the redraw repaints the same frame again.
void RedrawTitleForWine(HWND window);

}  // namespace vcl::win32
