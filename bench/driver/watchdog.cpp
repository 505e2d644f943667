#include "watchdog.h"

namespace bench {

Watchdog::Watchdog(HANDLE process, DWORD stall_ms)
    : process_(process), stall_ms_(stall_ms), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  thread_ = test_support::KernelHandle(CreateThread(nullptr, 0, Run, this, 0, nullptr));
}

Watchdog::~Watchdog() {
  SetEvent(stop_.get());
  WaitForSingleObject(thread_.get(), INFINITE);  // it wakes at least every stall_ms
}

DWORD WINAPI Watchdog::Run(void* param) {
  auto& self = *static_cast<Watchdog*>(param);
  LONG seen = self.beats_;
  while (WaitForSingleObject(self.stop_.get(), self.stall_ms_) == WAIT_TIMEOUT) {
    const LONG now = self.beats_;
    if (now == seen) {
      InterlockedExchange(&self.fired_, 1);
      TerminateProcess(self.process_, 3);
      return 0;
    }
    seen = now;
  }
  return 0;
}

}  // namespace bench
