// How the form is shown: what the launcher asked in the start-up information,
// and each command as ShowWindow's own value. SW_SHOWDEFAULT would read the
// start-up information itself, but Wine 8 ignores it there.
#include "vcl/win32/backend.h"
#include "vcl/win32/window.h"

namespace vcl::win32 {
namespace {

struct CommandValue {
  ShowCommand command;
  WORD value;
};

constexpr CommandValue kCommands[] = {
    {ShowCommand::Default, SW_SHOWDEFAULT},
    {ShowCommand::Hide, SW_HIDE},
    {ShowCommand::Normal, SW_SHOWNORMAL},
    {ShowCommand::NoActivate, SW_SHOWNOACTIVATE},
    {ShowCommand::Show, SW_SHOW},
    {ShowCommand::ShowNoActivate, SW_SHOWNA},
    {ShowCommand::Restore, SW_RESTORE},
    {ShowCommand::Maximized, SW_SHOWMAXIMIZED},
    {ShowCommand::Minimized, SW_SHOWMINIMIZED},
    {ShowCommand::Minimize, SW_MINIMIZE},
    {ShowCommand::MinNoActive, SW_SHOWMINNOACTIVE},
    {ShowCommand::ForceMinimize, SW_FORCEMINIMIZE},
};

}  // namespace

ShowCommand Win32Backend::LaunchShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return ShowCommand::Default;
  for (const CommandValue& c : kCommands) {
    if (c.value == startup.wShowWindow) return c.command;
  }
  return ShowCommand::Default;
}

void Win32Backend::ShowForm(WindowHandle form, ShowCommand command) {
  int value = SW_SHOWNORMAL;
  for (const CommandValue& c : kCommands) {
    if (c.command == command) value = c.value;
  }
  ShowWindow(ToHwnd(form), value);
  UpdateWindow(ToHwnd(form));
}

}  // namespace vcl::win32
