// What the user's regional settings say, read afresh at every call.
#include <windows.h>

#include "vcl/win32/backend.h"

namespace vcl::win32 {

String Win32Backend::LocaleDecimalSeparator() {
  wchar_t buffer[8] = {};
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8);
  return length > 1 ? String(buffer, length - 1) : String();
}

}  // namespace vcl::win32
