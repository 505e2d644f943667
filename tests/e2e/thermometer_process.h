// The thermometer.exe the probe starts: its handle is kept for the exit code,
// and a run that fails or times out never leaves the program behind.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "win32_raii.h"

namespace probe {

class ThermometerProcess {
 public:
  // Starts dir\thermometer.exe with dir as its current folder; empty on failure.
  static std::optional<ThermometerProcess> Start(const std::wstring& dir);

  ThermometerProcess(ThermometerProcess&&) = default;
  ThermometerProcess& operator=(ThermometerProcess&&) = default;
  ~ThermometerProcess();  // terminates the program if it still runs

  DWORD pid() const { return pid_; }
  bool Running() const;
  // Waits at most timeout_ms; the exit code if the program ended.
  std::optional<DWORD> WaitExit(double timeout_ms);
  double exited_at_ms() const { return exited_at_ms_; }

 private:
  ThermometerProcess(KernelHandle process, DWORD pid) : process_(std::move(process)), pid_(pid) {}

  KernelHandle process_;
  DWORD pid_ = 0;
  double exited_at_ms_ = 0;
};

}  // namespace probe
