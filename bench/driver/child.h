// A program the driver starts and owns: kept by its handle, so that it is the
// only process the driver ever ends, and never left running after a run.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace bench {

class Child {
 public:
  // Starts dir\exe_name in dir. winedebug, if given, is the child's WINEDEBUG
  // (its trace goes to the driver's own stderr).
  static std::optional<Child> Start(const std::wstring& dir, const std::wstring& exe_name,
                                    const wchar_t* winedebug = nullptr);

  Child(Child&& other) noexcept;
  Child& operator=(Child&&) = delete;
  Child(const Child&) = delete;
  ~Child();  // ends the program if it still runs

  HANDLE handle() const { return process_; }
  DWORD pid() const { return pid_; }
  DWORD tid() const { return tid_; }  // its main thread, the one with the windows
  const std::wstring& path() const { return path_; }
  double started_ms() const { return started_ms_; }  // just before CreateProcess

  bool Running() const;
  // The exit code if the program ended within timeout_ms.
  std::optional<DWORD> WaitExit(double timeout_ms);
  double exited_ms() const { return exited_ms_; }
  void Kill();

 private:
  Child(HANDLE process, DWORD pid, DWORD tid, std::wstring path, double started_ms)
      : process_(process), pid_(pid), tid_(tid), path_(std::move(path)), started_ms_(started_ms) {}

  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
  DWORD tid_ = 0;
  std::wstring path_;
  double started_ms_ = 0;
  double exited_ms_ = 0;
};

}  // namespace bench
