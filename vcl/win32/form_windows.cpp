// The form's top-level window: reports size, minimising, close, the end of
// the session, density, colour and settings changes to the core, and does
// nothing else on its own (closing never destroys it here; a new density is
// applied by the core).
#include <algorithm>
#include <string>

#include "vcl/win32/backend.h"
#include "vcl/win32/form_icons.h"
#include "vcl/win32/handles.h"
#include "vcl/win32/pixels_per_inch.h"
#include "vcl/win32/show_command.h"
#include "vcl/win32/window.h"

namespace vcl::win32 {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr UINT kDpiChanged = 0x02E0;        // WM_DPICHANGED, Windows 8.1 on
constexpr UINT kGetDpiScaledSize = 0x02E4;  // WM_GETDPISCALEDSIZE, Windows 10 1703 on

// A detached window's procedure: it tells nobody, and its close does
// nothing, where DefWindowProc would destroy the window under the core.
LRESULT CALLBACK DetachedForm(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The smallest window the system lets a sizable one be at a density (a
// title bar's buttons need room): no size it sets is smaller, so neither
// is one we answer. Asked only from Windows 10 1703 on, where it is there.
SIZE SmallestWindowAt(int pixelsPerInch) {
  using MetricsForDpi = int(WINAPI*)(int, UINT);
  const auto forDpi =
      Function<MetricsForDpi>(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi");
  if (!forDpi) return {0, 0};
  const auto dpi = static_cast<UINT>(pixelsPerInch);
  return {forDpi(SM_CXMINTRACK, dpi), forDpi(SM_CYMINTRACK, dpi)};
}

// The window placement's rectangles are in workspace coordinates: from the
// corner of the work area of the window's monitor, not of the monitor.
POINT WorkspaceOrigin(HWND hwnd) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) return {};
  return {monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top};
}

LRESULT FormMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, FormSink& sink) {
  switch (message) {
    case WM_NCCREATE:
      AskForScaledFrame(hwnd);
      break;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) sink.ClientSizeChanged(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_CLOSE:
      sink.CloseRequested();
      return 0;
    case WM_QUERYENDSESSION:
      return sink.SessionEndAsked() ? TRUE : FALSE;
    case WM_ENDSESSION:
      if (wParam)
        sink.SessionEnding();
      else
        sink.SessionEndCancelled();
      return 0;
    case WM_SETTINGCHANGE: {  // also WM_WININICHANGE
      if (wParam == SPI_SETHIGHCONTRAST) sink.ColorsChanged();
      const auto* area = reinterpret_cast<const wchar_t*>(lParam);
      sink.SystemSettingChanged(area ? std::wstring_view(area) : std::wstring_view());
      return 0;
    }
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      sink.ColorsChanged();
      break;
    case kDpiChanged: {
      RECT suggested{};
      if (lParam)
        suggested = *reinterpret_cast<const RECT*>(lParam);
      else
        GetWindowRect(hwnd, &suggested);
      sink.PixelsPerInchChanged(HIWORD(wParam), ToTRect(suggested));
      return 0;
    }
    case kGetDpiScaledSize: {
      // Answered, the size is ours, and WM_DPICHANGED suggests it.
      auto* size = reinterpret_cast<SIZE*>(lParam);
      if (!size) break;
      const int pixelsPerInch = static_cast<int>(wParam);
      const TRect ours = sink.OuterSizeAt(pixelsPerInch, {0, 0, size->cx, size->cy});
      const SIZE smallest = SmallestWindowAt(pixelsPerInch);
      size->cx = std::max(LONG{ours.Width}, smallest.cx);
      size->cy = std::max(LONG{ours.Height}, smallest.cy);
      return TRUE;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

WindowHandle Win32FormWindows::Create(const FormParams& p, FormSink& sink) {
  // The system colour as its index + 1: the system paints in the colour it
  // has at the time, also after the user changed it.
  const auto background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>((p.Color & 0xFF) + 1));
  if (!RegisterClassOnce(p.ClassName.c_str(), WindowProc<FormSink, FormMessage>, background))
    return 0;
  HWND hwnd = CreateWindowExW(0, p.ClassName.c_str(), p.Caption.c_str(), kStyle, p.Left, p.Top,
                              p.Width, p.Height, nullptr, nullptr, GetModuleHandleW(nullptr),
                              static_cast<FormSink*>(&sink));
  return ToHandle(hwnd);
}

void Win32FormWindows::Show(WindowHandle form, ShowCommand command) {
  ShowWindow(ToHwnd(form), ToShowWindow(command));
  UpdateWindow(ToHwnd(form));
}

void Win32FormWindows::SetTitle(WindowHandle form, const String& title) {
  const HWND hwnd = ToHwnd(form);
  SetWindowTextW(hwnd, title.c_str());
  RedrawTitleForWine(hwnd);
}

TRect Win32FormWindows::ClientRect(WindowHandle form) {
  RECT r{};
  GetClientRect(ToHwnd(form), &r);
  return {0, 0, r.right - r.left, r.bottom - r.top};
}

TRect Win32FormWindows::Bounds(WindowHandle form) {
  RECT r{};
  GetWindowRect(ToHwnd(form), &r);
  return ToTRect(r);
}

void Win32FormWindows::SetBounds(WindowHandle form, const TRect& b) {
  SetWindowPos(ToHwnd(form), nullptr, b.Left, b.Top, b.Width, b.Height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

int Win32FormWindows::PixelsPerInch(WindowHandle form) {
  return WindowPixelsPerInch(ToHwnd(form));
}

void Win32FormWindows::Detach(WindowHandle form) {
  SetWindowLongPtrW(ToHwnd(form), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DetachedForm));
}

void Win32FormWindows::Destroy(WindowHandle form) {
  // A destroyed window answers nothing: its icons are taken back first.
  const HWND hwnd = ToHwnd(form);
  FreeFormIcons(hwnd);
  ::DestroyWindow(hwnd);
}

FormPlacement Win32FormWindows::Placement(WindowHandle form) {
  const HWND hwnd = ToHwnd(form);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  GetWindowPlacement(hwnd, &placement);
  const POINT origin = WorkspaceOrigin(hwnd);
  RECT restored = placement.rcNormalPosition;
  OffsetRect(&restored, origin.x, origin.y);
  const WindowState state = IsIconic(hwnd)   ? WindowState::Minimized
                            : IsZoomed(hwnd) ? WindowState::Maximized
                                             : WindowState::Normal;
  return {state, ToTRect(restored)};
}

// Vista on: the reason is shown in the list of programs that hold the end
// of the session back. XP has no such list: there the refusal alone cancels
// the end, and nothing is shown.
void Win32FormWindows::HoldSessionEnd(WindowHandle form, const String& reason) {
  using BlockReasonCreate = BOOL(WINAPI*)(HWND, LPCWSTR);
  static const auto create =
      Function<BlockReasonCreate>(GetModuleHandleW(L"user32.dll"), "ShutdownBlockReasonCreate");
  if (create) create(ToHwnd(form), reason.c_str());
}

void Win32FormWindows::ReleaseSessionEnd(WindowHandle form) {
  using BlockReasonDestroy = BOOL(WINAPI*)(HWND);
  // Looked up each time: it is asked for once in a session's end at most.
  const auto destroy =
      Function<BlockReasonDestroy>(GetModuleHandleW(L"user32.dll"), "ShutdownBlockReasonDestroy");
  if (destroy) destroy(ToHwnd(form));
}

// The one way to set the size a maximised or minimised window restores to.
void Win32FormWindows::SetRestoredBounds(WindowHandle form, const TRect& b) {
  const HWND hwnd = ToHwnd(form);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(hwnd, &placement)) return;
  const POINT origin = WorkspaceOrigin(hwnd);
  placement.rcNormalPosition = ToRect(b);
  OffsetRect(&placement.rcNormalPosition, -origin.x, -origin.y);
  // As it stands, and the focus where it is.
  placement.showCmd = IsWindowVisible(hwnd) ? SW_SHOWNA : SW_HIDE;
  SetWindowPlacement(hwnd, &placement);
}

}  // namespace vcl::win32
