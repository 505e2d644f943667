#include "system_facts.h"

#include <windows.h>

#include "density.h"
#include "desktop.h"
#include "handles.h"
#include "text.h"
#include "windows_version.h"

namespace kit {
namespace {

// IsWow64Process exists from XP SP2 on; looked up, so that nothing depends on it.
bool UnderWow64() {
  using Is = BOOL(WINAPI*)(HANDLE, BOOL*);
  const auto is = test_support::SystemFunction<Is>(L"kernel32.dll", "IsWow64Process");
  BOOL wow64 = FALSE;
  return is && is(GetCurrentProcess(), &wow64) && wow64;
}

// Windows (Vista on) tells a program that is not DPI-aware 96 ppi whatever
// the screen has; SetProcessDPIAware, looked up, as XP lacks it.
void SeeTrueDensity() {
  using Aware = BOOL(WINAPI*)();
  const auto aware = test_support::User32Function<Aware>("SetProcessDPIAware");
  if (aware) aware();
}

// The density of a window of the kit's own at the program's stored place,
// made per-monitor aware as the program's is: its monitor's, which differs
// from the sign-in density after a change of scale without signing out, or
// with a laptop docked to another main monitor. A thread's awareness came
// with Windows 10 1607 (per-monitor v2 with 1703): looked up; before it, a
// window's density is the screen's.
int ProgramWindowPpi() {
  using SetContext = HANDLE(WINAPI*)(HANDLE);  // a DPI_AWARENESS_CONTEXT each
  const auto set_context = test_support::User32Function<SetContext>("SetThreadDpiAwarenessContext");
  if (!set_context) return test_support::ScreenPixelsPerInch();
  const auto per_monitor_v2 = reinterpret_cast<HANDLE>(-4),
             per_monitor = reinterpret_cast<HANDLE>(-3);
  HANDLE before = set_context(per_monitor_v2);
  if (!before) before = set_context(per_monitor);
  if (!before) return test_support::ScreenPixelsPerInch();
  const test_support::OwnWindow window(CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 192,
                                                       107, 165, 102, nullptr, nullptr,
                                                       GetModuleHandleW(nullptr), nullptr));
  const int ppi = test_support::WindowPixelsPerInch(window.get());
  set_context(before);
  return ppi;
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
  facts.ppi = test_support::ScreenPixelsPerInch();
  facts.windowPpi = ProgramWindowPpi();
  facts.monitors = GetSystemMetrics(SM_CMONITORS);
  for (const MONITORINFO& monitor : test_support::Monitors())
    facts.monitorAreas.push_back(test_support::Place(monitor.rcMonitor) + " (work area " +
                                 test_support::Place(monitor.rcWork) + ")");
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

std::string ScreenText(const SystemFacts& facts) {
  std::string text = "Screen: " + std::to_string(facts.ppi) + " ppi";
  if (facts.windowPpi != facts.ppi)
    text +=
        " at sign-in, " + std::to_string(facts.windowPpi) + " ppi where the program's window opens";
  text += ", " + std::to_string(facts.monitors) + (facts.monitors == 1 ? " monitor" : " monitors");
  const char* between = ": ";
  for (const std::string& area : facts.monitorAreas) {
    text += between + area;
    between = "; ";
  }
  return text;
}

}  // namespace kit
