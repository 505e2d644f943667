// What the guard costs per call: get_temp through the program's own guarded
// path (sensor/kelvralib.h) against a bare call of the same export, on the
// stand-in kelvralib.dll, whose get_temp before an open answers 0 at once.
// Prints "result guard.<name> <value>" lines, as bench/run's driver does.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "sensor/kelvralib.h"

namespace {

constexpr int kCalls = 1000000;
constexpr int kRuns = 11;

double NowNs() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) * 1e9 / static_cast<double>(frequency.QuadPart);
}

template <class Call>
double MedianNsPerCall(Call call) {
  std::vector<double> runs;
  for (int run = 0; run < kRuns; ++run) {
    const double start = NowNs();
    for (int i = 0; i < kCalls; ++i) call();
    runs.push_back((NowNs() - start) / kCalls);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

}  // namespace

int main() {
  std::uint16_t raw = 0;
  unsigned answers = 0;  // keeps the calls' results alive
  const double bare = MedianNsPerCall([&] { answers += kelvralib_dll::get_temp(0, &raw); });
  const double guarded = MedianNsPerCall([&] { answers += get_temp(0, &raw); });
  std::printf("result guard.calls_per_run %d\n", kCalls);
  std::printf("result guard.runs %d\n", kRuns);
  std::printf("result guard.bare_ns %.2f\n", bare);
  std::printf("result guard.guarded_ns %.2f\n", guarded);
  std::printf("result guard.cost_ns %.2f\n", guarded - bare);
  return answers == 0 ? 0 : 1;  // the stand-in answers 0 before an open
}
