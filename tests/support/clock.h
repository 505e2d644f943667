// One clock for every process of a Wine session: QueryPerformanceCounter in
// milliseconds, the clock the fake sensor library stamps its log with, so
// times compare across the probe, the bench driver, the fake and the program.
#pragma once

#include <windows.h>

namespace test_support {

inline double NowMs() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Polls until done() is true or timeout_ms has passed; true if done.
template <typename Done>
bool WaitUntil(Done done, double timeout_ms, DWORD poll_ms = 10) {
  const double deadline = NowMs() + timeout_ms;
  for (;;) {
    if (done()) return true;
    if (NowMs() >= deadline) return false;
    Sleep(poll_ms);
  }
}

}  // namespace test_support
