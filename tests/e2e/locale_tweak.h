// Regional settings a row needs while the program starts, changed as
// Windows programs change them: SetLocaleInfoW, then WM_SETTINGCHANGE
// ("intl") to every top-level window. Put back when the row ends,
// however it ends, through an undo file (undo_file.h).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "undo_file.h"

namespace probe {

struct LocaleValue {
  LCTYPE type;  // LOCALE_SDECIMAL, ...
  std::wstring value;
};

// WM_SETTINGCHANGE "intl" to every top-level window, bounded.
void BroadcastLocaleChange();

class LocaleTweak {
 public:
  // Sets the values; undo_file holds what they were until the destructor
  // has put it back.
  LocaleTweak(const std::vector<LocaleValue>& values, std::wstring undo_file);
  LocaleTweak(const LocaleTweak&) = delete;
  LocaleTweak& operator=(const LocaleTweak&) = delete;
  ~LocaleTweak();

  bool ok() const { return ok_; }

  // Puts back what an undo file says and deletes it; false if there was none.
  static bool Undo(const std::wstring& undo_file);

 private:
  std::vector<LocaleValue> saved_;
  test_support::UndoFile undo_;
  bool ok_ = true;
};

}  // namespace probe
