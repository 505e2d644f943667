#include "desktop.h"

#include <vector>

namespace test_support {
namespace {

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

struct TopLevelQuery {
  DWORD pid;
  const wchar_t* class_name;
  bool shown_only;
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param) {
  auto& query = *reinterpret_cast<TopLevelQuery*>(param);
  if ((query.shown_only && !IsWindowVisible(window)) || ClassOf(window) != query.class_name)
    return TRUE;
  if (query.pid != 0 && ProcessOf(window) != query.pid) return TRUE;
  query.found = window;
  return FALSE;
}

// The Static child of a message box that shows its icon, or else its text.
HWND FindStatic(HWND box, bool icon) {
  HWND child = nullptr;
  while ((child = FindWindowExW(box, child, L"Static", nullptr)) != nullptr) {
    const bool is_icon = (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    if (is_icon == icon && (icon || !WindowText(child).empty())) return child;
  }
  return nullptr;
}

struct Counter {
  DWORD pid;
  int count;
};

BOOL CALLBACK CountChild(HWND window, LPARAM param) {
  auto& counter = *reinterpret_cast<Counter*>(param);
  if (ProcessOf(window) == counter.pid) ++counter.count;
  return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
  auto& counter = *reinterpret_cast<Counter*>(param);
  if (ProcessOf(window) != counter.pid) return TRUE;
  ++counter.count;
  EnumChildWindows(window, CountChild, param);  // all descendants
  return TRUE;
}

BOOL CALLBACK AnyChildPending(HWND window, LPARAM param) {
  RECT rect;
  if (!GetUpdateRect(window, &rect, FALSE)) return TRUE;
  *reinterpret_cast<bool*>(param) = true;
  return FALSE;
}

MONITORINFO InfoOf(HMONITOR handle) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(handle, &monitor);
  return monitor;
}

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, RECT*, LPARAM list) {
  reinterpret_cast<std::vector<MONITORINFO>*>(list)->push_back(InfoOf(handle));
  return TRUE;
}

}  // namespace

HWND FindTopLevel(DWORD pid, const wchar_t* class_name, bool shown_only) {
  TopLevelQuery query{pid, class_name, shown_only, nullptr};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

HWND FindForm(DWORD pid, bool shown_only) {
  return FindTopLevel(pid, L"TForm1", shown_only);
}

HWND FindErrorBox(DWORD pid) {
  return FindTopLevel(pid, L"#32770");
}

std::wstring WindowText(HWND window) {
  wchar_t text[256] = {};
  int n = GetWindowTextW(window, text, 256);
  return std::wstring(text, n > 0 ? n : 0);
}

HWND LabelOf(HWND form) {
  return FindWindowExW(form, nullptr, L"TLabel", nullptr);
}

std::optional<std::wstring> LabelText(HWND form, UINT timeout_ms) {
  HWND label = LabelOf(form);
  if (!label) return std::nullopt;
  std::vector<wchar_t> text(256);
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(label, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, timeout_ms, &length))
    return std::nullopt;
  return std::wstring(text.data(), length);
}

bool PaintPending(HWND top) {
  RECT rect;
  if (GetUpdateRect(top, &rect, FALSE)) return true;
  bool pending = false;
  EnumChildWindows(top, AnyChildPending, reinterpret_cast<LPARAM>(&pending));
  return pending;
}

bool Responds(HWND window, UINT timeout_ms) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, timeout_ms, &result) != 0;
}

int CountWindows(DWORD pid) {
  Counter counter{pid, 0};
  EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&counter));
  HWND window = nullptr;
  while ((window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr))) {
    if (ProcessOf(window) == pid) ++counter.count;
  }
  return counter.count;
}

// Found by kind rather than by control id, which differs between Wine versions.
std::wstring MessageBoxText(HWND box) {
  return WindowText(FindStatic(box, false));
}

HWND MessageBoxIcon(HWND box) {
  return FindStatic(box, true);
}

void PressOk(HWND box) {
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

void PostClose(HWND form) {
  PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
}

RECT ScreenRectOfClient(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

MONITORINFO MonitorOf(HWND window) {
  return InfoOf(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

std::vector<MONITORINFO> Monitors() {
  std::vector<MONITORINFO> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

void PumpOwnMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

std::string Size(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

std::string Size(const RECT& r) {
  return Size(r.right - r.left, r.bottom - r.top);
}

std::string Place(const RECT& r) {
  return Size(r) + " at " + std::to_string(r.left) + "," + std::to_string(r.top);
}

}  // namespace test_support
