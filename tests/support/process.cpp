#include "process.h"

#include "clock.h"

namespace test_support {
namespace {

// WINEDEBUG as the child should see it, then as it was.
class ScopedWineDebug {
 public:
  explicit ScopedWineDebug(const wchar_t* value) : active_(value != nullptr) {
    if (!active_) return;
    wchar_t old[256] = {};
    had_ = GetEnvironmentVariableW(L"WINEDEBUG", old, 256) > 0;
    old_ = old;
    SetEnvironmentVariableW(L"WINEDEBUG", value);
  }
  ScopedWineDebug(const ScopedWineDebug&) = delete;
  ScopedWineDebug& operator=(const ScopedWineDebug&) = delete;
  ~ScopedWineDebug() {
    if (active_) SetEnvironmentVariableW(L"WINEDEBUG", had_ ? old_.c_str() : nullptr);
  }

 private:
  bool active_;
  bool had_ = false;
  std::wstring old_;
};

}  // namespace

std::optional<ChildProcess> ChildProcess::Start(const std::wstring& dir,
                                                const std::wstring& exe_name,
                                                const wchar_t* winedebug,
                                                const std::wstring& arguments,
                                                const LaunchOptions& launch) {
  std::wstring path = dir + L"\\" + exe_name;
  std::wstring command_line = L"\"" + path + L"\"";
  if (!arguments.empty()) command_line += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (launch.show) {
    startup.dwFlags |= STARTF_USESHOWWINDOW;
    startup.wShowWindow = *launch.show;
  }
  if (launch.output) {
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = startup.hStdError = launch.output;
  }
  const std::wstring& current = launch.working_dir.empty() ? dir : launch.working_dir;
  PROCESS_INFORMATION info{};
  ScopedWineDebug debug(winedebug);
  const double started = NowMs();
  if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, launch.output != nullptr,
                      launch.suspended ? CREATE_SUSPENDED : 0, nullptr, current.c_str(), &startup,
                      &info))
    return std::nullopt;
  return ChildProcess(KernelHandle(info.hProcess), KernelHandle(info.hThread), info.dwProcessId,
                      info.dwThreadId, std::move(path), started);
}

bool ChildProcess::Running() const {
  return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> ChildProcess::WaitExit(double timeout_ms) {
  // Short slices, so the moment of the exit is known to a few milliseconds.
  if (!WaitUntil([this] { return WaitForSingleObject(process_.get(), 2) != WAIT_TIMEOUT; },
                 timeout_ms, 0))
    return std::nullopt;
  if (exited_at_ms_ == 0) exited_at_ms_ = NowMs();
  DWORD code = 0;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

void ChildProcess::Kill() {
  if (!Running()) return;
  TerminateProcess(process_.get(), 1);
  WaitForSingleObject(process_.get(), 5000);
}

}  // namespace test_support
