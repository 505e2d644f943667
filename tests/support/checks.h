// The one reporter of the C++ test programs: a line per check on stdout,
// which ctest, bench/run and a reader of the log all go by.
//
//   PASS|FAIL [PREFIX: ]WHAT [seen: ...]
//   note [PREFIX: ]TEXT
//   note [PREFIX: ]part not run here: WHY
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace test_support {

// What a note starts with when the running system cannot do a part of a
// row: the kit shows it beside the row's PASS, with the reason.
inline constexpr char kPartNotRunHere[] = "part not run here: ";

// Thrown when a check fails that later steps cannot do without.
struct Abort {
  std::string what;
};

class Checks {
 public:
  // prefix: what every line is about, such as a row's name; may be empty.
  explicit Checks(std::string prefix = {}) : prefix_(std::move(prefix)) {}

  // Prints PASS or FAIL; the return value lets a caller stop early.
  bool Expect(bool ok, const std::string& what, const std::string& seen = {});
  // As Expect, but a failure throws Abort.
  void Require(bool ok, const std::string& what, const std::string& seen = {});
  void Note(const std::string& text) const;
  // Runs `action` once, just after the line of the first check that fails:
  // the probe keeps the screen as it was then.
  void OnFirstFailure(std::function<void()> action) { on_first_failure_ = std::move(action); }
  // Runs `action` with what each check was about, just after its line.
  void OnEachCheck(std::function<void(const std::string&)> action) {
    on_each_check_ = std::move(action);
  }
  // A part of the checks left out, and why the running system cannot do it.
  void PartNotRunHere(const std::string& why) const { Note(kPartNotRunHere + why); }

  int checks() const { return checks_; }
  int failures() const { return failures_; }
  int ExitCode() const { return failures_ == 0 ? 0 : 1; }
  const std::string& prefix() const { return prefix_; }

 private:
  std::string Subject() const { return prefix_.empty() ? std::string() : prefix_ + ": "; }

  std::string prefix_;
  int checks_ = 0;
  int failures_ = 0;
  std::function<void()> on_first_failure_;
  std::function<void(const std::string&)> on_each_check_;
};

// A note that belongs to no one set of checks.
void Note(const std::string& text);

}  // namespace test_support
