// The text a reading in tenths must show, made from integer digits with no
// floating point, so that it checks the program's conversion another way:
// the whole part, then the separator and the tenths digit unless it is 0
// ("23.5", "24", "0.5").
#pragma once

#include <string>

namespace test_support {

inline std::wstring TenthsText(unsigned raw, wchar_t separator = L'.') {
  std::wstring text = std::to_wstring(raw / 10);
  if (raw % 10 != 0) {
    text += separator;
    text += static_cast<wchar_t>(L'0' + raw % 10);
  }
  return text;
}

}  // namespace test_support
