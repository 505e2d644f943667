// One clock for the driver, its children and the fake sensor library's log:
// QueryPerformanceCounter in milliseconds is shared by every process of a
// Wine session.
#pragma once

#include <windows.h>

namespace bench {

inline double NowMs() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Polls until done() holds or timeout_ms has passed; true if it held.
template <typename Done>
bool WaitUntil(Done done, double timeout_ms, DWORD poll_ms = 5) {
  const double deadline = NowMs() + timeout_ms;
  for (;;) {
    if (done()) return true;
    if (NowMs() >= deadline) return false;
    Sleep(poll_ms);
  }
}

}  // namespace bench
