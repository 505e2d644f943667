#include "sleeps.h"

#include <cmath>

#include "fake_log.h"

namespace bench {
namespace {

// A burst lasts a few milliseconds; a sample this long before a tick, and
// this long after the one before, falls in the quiet between them.
constexpr double kQuietBeforeMs = 300;
constexpr double kQuietAfterMs = 200;
// No sleep for this long and then one: a new burst.
constexpr double kGapMs = 400;

// The last sample in the quiet before ticks[k], or nullptr.
const SleepSample* QuietBefore(const std::vector<SleepSample>& samples,
                               const std::vector<double>& ticks, std::size_t k) {
  const SleepSample* found = nullptr;
  for (const SleepSample& s : samples) {
    if (s.ms > ticks[k] - kQuietBeforeMs) break;
    found = &s;
  }
  if (!found || (k > 0 && found->ms < ticks[k - 1] + kQuietAfterMs)) return nullptr;
  return found;
}

}  // namespace

std::vector<double> TicksFromLog(const std::wstring& dir, double from) {
  std::vector<double> ticks;
  for (const test_support::Call& call :
       test_support::CallsNamed(test_support::ReadFakeLog(dir), "get_temp"))
    if (call.ms > from) ticks.push_back(call.ms);
  return ticks;
}

std::vector<double> TicksFromSamples(const std::vector<SleepSample>& samples) {
  std::vector<double> ticks;
  double last_change = -1e300;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i].sleeps == samples[i - 1].sleeps) continue;
    if (samples[i].ms - last_change > kGapMs) ticks.push_back(samples[i].ms);
    last_change = samples[i].ms;
  }
  return ticks;
}

SleepRounds CountRounds(const std::vector<SleepSample>& samples, const std::vector<double>& ticks,
                        int ticks_per_round) {
  SleepRounds rounds;
  const std::size_t step = static_cast<std::size_t>(ticks_per_round);
  for (std::size_t k = 0; k + step < ticks.size(); k += step) {
    const SleepSample* begin = QuietBefore(samples, ticks, k);
    const SleepSample* end = QuietBefore(samples, ticks, k + step);
    if (!begin || !end) {
      rounds.per_s.push_back(NAN);  // kept, so that round r is the same ticks for every program
      continue;
    }
    const unsigned long long sleeps = end->sleeps - begin->sleeps;
    const double ms = ticks[k + step] - ticks[k];
    rounds.per_s.push_back(static_cast<double>(sleeps) * 1000 / ms);
    ++rounds.counted;
    rounds.sleeps += sleeps;
    rounds.ms += ms;
  }
  return rounds;
}

}  // namespace bench
