#include "session.h"

#include "clock.h"
#include "density.h"
#include "desktop.h"
#include "later_functions.h"
#include "left_program.h"
#include "older_windows.h"
#include "paths.h"
#include "row_files.h"

namespace probe {
using namespace test_support;

void Session::Start(const LaunchOptions& launch) {
  LaunchOptions how = launch;
  how.suspended = older_ || per_monitor_v1_;
  if (how.suspended) DeleteFileW((program_dir_ + L"\\" + kLaterFunctionsLog).c_str());
  program_ = ChildProcess::Start(program_dir_, L"thermometer.exe", nullptr, {}, how);
  report.Require(program_.has_value(), "thermometer.exe starts");
  // As Windows lets a program the user started take the foreground: the
  // probe lends it the right it has itself, if any (Wine asks for none).
  AllowSetForegroundWindow(program_->pid());
  // For the kit's runner, should the probe itself end early and leave the
  // program running.
  RecordProgram(dir_ + L"\\" + kProgramRecordFile, program_->handle(), program_->pid());
  if (older_)
    hidden_ = HideLaterFunctions(report, *program_);
  else if (per_monitor_v1_)
    AnswerAsPerMonitorV1(report, *program_);
}

ChildProcess& Session::program() {
  if (!program_) throw Abort{"the program was not started"};
  return *program_;
}

HWND Session::WaitForm(double timeout_ms, DWORD poll_ms, bool shown) {
  const DWORD pid = program().pid();
  HWND found = nullptr;
  double unseen = NowMs();
  WaitUntil(
      [&] {
        const double asked = NowMs();
        found = FindForm(pid, shown);
        if (!found) unseen = asked;
        return found != nullptr;
      },
      timeout_ms, poll_ms);
  report.Require(found != nullptr, shown ? "the TForm1 window of the program shows"
                                         : "the program has its TForm1 window");
  form_ = found;
  form_shown_ms_ = NowMs();
  form_unseen_ms_ = unseen;
  return found;
}

int Session::ppi() const {
  return older_ ? ScreenPixelsPerInch() : WindowPixelsPerInch(form_);
}

std::wstring Session::Title() const {
  return WindowText(form_);
}

std::optional<std::wstring> Session::Label() const {
  return LabelText(form_);
}

bool Session::WaitCalls(const std::string& name, size_t count, double timeout_ms) const {
  return WaitUntil([&] { return Calls(name).size() >= count; }, timeout_ms, 5);
}

double Session::Close() {
  PostClose(form_);
  return NowMs();
}

std::optional<DWORD> Session::WaitExit(double timeout_ms) {
  return program().WaitExit(timeout_ms);
}

std::wstring BesideProbe(const std::wstring& name) {
  return Beside(ExePath(), name);
}

}  // namespace probe
