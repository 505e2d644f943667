#include "desktop.h"

#include <vector>

namespace probe {
namespace {

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

struct TopLevelQuery {
  DWORD pid;
  const wchar_t* class_name;
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param) {
  auto& query = *reinterpret_cast<TopLevelQuery*>(param);
  if (!IsWindowVisible(window) || ClassOf(window) != query.class_name) return TRUE;
  if (query.pid != 0 && ProcessOf(window) != query.pid) return TRUE;
  query.found = window;
  return FALSE;
}

HWND FindTopLevel(DWORD pid, const wchar_t* class_name) {
  TopLevelQuery query{pid, class_name, nullptr};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&query));
  return query.found;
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

}  // namespace

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

HWND FindForm(DWORD pid) {
  return FindTopLevel(pid, L"TForm1");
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

}  // namespace probe
