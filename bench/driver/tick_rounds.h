// Rounds of whole ticks, counted in the quiet between them. A program that
// polls once a second works and sleeps in bursts around each tick and not in
// between, so a reading taken between two ticks is exact, and a round of
// whole ticks holds the same work for every program that reads the same
// readings. A window of so many seconds instead cuts a tick at either end.
// No system calls here: the rules are tested on made-up series.
#pragma once

#include <string>
#include <vector>

namespace bench {

// One cycle of the script's readings: a new one on two ticks of three.
constexpr int kTicksPerRound = 3;

struct Sample {
  double ms = 0;      // when read
  double sleeps = 0;  // all threads'
  double cpu_ms = 0;  // schedstat, all threads'
};

// One program's readings from a run side by side, and its ticks: the times of
// its get_temp calls in the scripted library's log, or for the bare window,
// which reads no library, the first reading of each burst of sleeps.
struct Sampled {
  std::string name;
  std::vector<Sample> samples;
  std::vector<double> ticks;  // after the warm-up, as many as the rounds span
};

// The ticks a run's rounds span: those after the warm-up (`from`), as many
// as `rounds` rounds need (each ends at the next round's first tick).
std::vector<double> TicksAfterWarmUp(const std::vector<double>& times, double from, int rounds);

// The first reading of each burst of sleeps that starts after `from`: the
// ticks of the bare window, which reads no library to log them.
std::vector<double> BurstStarts(const std::vector<Sample>& samples, double from);

struct Rounds {
  std::vector<double> amount;  // of the counter in each round; NaN where not counted
  std::vector<double> ms;      // each round's length, first tick to the next round's
  int counted = 0;             // rounds with a figure
  double total = 0;            // over those rounds
  double total_ms = 0;

  double PerTick() const { return total / (kTicksPerRound * counted); }
  double PerSecond() const { return total * 1000 / total_ms; }
  // Each round's amount per second, NaN where it was not counted.
  std::vector<double> EachPerSecond() const;
};
// Rounds of kTicksPerRound ticks, each counted from a reading taken in the
// quiet before its first tick to one in the quiet before the next round's.
Rounds CountRounds(const Sampled& sampled, double Sample::*counter);

}  // namespace bench
