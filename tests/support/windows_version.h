// The Windows version a process is told, as the kit's report and a row's
// check of what the program was told both read it.
#pragma once

#include <windows.h>

#include "handles.h"

namespace test_support {

// RtlGetVersion tells the truth; GetVersionExW answers 6.2 from Windows 8.1
// on to a program whose manifest does not name the newer versions.
inline bool TrueWindowsVersion(OSVERSIONINFOW& version) {
  version.dwOSVersionInfoSize = sizeof version;
  using Get = LONG(WINAPI*)(OSVERSIONINFOW*);
  const auto get = SystemFunction<Get>(L"ntdll.dll", "RtlGetVersion");
  return (get && get(&version) == 0) || GetVersionExW(&version);
}

}  // namespace test_support
