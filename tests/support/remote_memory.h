// Memory written into another process, for a message or a thread there
// that takes a pointer: the probe's and the bench driver's alike.
#pragma once

#include <windows.h>

namespace test_support {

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

}  // namespace test_support
