#include "remote_memory.h"

namespace test_support {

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

}  // namespace test_support
