// The text a reading in tenths must show, made from integer digits with no
// floating point, so that it checks the program's conversion another way:
// the whole part, then the separator and the tenths digit unless it is 0
// ("23.5", "24", "0.5").
#pragma once

#include <string>

namespace test_support {

inline std::wstring TenthsText(unsigned raw, wchar_t separator = L'.') {
  // Digit by digit: std::to_wstring would bring the C runtime's wide printf
  // into the Windows programs that use this (not all on XP's list).
  std::wstring text;
  unsigned whole = raw / 10;
  do {
    text.insert(text.begin(), static_cast<wchar_t>(L'0' + whole % 10));
    whole /= 10;
  } while (whole != 0);
  if (raw % 10 != 0) {
    text += separator;
    text += static_cast<wchar_t>(L'0' + raw % 10);
  }
  return text;
}

}  // namespace test_support
