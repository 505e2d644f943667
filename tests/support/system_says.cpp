// system-says.exe: what the Windows it runs on says about itself, asked by
// other calls than the kit's (system_facts.cpp) asks, so that the suite can
// hold the first lines of results.txt to it. One "NAME VALUE" line each:
//
//   windows 10.0 | build 19045 | pack Service Pack 3 | bits 64 | ppi 96 |
//   window_ppi 96 (the monitor's at the program's stored place) |
//   monitors 1 | monitor 800x600 at 0,0 (work area 800x560 at 0,40), a line
//   each | separator . | system_separator . (the system's default
//   locale's, which a desk whose user has another keeps apart) |
//   colours FACE TEXT (GetSysColor, hex)
//
// Only the suite runs it, under Wine: it is not in the kit.
#include <windows.h>
// After windows.h, whose types it takes.
#include <shellscalingapi.h>

#include <cstdio>
#include <string>

#include "desktop.h"
#include "handles.h"
#include "text.h"

extern "C" LONG NTAPI RtlGetVersion(OSVERSIONINFOW* version);

namespace {

// What the number formatting of `locale` puts between 1 and 5 in "1.5".
std::wstring Separator(LCID locale) {
  wchar_t formatted[32] = {};
  if (!GetNumberFormatW(locale, 0, L"1.5", nullptr, formatted, 32)) return L"?";
  const std::wstring text = formatted;
  const size_t one = text.find(L'1'), five = text.find(L'5');
  return one == std::wstring::npos || five == std::wstring::npos
             ? L"?"
             : text.substr(one + 1, five - one - 1);
}

void Say(const char* name, const std::string& value) {
  std::printf("%s %s\n", name, value.c_str());
}

// Counts the monitors, and lists each with its work area.
BOOL CALLBACK CountMonitor(HMONITOR handle, HDC, RECT* area, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(handle, &monitor);
  Say("monitor",
      test_support::Place(*area) + " (work area " + test_support::Place(monitor.rcWork) + ")");
  return TRUE;
}

// The effective density of the monitor that holds most of the program's
// stored rectangle, 165 x 102 at 192,107.
UINT ProgramMonitorPpi() {
  const RECT stored{192, 107, 192 + 165, 107 + 102};
  UINT x = 0, y = 0;
  if (GetDpiForMonitor(MonitorFromRect(&stored, MONITOR_DEFAULTTONEAREST), MDT_EFFECTIVE_DPI, &x,
                       &y) != S_OK)
    return 0;
  return y;
}

}  // namespace

int main() {
  // Windows tells a program that is not DPI-aware 96, whatever the screen,
  // and one that is not per-monitor aware its sign-in density for a monitor.
  if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
    SetProcessDPIAware();
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  RtlGetVersion(&version);
  Say("windows",
      std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion));
  Say("build", std::to_string(version.dwBuildNumber));
  Say("pack", test_support::Utf8(version.szCSDVersion));
  SYSTEM_INFO native{};
  GetNativeSystemInfo(&native);
  const bool wide = native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                    native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64 ||
                    native.wProcessorArchitecture == 12;  // ARM64
  Say("bits", wide ? "64" : "32");
  const test_support::ScreenDc screen;
  Say("ppi", std::to_string(GetDeviceCaps(screen.get(), LOGPIXELSX)));
  Say("window_ppi", std::to_string(ProgramMonitorPpi()));
  int monitors = 0;
  EnumDisplayMonitors(nullptr, nullptr, CountMonitor, reinterpret_cast<LPARAM>(&monitors));
  Say("monitors", std::to_string(monitors));
  Say("separator", test_support::Utf8(Separator(LOCALE_USER_DEFAULT)));
  Say("system_separator", test_support::Utf8(Separator(LOCALE_SYSTEM_DEFAULT)));
  char colours[32];
  std::snprintf(colours, sizeof colours, "%06lX %06lX", GetSysColor(COLOR_BTNFACE),
                GetSysColor(COLOR_WINDOWTEXT));
  Say("colours", colours);
  return 0;
}
