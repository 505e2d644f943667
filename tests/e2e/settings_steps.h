// Steps that change the user's regional settings under the running program.
#pragma once

#include <optional>
#include <string>

#include "locale_tweak.h"
#include "session.h"

namespace probe {

// The decimal separator changed as a user's Control Panel changes it:
// SetLocaleInfoW, then WM_SETTINGCHANGE "intl" to every top-level window.
// Where the system keeps each process's regional settings to itself (Wine),
// the program's process does not see that: then it is set inside that
// process too (in_program.dll), and the windows are told again. Put back
// when this goes (locale_undo.txt in the row's folder until then).
class ProgramSeparator {
 public:
  ProgramSeparator(Session& s, const std::wstring& separator);
  ~ProgramSeparator();
  ProgramSeparator(const ProgramSeparator&) = delete;
  ProgramSeparator& operator=(const ProgramSeparator&) = delete;
  bool changed() const { return changed_; }
  bool inside() const { return inside_; }

 private:
  Session& s_;
  std::wstring old_;
  std::optional<LocaleTweak> tweak_;
  bool inside_ = false;
  bool changed_ = false;
};

// The row: the user's separator at the start; another one while the
// program runs shows at once on the reading shown; put back, the user's
// shows again at once. With reads that fail after the first, no later
// reading could bring it.
void SeparatorChangeWhileRunning(Session& s);

}  // namespace probe
