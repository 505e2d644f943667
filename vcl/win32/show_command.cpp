// Each ShowCommand as ShowWindow's own value, in one table for both ways: the
// launcher's request read at start (system.cpp) and the form's showing
// (form_windows.cpp).
#include "vcl/win32/show_command.h"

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

int ToShowWindow(ShowCommand command) {
  int value = SW_SHOWNORMAL;
  for (const CommandValue& c : kCommands) {
    if (c.command == command) value = c.value;
  }
  return value;
}

ShowCommand FromShowWindow(WORD value) {
  for (const CommandValue& c : kCommands) {
    if (c.value == value) return c.command;
  }
  return ShowCommand::Default;
}

}  // namespace vcl::win32
