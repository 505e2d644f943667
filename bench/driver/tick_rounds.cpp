#include "tick_rounds.h"

#include <cmath>

namespace bench {
namespace {

// A burst lasts a few milliseconds; a reading this long before a tick, and
// this long after the one before, falls in the quiet between them.
constexpr double kQuietBeforeMs = 300;
constexpr double kQuietAfterMs = 200;
// No sleep for this long and then one: a new burst.
constexpr double kGapMs = 400;

// The last reading in the quiet before ticks[k], or nullptr.
const Sample* QuietBefore(const std::vector<Sample>& samples, const std::vector<double>& ticks,
                          std::size_t k) {
  const Sample* found = nullptr;
  for (const Sample& s : samples) {
    if (s.ms > ticks[k] - kQuietBeforeMs) break;
    found = &s;
  }
  if (!found || (k > 0 && found->ms < ticks[k - 1] + kQuietAfterMs)) return nullptr;
  return found;
}

}  // namespace

std::vector<double> TicksAfterWarmUp(const std::vector<double>& times, double from, int rounds) {
  const auto wanted = static_cast<std::size_t>(rounds * kTicksPerRound + 1);
  std::vector<double> ticks;
  for (double at : times)
    if (at > from && ticks.size() < wanted) ticks.push_back(at);
  return ticks;
}

std::vector<double> BurstStarts(const std::vector<Sample>& samples, double from) {
  std::vector<double> starts;
  double last_change = -1e300;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i].sleeps == samples[i - 1].sleeps) continue;
    if (samples[i].ms - last_change > kGapMs && samples[i].ms > from)
      starts.push_back(samples[i].ms);
    last_change = samples[i].ms;
  }
  return starts;
}

std::vector<double> Rounds::EachPerSecond() const {
  std::vector<double> rates;
  for (std::size_t k = 0; k < amount.size(); ++k) rates.push_back(amount[k] * 1000 / ms[k]);
  return rates;
}

Rounds CountRounds(const Sampled& sampled, double Sample::*counter) {
  Rounds rounds;
  const std::vector<double>& ticks = sampled.ticks;
  const auto step = static_cast<std::size_t>(kTicksPerRound);
  for (std::size_t k = 0; k + step < ticks.size(); k += step) {
    const Sample* begin = QuietBefore(sampled.samples, ticks, k);
    const Sample* end = QuietBefore(sampled.samples, ticks, k + step);
    const double ms = ticks[k + step] - ticks[k];
    rounds.ms.push_back(ms);
    if (!begin || !end) {
      rounds.amount.push_back(NAN);  // kept, so that round r is the same ticks for every program
      continue;
    }
    const double amount = end->*counter - begin->*counter;
    rounds.amount.push_back(amount);
    ++rounds.counted;
    rounds.total += amount;
    rounds.total_ms += ms;
  }
  return rounds;
}

}  // namespace bench
