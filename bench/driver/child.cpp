#include "child.h"

#include <utility>

#include "clock.h"

namespace bench {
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
  ~ScopedWineDebug() {
    if (active_) SetEnvironmentVariableW(L"WINEDEBUG", had_ ? old_.c_str() : nullptr);
  }

 private:
  bool active_;
  bool had_ = false;
  std::wstring old_;
};

}  // namespace

std::optional<Child> Child::Start(const std::wstring& dir, const std::wstring& exe_name,
                                  const wchar_t* winedebug) {
  std::wstring path = dir + L"\\" + exe_name;
  std::wstring command_line = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  ScopedWineDebug debug(winedebug);
  const double started = NowMs();
  if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      dir.c_str(), &startup, &info))
    return std::nullopt;
  CloseHandle(info.hThread);
  return Child(info.hProcess, info.dwProcessId, info.dwThreadId, std::move(path), started);
}

Child::Child(Child&& other) noexcept
    : process_(std::exchange(other.process_, nullptr)),
      pid_(other.pid_),
      tid_(other.tid_),
      path_(std::move(other.path_)),
      started_ms_(other.started_ms_),
      exited_ms_(other.exited_ms_) {}

Child::~Child() {
  if (!process_) return;
  Kill();
  CloseHandle(process_);
}

bool Child::Running() const {
  return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Child::WaitExit(double timeout_ms) {
  // Short slices, so that the moment of the exit is known to a few ms.
  if (!WaitUntil([this] { return WaitForSingleObject(process_, 2) != WAIT_TIMEOUT; }, timeout_ms,
                 0))
    return std::nullopt;
  if (exited_ms_ == 0) exited_ms_ = NowMs();
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

void Child::Kill() {
  if (!Running()) return;
  TerminateProcess(process_, 1);
  WaitForSingleObject(process_, 5000);
}

}  // namespace bench
