// The work area moved under the running program, as a taskbar at the top or
// the left of the screen leaves it: SystemParametersInfoW(SPI_SETWORKAREA),
// told to every window. Put back when this goes, however the row ends; what
// it was is written to a file first, so that a run that was cut short is
// put right by the next one (`probe.exe restore-settings DIR`).
#pragma once

#include <windows.h>

#include <string>

namespace probe {

class WorkAreaTweak {
 public:
  // Sets the work area of the monitor that holds `area`; undo_file holds
  // what it was until the destructor has put it back.
  WorkAreaTweak(const RECT& area, std::wstring undo_file);
  WorkAreaTweak(const WorkAreaTweak&) = delete;
  WorkAreaTweak& operator=(const WorkAreaTweak&) = delete;
  ~WorkAreaTweak();

  // SPI_SETWORKAREA took it.
  bool ok() const { return set_; }

  // Puts back what an undo file says and deletes it; false if there was none.
  static bool Undo(const std::wstring& undo_file);

 private:
  RECT old_{};
  std::wstring undo_file_;
  bool saved_ = false;
  bool set_ = false;
};

}  // namespace probe
