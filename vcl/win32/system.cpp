// The loop, the error box, painting, and what the system says about the
// user's regional settings.
#include <string>

#include "vcl/win32/backend.h"
#include "vcl/win32/window.h"

namespace vcl::win32 {
namespace {

// The error box's title: the program's file name without its extension.
String ProgramTitle() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  String name(path);
  if (const auto slash = name.find_last_of(L"\\/"); slash != String::npos) name.erase(0, slash + 1);
  if (const auto dot = name.rfind(L'.'); dot != String::npos) name.erase(dot);
  return name;
}

}  // namespace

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

String Win32Backend::LocaleDecimalSeparator() {
  wchar_t buffer[8] = {};
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8);
  return length > 1 ? String(buffer, length - 1) : String();
}

void Win32Backend::ShowErrorBox(WindowHandle owner, const String& text) {
  const String title = ProgramTitle();
  MessageBoxW(ToHwnd(owner), text.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
}

void Win32Backend::Sleep(unsigned milliseconds) {
  ::Sleep(milliseconds);
}

bool Win32Backend::HandleMessage() {
  MSG message;
  if (GetMessageW(&message, nullptr, 0, 0) <= 0) return false;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

void Win32Backend::Quit() {
  PostQuitMessage(0);
}

}  // namespace vcl::win32
