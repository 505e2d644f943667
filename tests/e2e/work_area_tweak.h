// The work area moved under the running program, as a taskbar at the top or
// the left of the screen leaves it: SystemParametersInfoW(SPI_SETWORKAREA),
// told to every window. Put back when this goes, however the row ends,
// through an undo file (undo_file.h).
#pragma once

#include <windows.h>

#include <string>

#include "undo_file.h"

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
  test_support::UndoFile undo_;
  bool set_ = false;
};

}  // namespace probe
