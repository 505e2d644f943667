// The programs' threads read from /proc tick by tick: their sleeps (voluntary
// context switches) and their time on a CPU. A program that polls once a
// second works and sleeps in bursts around each tick and not in between, so a
// reading taken between two ticks is exact, and a round of whole ticks holds
// the same work for every program that reads the same readings. A window of
// so many seconds instead cuts a tick at either end.
#pragma once

#include <string>
#include <vector>

#include "commands.h"
#include "report.h"

namespace bench {

// One cycle of the script's readings: a new one on two ticks of three.
constexpr int kTicksPerRound = 3;

struct Sample {
  double ms = 0;      // NowMs() when read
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

struct SideBySide {
  int rounds_wanted = 0;
  std::vector<Sampled> programs;  // thermometer, floor, bare window; none if they did not start
};
// For the arguments ROUNDS PRODUCT_DIR FLOOR_DIR BARE_WINDOW_DIR: starts the
// three programs apart on the desktop (none covers another: a covered
// window's paint never reaches the screen, which costs less), reads each
// one's threads every 100 ms over ROUNDS rounds of ticks, from 2 s after they
// show, then closes them.
SideBySide SampleSideBySide(const Args& args, Checks& checks);

struct Rounds {
  std::vector<double> amount;  // of the counter in each round; NaN where not counted
  std::vector<double> ms;      // each round's length, first tick to the next round's
  int counted = 0;             // rounds with a figure
  double total = 0;            // over those rounds
  double total_ms = 0;
};
// Rounds of kTicksPerRound ticks, each counted from a reading taken in the
// quiet before its first tick to one in the quiet before the next round's.
Rounds CountRounds(const Sampled& sampled, double Sample::*counter);

// KEY's ratios (RatioResults) and KEY's round count: the thermometer's figure
// over the floor's, round by round where both have one, if at least half of
// the rounds wanted do.
void CompareRounds(const std::string& key, const std::vector<double>& thermometer,
                   const std::vector<double>& floor, const SideBySide& run, Checks& checks);

}  // namespace bench
