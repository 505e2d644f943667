#include "remote.h"

#include <cstdint>
#include <optional>
#include <string>

#include "clock.h"
#include "handles.h"
#include "in_program.h"
#include "session.h"
#include "step_bound.h"

namespace probe {
using namespace test_support;

std::optional<DWORD> RunRemoteThread(HANDLE process, const void* start, void* argument,
                                     DWORD timeout_ms) {
  // An address in the other process: through an integer, as nothing here calls it.
  const auto routine =
      reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<std::uintptr_t>(start));
  KernelHandle thread(CreateRemoteThread(process, nullptr, 0, routine, argument, 0, nullptr));
  if (!thread || WaitForSingleObject(thread.get(), timeout_ms) != WAIT_OBJECT_0) return {};
  DWORD code = 0;
  if (!GetExitCodeThread(thread.get(), &code)) return {};
  return code;
}

namespace {

// Until in_program.dll's parked thread waits in the program, and takes
// Wine's calls into the process from its busy thread (in_program.cpp).
bool WaitParked(HANDLE process) {
  wchar_t name[64];
  ParkedEventName(GetProcessId(process), name);
  HANDLE parked = nullptr;
  constexpr DWORD kBoundMs = 5000;
  WaitUntil([&] { return (parked = OpenEventW(SYNCHRONIZE, FALSE, name)) != nullptr; }, kBoundMs,
            2);
  const KernelHandle held(parked);
  return held && WaitForSingleObject(held.get(), kBoundMs) == WAIT_OBJECT_0;
}

}  // namespace

bool ParkInProgram(HANDLE process, HWND window) {
  wchar_t name[64];
  ParkedEventName(GetProcessId(process), name);
  if (const KernelHandle parked(OpenEventW(SYNCHRONIZE, FALSE, name)); parked) return true;
  // Here too, where the hook's procedure must be while it is set.
  static const LoadedModule local(LoadLibraryW(BesideProbe(L"in_program.dll").c_str()));
  const auto proc = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void*>(GetProcAddress(local.get(), "LoadedByHook")));
  if (!proc) return false;
  const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, proc, local.get(),
                                       GetWindowThreadProcessId(window, nullptr));
  if (!hook) return false;
  PostMessageW(window, WM_NULL, 0, 0);  // a message for the hook to see
  const bool parked = WaitParked(process);
  UnhookWindowsHookEx(hook);
  return parked;
}

std::optional<DWORD> RunInProgram(HANDLE process, const char* name, void* argument,
                                  DWORD timeout_ms) {
  const std::wstring path = BesideProbe(L"in_program.dll");
  std::ptrdiff_t offset = 0;
  {
    // Mapped only, to read where its exports sit: its DllMain runs in the
    // program, not here.
    const LoadedModule local(LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES));
    if (!local) return {};
    offset = reinterpret_cast<const char*>(GetProcAddress(local.get(), name)) -
             reinterpret_cast<const char*>(local.get());
  }
  const void* load_library = reinterpret_cast<const void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW"));
  // Beside the waits for the threads, each call into the process waits
  // for the process, with no bound of its own: each is a step.
  std::optional<BoundedStep> step;
  step.emplace("in_program.dll's path written into the program", 10000);
  RemoteMemory remote_path(process, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
  if (!remote_path.get() || offset <= 0) return {};
  // Loaded once; a second load only counts up.
  step.emplace("in_program.dll loaded into the program", 15000);
  const auto base = RunRemoteThread(process, load_library, remote_path.get(), 5000);
  if (!base || *base == 0) return {};
  step.emplace("in_program.dll's waiting thread starts in the program", 15000);
  WaitParked(process);
  const char* start = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(*base)) + offset;
  step.emplace(std::string("in_program.dll's ") + name + " run inside the program",
               timeout_ms + 10000);
  const auto answer = RunRemoteThread(process, start, argument, timeout_ms);
  step.reset();
  return answer;
}

}  // namespace probe
