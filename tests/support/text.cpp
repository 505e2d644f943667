#include "text.h"

#include <windows.h>

#include <cstdio>

namespace test_support {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

void PrintLine(const std::string& line) {
  // Straight to the handle: nothing buffered to lose if the run is killed.
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    fields.push_back(line.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

Words::Words(const std::string& line) {
  std::size_t at = 0;
  while ((at = line.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
    const std::size_t end = line.find_first_of(" \t\r\n", at);
    words_.push_back(line.substr(at, end == std::string::npos ? end : end - at));
    at = end;
  }
}

std::string Words::Next() {
  return Done() ? std::string() : words_[next_++];
}

namespace {

// The digits of `text` after its base's prefix, up to the first that is not
// one: the value they make, how many there were, whether they reach the end,
// and whether the value outgrew 64 bits.
struct Digits {
  std::uint64_t value = 0;
  std::size_t count = 0;
  bool whole = false;
  bool overflow = false;
};

Digits ReadDigits(const std::string& text, int base) {
  std::size_t at = 0;
  if (base == 0 || base == 16) {
    const bool hex = text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex) at = 2;
    if (base == 0) base = hex ? 16 : 10;
  }
  const auto radix = static_cast<std::uint64_t>(base);
  Digits digits;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : 99;
    if (digit >= base) break;
    const auto value = static_cast<std::uint64_t>(digit);
    if (digits.value > (UINT64_MAX - value) / radix) digits.overflow = true;
    digits.value = digits.value * radix + value;
    ++digits.count;
  }
  digits.whole = at == text.size();
  return digits;
}

}  // namespace

std::uint64_t ParseNumber(const std::string& text, int base) {
  return ReadDigits(text, base).value;
}

std::optional<std::uint64_t> ParseWholeNumber(const std::string& text, int base) {
  const Digits digits = ReadDigits(text, base);
  if (digits.count == 0 || !digits.whole || digits.overflow) return std::nullopt;
  return digits.value;
}

double ParseDecimal(const std::string& text) {
  const std::size_t point = text.find('.');
  double value = static_cast<double>(ParseNumber(text.substr(0, point), 10));
  if (point == std::string::npos) return value;
  double scale = 0.1;
  for (std::size_t at = point + 1; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value += (text[at] - '0') * scale;
    scale /= 10;
  }
  return value;
}

std::string Quoted(const std::wstring& text) {
  return Quoted(Utf8(text));
}

std::string Quoted(const std::string& text) {
  return '"' + text + '"';
}

std::string Ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f ms", ms);
  return text;
}

}  // namespace test_support
