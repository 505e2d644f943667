// In a run as older Windows, the probe runs HideLaterFunctions in the
// program's process while its first thread waits at the entry point: the
// loader has bound the imports, and none of the program's code has run. It
// points the program's import of GetProcAddress here, so that a lookup of a
// function that came after XP fails as on XP to 8, and logs each lookup.
#include "later_functions.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "windows_version.h"

namespace {

// The functions after XP the program may look up: the density ones of 8.1
// and 10, the awareness ones of Vista on, Vista's hold on the end of the
// session and its buffered paint, 7 SP1's policy for faults in window
// procedures called back, the icon loader of Vista's Common Controls, and XP
// SP1's way to take the current folder out of the DLL search (which XP itself
// lacks).
constexpr const char* kLater[] = {
    "GetDpiForWindow",
    "GetDpiForMonitor",
    "AdjustWindowRectExForDpi",
    "GetSystemMetricsForDpi",
    "SystemParametersInfoForDpi",
    "GetDpiForSystem",
    "EnableNonClientDpiScaling",
    "SetThreadDpiAwarenessContext",
    "GetThreadDpiAwarenessContext",
    "GetWindowDpiAwarenessContext",
    "AreDpiAwarenessContextsEqual",
    "SetProcessDpiAwarenessContext",
    "SetProcessDpiAwareness",
    "GetProcessDpiAwareness",
    "SetProcessDPIAware",
    "IsProcessDPIAware",
    "GetScaleFactorForMonitor",
    "ShutdownBlockReasonCreate",
    "GetProcessUserModeExceptionPolicy",
    "SetProcessUserModeExceptionPolicy",
    "LoadIconWithScaleDown",
    "BufferedPaintInit",
    "BufferedPaintUnInit",
    "BeginBufferedPaint",
    "EndBufferedPaint",
    "ShutdownBlockReasonDestroy",
    "SetDllDirectoryW",
};

// A line appended to the log beside the program.
void LogLine(const char* line) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  // kernel32's string functions: XP's msvcrt.dll is held to a short list.
  DWORD folder = length;
  while (folder > 0 && path[folder - 1] != L'\\') --folder;
  if (folder == 0 || folder + lstrlenW(kLaterFunctionsLog) >= MAX_PATH) return;
  lstrcpyW(path + folder, kLaterFunctionsLog);
  const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
  WriteFile(file, "\n", 1, &written, nullptr);
  CloseHandle(file);
}

bool IsLater(const char* name) {
  for (const char* later : kLater)
    if (std::strcmp(name, later) == 0) return true;
  return false;
}

FARPROC WINAPI LookupAsOlderWindows(HMODULE module, LPCSTR name) {
  // This DLL's own import of it is the one the program had. A lookup by
  // number passes: the program looks up none.
  if (reinterpret_cast<ULONG_PTR>(name) >> 16 == 0) return GetProcAddress(module, name);
  char line[160];
  const bool later = IsLater(name);
  std::snprintf(line, sizeof line, "%s %.120s", later ? "refused" : "answered", name);
  LogLine(line);
  if (!later) return GetProcAddress(module, name);
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

// The exe's import address table slot for KERNEL32's GetProcAddress, found
// by its name in the import name table; null if it has none.
FARPROC* ImportSlot(char* base) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return nullptr;
  for (auto* dll = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       dll->Name != 0; ++dll) {
    if (lstrcmpiA(base + dll->Name, "kernel32.dll") != 0 || dll->OriginalFirstThunk == 0) continue;
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* by_name =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), "GetProcAddress") == 0)
        return reinterpret_cast<FARPROC*>(&slots->u1.Function);
    }
  }
  return nullptr;
}

// Points the program's import of GetProcAddress at `lookup`; false if it
// has none.
bool PointLookupsAt(FARPROC lookup) {
  FARPROC* slot = ImportSlot(reinterpret_cast<char*>(GetModuleHandleW(nullptr)));
  DWORD was = 0;
  if (!slot || !VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was)) return false;
  *slot = lookup;
  VirtualProtect(slot, sizeof *slot, was, &was);
  return true;
}

// Through void (*)() so that the compiler lets one function type become another.
template <class F>
FARPROC AsFarProc(F* function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// Windows 10 1607's answers for a program it runs per-monitor v1: the
// thread's context, and the comparison that tells it from v2 (exact on
// Windows; Wine's finds any two per-monitor contexts equal).
HANDLE WINAPI PerMonitorV1Context() {
  return reinterpret_cast<HANDLE>(-3);  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE
}

BOOL WINAPI ContextsEqual(HANDLE a, HANDLE b) {
  return a == b;
}

// The program's request, logged with its window's class and whether the
// window has its title yet: DefWindowProc gives it the title at
// WM_NCCREATE, so "untitled" says the request came at WM_NCCREATE, before.
BOOL WINAPI LoggedNonClientScaling(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  char line[160];
  std::snprintf(line, sizeof line, "%s %ls %s", kScaledFrameAsked, name,
                GetWindowTextLengthW(window) == 0 ? "untitled" : "titled");
  LogLine(line);
  using Enable = BOOL(WINAPI*)(HWND);
  const auto real = reinterpret_cast<Enable>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "EnableNonClientDpiScaling")));
  return real ? real(window) : TRUE;
}

FARPROC WINAPI LookupAsPerMonitorV1(HMODULE module, LPCSTR name) {
  if (reinterpret_cast<ULONG_PTR>(name) >> 16 == 0) return GetProcAddress(module, name);
  if (std::strcmp(name, "GetThreadDpiAwarenessContext") == 0)
    return AsFarProc(&PerMonitorV1Context);
  if (std::strcmp(name, "AreDpiAwarenessContextsEqual") == 0) return AsFarProc(&ContextsEqual);
  if (std::strcmp(name, "EnableNonClientDpiScaling") == 0)
    return AsFarProc(&LoggedNonClientScaling);
  return GetProcAddress(module, name);
}

}  // namespace

// 1 when the program's import of GetProcAddress is ours; 0 if it has none.
extern "C" __declspec(dllexport) DWORD WINAPI HideLaterFunctions(void*) {
  if (!PointLookupsAt(AsFarProc(&LookupAsOlderWindows))) return 0;
  LogLine("hidden");
  OSVERSIONINFOW version{};
  char line[96];
  if (test_support::TrueWindowsVersion(version)) {
    std::snprintf(line, sizeof line, "told Windows %lu.%lu build %lu", version.dwMajorVersion,
                  version.dwMinorVersion, version.dwBuildNumber);
    LogLine(line);
  }
  return 1;
}

// The same, for the program's lookups of its awareness: 1 when ours.
extern "C" __declspec(dllexport) DWORD WINAPI AnswerAsPerMonitorV1(void*) {
  if (!PointLookupsAt(AsFarProc(&LookupAsPerMonitorV1))) return 0;
  LogLine("as per-monitor v1");
  return 1;
}
