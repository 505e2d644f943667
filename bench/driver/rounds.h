// The three programs polling side by side, their threads read from /proc
// tick by tick: their sleeps (voluntary context switches) and their time on a
// CPU, counted in rounds of whole ticks (tick_rounds.h), and the thermometer's
// rounds against the floor's.
#pragma once

#include <string>
#include <vector>

#include "commands.h"
#include "report.h"
#include "tick_rounds.h"

namespace bench {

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

// KEY's ratios (RatioResults) and KEY's round count: the thermometer's figure
// over the floor's, round by round where both have one, if at least half of
// the rounds wanted do.
void CompareRounds(const std::string& key, const std::vector<double>& thermometer,
                   const std::vector<double>& floor, const SideBySide& run, Checks& checks);

}  // namespace bench
