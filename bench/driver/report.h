// What the driver prints: one line each, read by bench/run and by ctest.
//
//   result KEY VALUE      a figure for the results table
//   PASS|FAIL WHAT [seen: ...]
//   note TEXT
#pragma once

#include <string>

namespace bench {

std::string Fixed(double value, int decimals);

void Result(const std::string& key, double value, int decimals = 1);
void Note(const std::string& text);

class Checks {
 public:
  // Prints PASS or FAIL; the return value lets a caller stop early.
  bool Expect(bool ok, const std::string& what, const std::string& seen = {});
  int failures() const { return failures_; }
  int ExitCode() const { return failures_ == 0 ? 0 : 1; }

 private:
  int failures_ = 0;
};

}  // namespace bench
