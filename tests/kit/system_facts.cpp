#include "system_facts.h"

#include <windows.h>

#include "handles.h"
#include "text.h"
#include "windows_version.h"

namespace kit {
namespace {

// IsWow64Process exists from XP SP2 on; looked up, so that nothing depends on it.
bool UnderWow64() {
  using Is = BOOL(WINAPI*)(HANDLE, BOOL*);
  const auto is = reinterpret_cast<Is>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process")));
  BOOL wow64 = FALSE;
  return is && is(GetCurrentProcess(), &wow64) && wow64;
}

// Windows (Vista on) tells a program that is not DPI-aware 96 ppi whatever
// the screen has; SetProcessDPIAware, looked up, as XP lacks it.
void SeeTrueDensity() {
  using Aware = BOOL(WINAPI*)();
  const auto aware = reinterpret_cast<Aware>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDPIAware")));
  if (aware) aware();
}

}  // namespace

SystemFacts ReadSystemFacts() {
  SystemFacts facts;
  OSVERSIONINFOW version{};
  if (test_support::TrueWindowsVersion(version)) {
    facts.major = version.dwMajorVersion;
    facts.minor = version.dwMinorVersion;
    facts.build = version.dwBuildNumber;
    facts.servicePack = test_support::Utf8(version.szCSDVersion);
  }
  facts.wow64 = UnderWow64();
  SeeTrueDensity();
  test_support::ScreenDc screen;
  facts.ppi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  facts.monitors = GetSystemMetrics(SM_CMONITORS);
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 1)
    facts.decimalSeparator = separator;
  return facts;
}

std::string WindowsText(const SystemFacts& facts) {
  std::string text = "Windows " + std::to_string(facts.major) + "." + std::to_string(facts.minor) +
                     " build " + std::to_string(facts.build);
  if (!facts.servicePack.empty()) text += " " + facts.servicePack;
  return text + (facts.wow64 ? ", 64-bit" : ", 32-bit");
}

}  // namespace kit
