#include "report.h"

#include <cstdio>

#include "text.h"

namespace bench {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void Result(const std::string& key, double value, int decimals) {
  watch::PrintLine("result " + key + " " + Fixed(value, decimals));
}

void Note(const std::string& text) {
  watch::PrintLine("note " + text);
}

bool Checks::Expect(bool ok, const std::string& what, const std::string& seen) {
  if (!ok) ++failures_;
  std::string line = (ok ? "PASS " : "FAIL ") + what;
  if (!seen.empty()) line += " [seen: " + seen + "]";
  watch::PrintLine(line);
  return ok;
}

}  // namespace bench
