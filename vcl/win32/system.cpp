// What the application asks of the system: the launcher's show state, the
// regional settings, whether it runs SSE code, the error box, and the thread's waits (the next
// message, the blocking pause).
#include <windows.h>

#include "vcl/file_name.h"
#include "vcl/win32/backend.h"
#include "vcl/win32/show_command.h"
#include "vcl/win32/sse.h"
#include "vcl/win32/window.h"

namespace vcl::win32 {
namespace {

// The program's file name without its extension.
String ProgramTitle() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  String name = FileNameOf(path);
  if (const auto dot = name.rfind(L'.'); dot != String::npos) name.erase(dot);
  return name;
}

}  // namespace

// From the start-up information. SW_SHOWDEFAULT would read it itself, but
// Wine 8 ignores it there.
ShowCommand Win32System::LaunchShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return ShowCommand::Default;
  return FromShowWindow(startup.wShowWindow);
}

// Read afresh at every call.
String Win32System::LocaleDecimalSeparator() {
  wchar_t buffer[8] = {};
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8);
  return length > 1 ? String(buffer, length - 1) : String();
}

bool Win32System::HasSse() {
  return SystemRunsSse();
}

// The standard error box: the fault's text, titled with the program's name.
// A box owned by a hidden or minimised window is hidden with it and has no
// taskbar button: the program would look as if it never started (a fault
// while the form is made, `start /min`). There it has no owner, so it is a
// top-level window with a button of its own; task-modal, so that it disables
// the thread's windows as it would its owner; and it asks for the front,
// which a program started minimised may not be given: then its button flashes.
void Win32System::ShowErrorBox(WindowHandle owner, const String& text) {
  const String title = ProgramTitle();
  CommonControls();
  HWND hwnd = ToHwnd(owner);
  UINT style = MB_OK | MB_ICONSTOP;
  if (hwnd && (!IsWindowVisible(hwnd) || IsIconic(hwnd))) {
    hwnd = nullptr;
    style |= MB_TASKMODAL | MB_SETFOREGROUND;
  }
  MessageBoxW(hwnd, text.c_str(), title.c_str(), style);
}

void Win32System::Sleep(unsigned milliseconds) {
  ::Sleep(milliseconds);
}

System::Handled Win32System::HandleMessage() {
  MSG message;
  // -1 only for a bad window handle, which a null one is not.
  if (GetMessageW(&message, nullptr, 0, 0) <= 0) return Handled::Quit;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return Handled::Dispatched;
}

void Win32System::Quit() {
  PostQuitMessage(0);
}

}  // namespace vcl::win32
