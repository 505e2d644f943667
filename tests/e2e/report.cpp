#include "report.h"

#include <windows.h>

#include <cstdio>

namespace probe {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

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

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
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
