#include "settings_steps.h"

#include "remote.h"
#include "row_files.h"
#include "steps.h"
#include "tenths.h"
#include "text.h"
#include "user_separator.h"

namespace probe {
using namespace test_support;
namespace {

// The separator's first character as the program's own process reads it; 0
// if it could not be asked.
wchar_t ProgramSeparatorNow(HANDLE process) {
  const auto read = RunInProgram(process, "DecimalSeparator", nullptr);
  return read ? static_cast<wchar_t>(*read) : L'\0';
}

bool SetInProgram(HANDLE process, const std::wstring& separator) {
  RemoteMemory text(process, separator.c_str(), (separator.size() + 1) * sizeof(wchar_t));
  if (!text.get()) return false;
  const auto set = RunInProgram(process, "SetDecimalSeparator", text.get());
  if (!set) text.Keep();
  return set == 1u;
}

std::wstring SeparatorHere() {
  wchar_t now[8] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, now, 8);
  return now;
}

}  // namespace

ProgramSeparator::ProgramSeparator(Session& s, const std::wstring& separator)
    : s_(s), old_(SeparatorHere()) {
  tweak_.emplace(std::vector<LocaleValue>{{LOCALE_SDECIMAL, separator}},
                 s.dir() + L"\\" + kLocaleUndoFile);
  if (!tweak_->ok()) return;
  const HANDLE program = s.program().handle();
  if (ProgramSeparatorNow(program) == separator[0]) {
    changed_ = true;
    return;
  }
  inside_ = SetInProgram(program, separator);
  changed_ = inside_ && ProgramSeparatorNow(program) == separator[0];
  if (changed_) BroadcastLocaleChange();
}

ProgramSeparator::~ProgramSeparator() {
  if (inside_ && s_.program().Running()) SetInProgram(s_.program().handle(), old_);
  tweak_.reset();  // sets them back and tells every window
}

void SeparatorChangeWhileRunning(Session& s) {
  StartAndExpectTitle(s, L"load Ok");
  const std::wstring before = Shown(235);
  ExpectLabelTexts(s, {L"Label1", before}, 4000);
  const std::wstring other = AnotherSeparator();
  const std::wstring after = TenthsText(235, other[0]);
  {
    ProgramSeparator changed(s, other);
    s.report.Require(changed.changed(),
                     "the program's process reads " + Quoted(other) + " as the separator");
    s.report.Note(changed.inside()
                      ? "the program kept its own regional settings (per process): set there too"
                      : "the program saw the new separator at once");
    // At once, on the reading shown, whether or not another follows.
    ExpectLabelTurnsTo(s, before, after, 2500);
  }
  ExpectLabelTurnsTo(s, after, before, 2500);
  CloseAndExpectExit(s);
}

}  // namespace probe
