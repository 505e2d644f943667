// Ends a child that stops answering: a send to another program's window
// (SetWindowPos, UpdateWindow) has no timeout of its own, and ending the
// program makes it return.
#pragma once

#include <windows.h>

#include "handles.h"

namespace bench {

class Watchdog {
 public:
  Watchdog(HANDLE process, DWORD stall_ms);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Beat() { InterlockedIncrement(&beats_); }
  bool fired() const { return fired_ != 0; }

 private:
  static DWORD WINAPI Run(void* self);

  HANDLE process_;  // the child's, owned by its ChildProcess
  DWORD stall_ms_;
  test_support::KernelHandle stop_;
  test_support::KernelHandle thread_;
  volatile LONG beats_ = 0;
  volatile LONG fired_ = 0;
};

}  // namespace bench
