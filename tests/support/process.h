// A program a test or the bench starts and owns: kept by its handle for the
// exit code, and ended by that handle (never by name) if it still runs when
// its owner goes, so that a failed or timed-out run never leaves it behind.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "handles.h"

namespace test_support {

// What a launcher may ask beyond the program's path, as a shortcut or
// `start` does: a show state for its first window (STARTF_USESHOWWINDOW) and
// a current folder other than the program's own.
struct LaunchOptions {
  std::optional<WORD> show{};  // an SW_ value
  std::wstring working_dir{};  // empty: the program's folder
  // An inheritable handle the child's stdout and stderr go to; none: its own.
  HANDLE output = nullptr;
  // Created with its first thread suspended, for its owner to resume (thread()).
  bool suspended = false;
};

class ChildProcess {
 public:
  // Starts dir\exe_name with dir as its current folder (or the launch's);
  // empty on failure. winedebug, if given, is the child's WINEDEBUG (its
  // trace goes to our stderr). arguments, if any, follow the program's name
  // on its command line.
  static std::optional<ChildProcess> Start(const std::wstring& dir,
                                           const std::wstring& exe_name = L"thermometer.exe",
                                           const wchar_t* winedebug = nullptr,
                                           const std::wstring& arguments = {},
                                           const LaunchOptions& launch = {});

  ChildProcess(ChildProcess&&) = default;
  ChildProcess& operator=(ChildProcess&&) = default;
  ~ChildProcess() { Kill(); }

  HANDLE handle() const { return process_.get(); }
  DWORD pid() const { return pid_; }
  DWORD tid() const { return tid_; }  // its main thread, the one with the windows
  HANDLE thread() const { return thread_.get(); }
  const std::wstring& path() const { return path_; }
  double started_ms() const { return started_ms_; }  // just before CreateProcess

  bool Running() const;
  // Waits at most timeout_ms; the exit code if the program ended.
  std::optional<DWORD> WaitExit(double timeout_ms);
  double exited_at_ms() const { return exited_at_ms_; }
  void Kill();

 private:
  ChildProcess(KernelHandle process, KernelHandle thread, DWORD pid, DWORD tid, std::wstring path,
               double started_ms)
      : process_(std::move(process)),
        thread_(std::move(thread)),
        pid_(pid),
        tid_(tid),
        path_(std::move(path)),
        started_ms_(started_ms) {}

  KernelHandle process_;
  KernelHandle thread_;
  DWORD pid_ = 0;
  DWORD tid_ = 0;
  std::wstring path_;
  double started_ms_ = 0;
  double exited_at_ms_ = 0;
};

}  // namespace test_support
