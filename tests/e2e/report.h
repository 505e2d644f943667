// One line per check on stdout, and the scenario's verdict from them.
#pragma once

#include <string>

#include "text.h"

namespace probe {
using namespace watch;  // the shared test support

std::string Quoted(const std::wstring& text);
std::string Ms(double ms);  // "1234 ms"

// Thrown when a check fails that later steps cannot do without.
struct Abort {
  std::string what;
};

class Report {
 public:
  explicit Report(std::string scenario) : scenario_(std::move(scenario)) {}

  // Prints PASS or FAIL with what was expected and what was seen.
  bool Expect(bool ok, const std::string& what, const std::string& seen = {});
  // As Expect, but a failure ends the scenario.
  void Require(bool ok, const std::string& what, const std::string& seen = {});
  void Note(const std::string& text);

  int checks() const { return checks_; }
  int failures() const { return failures_; }
  const std::string& scenario() const { return scenario_; }

 private:
  std::string scenario_;
  int checks_ = 0;
  int failures_ = 0;
};

}  // namespace probe
