#include "checks.h"

#include "text.h"

namespace test_support {

bool Checks::Expect(bool ok, const std::string& what, const std::string& seen) {
  ++checks_;
  if (!ok) ++failures_;
  std::string line = (ok ? "PASS " : "FAIL ") + Subject() + what;
  if (!seen.empty()) line += " [seen: " + seen + "]";
  PrintLine(line);
  if (on_each_check_) on_each_check_(what);
  if (!ok && failures_ == 1 && on_first_failure_) on_first_failure_();
  return ok;
}

void Checks::Require(bool ok, const std::string& what, const std::string& seen) {
  if (!Expect(ok, what, seen)) throw Abort{what};
}

void Checks::Note(const std::string& text) const {
  test_support::Note(Subject() + text);
}

void Note(const std::string& text) {
  PrintLine("note " + text);
}

}  // namespace test_support
