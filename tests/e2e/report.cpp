#include "report.h"

#include <cstdio>

namespace probe {
using namespace watch;  // the shared test support

std::string Quoted(const std::wstring& text) {
  std::string quoted(1, '"');
  quoted += Utf8(text);
  quoted += '"';
  return quoted;
}

std::string Ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f ms", ms);
  return text;
}

bool Report::Expect(bool ok, const std::string& what, const std::string& seen) {
  ++checks_;
  if (!ok) ++failures_;
  std::string line = (ok ? "PASS " : "FAIL ") + scenario_ + ": " + what;
  if (!seen.empty()) line += " [seen: " + seen + "]";
  PrintLine(line);
  return ok;
}

void Report::Require(bool ok, const std::string& what, const std::string& seen) {
  if (!Expect(ok, what, seen)) throw Abort{what};
}

void Report::Note(const std::string& text) {
  PrintLine("     " + scenario_ + ": " + text);
}

}  // namespace probe
