#include "remote.h"

#include <cstdint>
#include <string>

#include "handles.h"
#include "session.h"

namespace probe {
using namespace test_support;

RemoteMemory::RemoteMemory(HANDLE process, const void* data, SIZE_T size) : process_(process) {
  address_ = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  SIZE_T written = 0;
  if (address_ &&
      (!WriteProcessMemory(process, address_, data, size, &written) || written != size)) {
    Free();
  }
}

RemoteMemory::~RemoteMemory() {
  if (!keep_) Free();
}

bool RemoteMemory::Read(void* data, SIZE_T size) const {
  SIZE_T read = 0;
  return address_ && ReadProcessMemory(process_, address_, data, size, &read) && read == size;
}

void RemoteMemory::Free() {
  if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  address_ = nullptr;
}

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

std::optional<DWORD> RunInProgram(HANDLE process, const char* name, void* argument,
                                  DWORD timeout_ms) {
  const std::wstring path = BesideProbe(L"in_program.dll");
  std::ptrdiff_t offset = 0;
  {
    const LoadedModule local(LoadLibraryW(path.c_str()));
    if (!local) return {};
    offset = reinterpret_cast<const char*>(GetProcAddress(local.get(), name)) -
             reinterpret_cast<const char*>(local.get());
  }
  const void* load_library = reinterpret_cast<const void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW"));
  RemoteMemory remote_path(process, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
  if (!remote_path.get() || offset <= 0) return {};
  // Loaded once; a second load only counts up.
  const auto base = RunRemoteThread(process, load_library, remote_path.get(), 5000);
  if (!base || *base == 0) return {};
  const char* start = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(*base)) + offset;
  return RunRemoteThread(process, start, argument, timeout_ms);
}

}  // namespace probe
