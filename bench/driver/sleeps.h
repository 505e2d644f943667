// The thread's sleeps (voluntary context switches) counted tick by tick. A
// program that polls once a second sleeps in bursts around each tick and not
// in between, so a count taken between two ticks is exact, and a round of
// whole ticks holds the same work for every program that reads the same
// readings. A window of so many seconds instead cuts a tick at either end.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct SleepSample {
  double ms = 0;  // NowMs() when read
  unsigned long long sleeps = 0;
};

// The program's ticks after `from`: the times of its get_temp calls in the
// log of the scripted library in dir.
std::vector<double> TicksFromLog(const std::wstring& dir, double from);
// Ticks of a program without that log: the first sample of each burst of sleeps.
std::vector<double> TicksFromSamples(const std::vector<SleepSample>& samples);

struct SleepRounds {
  std::vector<double> per_s;      // sleeps per second in each round; NaN where not counted
  int counted = 0;                // rounds with a figure
  unsigned long long sleeps = 0;  // over those rounds
  double ms = 0;
};
// Rounds of ticks_per_round ticks, each counted from a sample taken in the
// quiet before its first tick to one in the quiet before the next round's.
SleepRounds CountRounds(const std::vector<SleepSample>& samples, const std::vector<double>& ticks,
                        int ticks_per_round);

}  // namespace bench
