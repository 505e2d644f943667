#include "user_separator.h"

#include <windows.h>

#include "tenths.h"

namespace probe {
namespace {

wchar_t SeparatorOf(LCID locale) {
  wchar_t separator[8] = {};
  return GetLocaleInfoW(locale, LOCALE_SDECIMAL, separator, 8) > 1 ? separator[0] : L'.';
}

}  // namespace

wchar_t UserSeparator() {
  return SeparatorOf(LOCALE_USER_DEFAULT);
}

std::wstring Shown(unsigned tenths) {
  return test_support::TenthsText(tenths, UserSeparator());
}

std::wstring AnotherSeparator() {
  const wchar_t user = UserSeparator(), system = SeparatorOf(LOCALE_SYSTEM_DEFAULT);
  for (const wchar_t candidate : {L',', L';', L'.'})
    if (candidate != user && candidate != system) return std::wstring(1, candidate);
  return L".";  // not reached: three candidates, two to avoid
}

}  // namespace probe
