// The program's process from outside: memory written into it, and the
// functions of in_program.dll run there as threads of its own.
#pragma once

#include <windows.h>

#include <optional>

namespace probe {

// Memory in another process; left there if the program may still read it.
class RemoteMemory {
 public:
  RemoteMemory(HANDLE process, const void* data, SIZE_T size);
  ~RemoteMemory();
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  void* get() const { return address_; }
  void Keep() { keep_ = true; }
  // Copies it back into data; false if it could not.
  bool Read(void* data, SIZE_T size) const;

 private:
  void Free();
  HANDLE process_;
  void* address_ = nullptr;
  bool keep_ = false;
};

// A thread of the program's process started at `start`; its exit code, or
// nothing if it did not end within timeout_ms.
std::optional<DWORD> RunRemoteThread(HANDLE process, const void* start, void* argument,
                                     DWORD timeout_ms);

// in_program.dll loaded into the program's process (both are 32-bit
// processes of one system, so LoadLibraryW and the DLL's exports sit where
// they sit here), then its export `name` run there with `argument` (an
// address in the program, or a number). Its answer, or nothing.
std::optional<DWORD> RunInProgram(HANDLE process, const char* name, void* argument,
                                  DWORD timeout_ms = 5000);

}  // namespace probe
