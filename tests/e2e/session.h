// One row's run of the program: its process, its window, and the fake
// sensor library's log, with the bounded waits the steps are made of.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "checks.h"
#include "fake_log.h"
#include "process.h"
#include "text.h"

namespace probe {

class Session {
 public:
  // as_older_windows: the program's lookups of the functions after XP find
  // nothing (older_windows.h).
  Session(test_support::Checks& report, std::wstring dir, bool as_older_windows = false)
      : report(report), dir_(std::move(dir)), program_dir_(dir_), older_(as_older_windows) {}

  test_support::Checks& report;
  const std::wstring& dir() const { return dir_; }  // the run's: pictures, the pid
  // Where thermometer.exe and the fake library are, when a row moved
  // them out of the run's folder before the start.
  void SetProgramDir(std::wstring dir) { program_dir_ = std::move(dir); }
  const std::wstring& program_dir() const { return program_dir_; }
  // The next Start runs the program as Windows 10 1607 does, per-monitor
  // v1 (older_windows.h).
  void AsPerMonitorV1() { per_monitor_v1_ = true; }
  // True once the functions after XP were hidden from a program started here.
  bool later_functions_hidden() const { return hidden_; }
  // The density the program's window must be drawn and sized at: its own
  // (test_support::WindowPixelsPerInch), or the screen's when the program
  // runs as on older Windows, where it can ask for nothing else.
  int ppi() const;
  // The radius of the corners a row rounded off the program's window, which
  // the picture checks leave out (window_corners.h); 0 if none.
  void TellCornerRadius(int radius) { corner_radius_ = radius; }
  int corner_radius() const { return corner_radius_; }

  // Starts thermometer.exe as a launcher would; a failure ends the row.
  void Start(const test_support::LaunchOptions& launch = {});
  test_support::ChildProcess& program();

  // Waits for the program's visible TForm1 (with shown false, shown or not)
  // and remembers when it was found, and when it was last looked for and
  // not there: it showed in between (a busy machine can make that long).
  HWND WaitForm(double timeout_ms, DWORD poll_ms = 5, bool shown = true);
  HWND form() const { return form_; }
  double form_shown_ms() const { return form_shown_ms_; }
  double form_unseen_ms() const { return form_unseen_ms_; }
  std::wstring Title() const;
  std::optional<std::wstring> Label() const;

  std::vector<test_support::Call> Calls() const { return test_support::ReadFakeLog(program_dir_); }
  std::vector<test_support::Call> Calls(const std::string& name) const {
    return test_support::CallsNamed(Calls(), name);
  }
  // True once the log holds `count` calls of `name`, within timeout_ms.
  bool WaitCalls(const std::string& name, size_t count, double timeout_ms) const;

  // Posts the user's close and returns when it was posted.
  double Close();
  std::optional<DWORD> WaitExit(double timeout_ms);

 private:
  std::wstring dir_;
  std::wstring program_dir_;
  bool older_ = false;
  bool per_monitor_v1_ = false;
  bool hidden_ = false;
  int corner_radius_ = 0;
  std::optional<test_support::ChildProcess> program_;
  HWND form_ = nullptr;
  double form_shown_ms_ = 0;
  double form_unseen_ms_ = 0;
};

// A file that comes with the probe, by its path from the probe's folder.
std::wstring BesideProbe(const std::wstring& name);

}  // namespace probe
