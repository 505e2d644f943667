// The standard error box: the fault's text, titled with the program's name.
#include "vcl/win32/backend.h"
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

void Win32Backend::ShowErrorBox(WindowHandle owner, const String& text) {
  const String title = ProgramTitle();
  MessageBoxW(ToHwnd(owner), text.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
}

}  // namespace vcl::win32
