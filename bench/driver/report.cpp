#include "report.h"

#include <windows.h>

#include <cstdio>

namespace bench {
namespace {

void Line(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void Result(const std::string& key, double value, int decimals) {
  Line("result " + key + " " + Fixed(value, decimals));
}

void Note(const std::string& text) {
  Line("note " + text);
}

bool Checks::Expect(bool ok, const std::string& what, const std::string& seen) {
  if (!ok) ++failures_;
  std::string line = (ok ? "PASS " : "FAIL ") + what;
  if (!seen.empty()) line += " [seen: " + seen + "]";
  Line(line);
  return ok;
}

}  // namespace bench
