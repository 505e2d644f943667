// Sleeps: how often each program's thread blocks and is woken (its voluntary
// context switches, from /proc), counted in ROUNDS rounds of three ticks: one
// cycle of the script's readings, a new one on two ticks of three. The three
// programs poll side by side, so round r of each is the same seconds of the
// machine; each round gives the ratio of the thermometer's rate to the
// floor's, and the result is the median of those ratios with its 95 %
// bootstrap interval.
//
// Run apart from the idle cost: reading /proc ten times a second moves the
// CPU time Linux charges by its 10 ms tick, which GetProcessTimes reports.
#include <vector>

#include "rounds.h"

namespace bench {

int BenchSleeps(const Args& args) {
  Checks checks;
  const SideBySide run = SampleSideBySide(args, checks);
  if (run.programs.empty()) return 1;
  std::vector<std::vector<double>> per_s;
  for (const Sampled& program : run.programs) {
    const Rounds counted = CountRounds(program, &Sample::sleeps);
    per_s.push_back(counted.EachPerSecond());
    const std::string key = "sleeps." + program.name;
    if (checks.Expect(counted.total_ms > 0,
                      program.name + "'s sleeps are counted over whole ticks")) {
      Result(key + ".per_s", counted.PerSecond());
      Result(key + ".per_tick", counted.PerTick(), 2);
    }
  }
  CompareRounds("sleeps", per_s[0], per_s[1], run, checks);
  return checks.ExitCode();
}

}  // namespace bench
