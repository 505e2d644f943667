#include "older_windows.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "clock.h"
#include "files.h"
#include "handles.h"
#include "later_functions.h"
#include "remote.h"
#include "text.h"
#include "windows_version.h"

namespace probe {
using namespace test_support;
namespace {

constexpr double kEntryBoundMs = 15000;
constexpr BYTE kJumpToItself[2] = {0xEB, 0xFE};

bool ReadRemote(HANDLE process, std::uintptr_t address, void* data, SIZE_T size) {
  SIZE_T read = 0;
  return ReadProcessMemory(process, reinterpret_cast<const void*>(address), data, size, &read) &&
         read == size;
}

bool WriteCode(HANDLE process, std::uintptr_t address, const void* data, SIZE_T size) {
  void* at = reinterpret_cast<void*>(address);
  DWORD was = 0;
  if (!VirtualProtectEx(process, at, size, PAGE_EXECUTE_READWRITE, &was)) return false;
  SIZE_T written = 0;
  const bool ok = WriteProcessMemory(process, at, data, size, &written) && written == size;
  VirtualProtectEx(process, at, size, was, &was);
  FlushInstructionCache(process, at, size);
  return ok;
}

// The exe's entry point in the process: its image base from the process's
// PEB, the entry's offset from the image's own header.
std::uintptr_t EntryPoint(HANDLE process) {
  struct BasicInformation {
    LONG exit_status;
    void* peb;
    ULONG_PTR affinity, priority, pid, parent;
  } information{};
  using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  const auto query = SystemFunction<Query>(L"ntdll.dll", "NtQueryInformationProcess");
  if (!query || query(process, 0, &information, sizeof information, nullptr) != 0) return 0;
  std::uintptr_t base = 0;
  constexpr std::uintptr_t kImageBaseInPeb = 8;
  if (!ReadRemote(process, reinterpret_cast<std::uintptr_t>(information.peb) + kImageBaseInPeb,
                  &base, sizeof base))
    return 0;
  IMAGE_DOS_HEADER dos{};
  IMAGE_NT_HEADERS nt{};
  if (!ReadRemote(process, base, &dos, sizeof dos) ||
      !ReadRemote(process, base + dos.e_lfanew, &nt, sizeof nt) ||
      nt.Signature != IMAGE_NT_SIGNATURE)
    return 0;
  return base + nt.OptionalHeader.AddressOfEntryPoint;
}

// Lets the thread run until it spins at `entry`, and holds it there
// suspended; false if the process ended first or the bound passed.
bool RunToEntry(const ChildProcess& program, std::uintptr_t entry) {
  const HANDLE thread = program.thread();
  ResumeThread(thread);
  return WaitUntil(
      [&] {
        SuspendThread(thread);
        CONTEXT context{};
        context.ContextFlags = CONTEXT_CONTROL;
        if (GetThreadContext(thread, &context) && context.Eip == entry) return true;
        ResumeThread(thread);
        return false;
      },
      kEntryBoundMs, 2);
}

// The DLL's log as name -> what it did, and its other lines.
struct HiddenLog {
  bool hidden = false;
  std::string told;
  std::vector<std::string> refused, answered;
};

HiddenLog ReadHiddenLog(const std::wstring& dir) {
  HiddenLog log;
  for (const auto& line : Lines(ReadWholeFile(dir + L"\\" + kLaterFunctionsLog))) {
    if (line == "hidden") log.hidden = true;
    if (line.rfind("told ", 0) == 0) log.told = line.substr(5);
    if (line.rfind("refused ", 0) == 0) log.refused.push_back(line.substr(8));
    if (line.rfind("answered ", 0) == 0) log.answered.push_back(line.substr(9));
  }
  return log;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  for (const auto& n : names)
    if (n == name) return true;
  return false;
}

// Whether this Windows has the function at all, as the program would find it.
bool SystemHas(const wchar_t* dll, const char* name) {
  wchar_t path[MAX_PATH];
  const UINT length = GetSystemDirectoryW(path, MAX_PATH - 16);
  if (length == 0 || length >= MAX_PATH - 16) return false;
  const LoadedModule module(LoadLibraryW((std::wstring(path) + L"\\" + dll).c_str()));
  return module && GetProcAddress(module.get(), name) != nullptr;
}

}  // namespace

namespace {

// Runs the program to its entry point, runs `patch` of in_program.dll
// there, and lets it go on.
bool PatchAtEntry(Checks& report, ChildProcess& program, const char* patch,
                  const std::string& what) {
  const std::uintptr_t entry = EntryPoint(program.handle());
  report.Require(entry != 0, "the program's entry point is found in its process");
  BYTE original[sizeof kJumpToItself] = {};
  report.Require(ReadRemote(program.handle(), entry, original, sizeof original) &&
                     WriteCode(program.handle(), entry, kJumpToItself, sizeof kJumpToItself),
                 "the program's entry point is held for the patch");
  if (!RunToEntry(program, entry)) {
    // Ended before its own code ran: the loader refused it, as the row may expect.
    report.Require(!program.Running(), "the program reaches its entry point");
    return false;
  }
  const auto hidden = RunInProgram(program.handle(), patch, nullptr);
  report.Require(hidden == 1u, "in_program.dll " + what,
                 hidden == 1u ? ""
                 : hidden     ? "the program imports no GetProcAddress"
                              : "it did not run");
  report.Require(WriteCode(program.handle(), entry, original, sizeof original),
                 "the program's entry point is put back");
  ResumeThread(program.thread());
  return true;
}

}  // namespace

bool HideLaterFunctions(Checks& report, ChildProcess& program) {
  return PatchAtEntry(report, program, kHideLaterFunctions,
                      "hides the functions after XP from the program");
}

bool AnswerAsPerMonitorV1(Checks& report, ChildProcess& program) {
  return PatchAtEntry(report, program, kAnswerAsPerMonitorV1,
                      "tells the program it runs per-monitor v1");
}

void ExpectScaledFrameAsked(Session& s) {
  const std::string asked = kScaledFrameAsked;
  std::vector<std::string> requests;
  for (const auto& line : Lines(ReadWholeFile(s.program_dir() + L"\\" + kLaterFunctionsLog)))
    if (line.rfind(asked, 0) == 0) requests.push_back(line.substr(asked.size()));
  std::string seen;
  for (const auto& r : requests) seen += r + ";";
  if (s.later_functions_hidden() || !SystemHas(L"user32.dll", "EnableNonClientDpiScaling")) {
    s.report.Expect(requests.empty(), "the program asks nothing this Windows cannot do", seen);
    s.report.PartNotRunHere(
        "this Windows has no EnableNonClientDpiScaling (from 10 1607): a per-monitor v1 frame "
        "stays at the sign-in density here");
    return;
  }
  s.report.Expect(requests == std::vector<std::string>{" TForm1 untitled"},
                  "the program asked once, at WM_NCCREATE of its TForm1 window, for its frame to "
                  "be scaled (EnableNonClientDpiScaling)",
                  "asked:" + seen);
}

void ExpectLaterFunctionsHidden(Session& s) {
  const HiddenLog log = ReadHiddenLog(s.program_dir());
  s.report.Require(log.hidden, "in_program.dll's log beside the program says it hid them");
  // At window creation, the density; GetDpiForMonitor next, where the
  // system has it (8.1 on).
  std::string refused;
  for (const auto& name : log.refused) refused += " " + name;
  s.report.Expect(Listed(log.refused, "GetDpiForWindow"),
                  "the program looked up GetDpiForWindow and found nothing", "refused:" + refused);
  if (SystemHas(L"shcore.dll", "GetDpiForMonitor"))
    s.report.Expect(Listed(log.refused, "GetDpiForMonitor"),
                    "the program looked up GetDpiForMonitor and found nothing");
  std::string answered;
  for (const auto& name : log.answered) answered += " " + name;
  s.report.Expect(log.answered.empty(),
                  "every function the program looked up is one after XP, and was refused",
                  "answered:" + answered);
  OSVERSIONINFOW version{};
  TrueWindowsVersion(version);
  const std::string ours = "Windows " + std::to_string(version.dwMajorVersion) + "." +
                           std::to_string(version.dwMinorVersion) + " build " +
                           std::to_string(version.dwBuildNumber);
  s.report.Expect(log.told == ours, "the program was told " + ours + ", as the kit is",
                  "\"" + log.told + "\"");
}

}  // namespace probe
