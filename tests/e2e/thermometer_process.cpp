#include "thermometer_process.h"

#include "clock.h"

namespace probe {

std::optional<ThermometerProcess> ThermometerProcess::Start(const std::wstring& dir) {
  std::wstring exe = dir + L"\\thermometer.exe";
  std::wstring command_line = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      dir.c_str(), &startup, &info))
    return std::nullopt;
  CloseHandle(info.hThread);
  return ThermometerProcess(KernelHandle(info.hProcess), info.dwProcessId);
}

ThermometerProcess::~ThermometerProcess() {
  if (process_ && Running()) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 5000);
  }
}

bool ThermometerProcess::Running() const {
  return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> ThermometerProcess::WaitExit(double timeout_ms) {
  // Short slices, so the moment of the exit is known to a few milliseconds.
  if (!WaitUntil([this] { return WaitForSingleObject(process_.get(), 2) != WAIT_TIMEOUT; },
                 timeout_ms, 0))
    return std::nullopt;
  if (exited_at_ms_ == 0) exited_at_ms_ = NowMs();
  DWORD code = 0;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

}  // namespace probe
