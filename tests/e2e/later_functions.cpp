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

}  // namespace

// 1 when the program's import of GetProcAddress is ours; 0 if it has none.
extern "C" __declspec(dllexport) DWORD WINAPI HideLaterFunctions(void*) {
  FARPROC* slot = ImportSlot(reinterpret_cast<char*>(GetModuleHandleW(nullptr)));
  DWORD was = 0;
  if (!slot || !VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was)) return 0;
  // Through void (*)() so that the compiler lets one function type become another.
  *slot = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&LookupAsOlderWindows));
  VirtualProtect(slot, sizeof *slot, was, &was);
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
