// CPU: each program's time on a CPU (all its threads', from the scheduler's
// schedstat in /proc, in ns) in ROUNDS rounds of three ticks, read as the
// sleeps are (bench_sleeps.cpp): the three side by side, each round from the
// quiet before one tick to the quiet before the third after it, so a round
// holds the same readings and repaints for the thermometer and the floor.
// Each round gives the thermometer's time over the floor's; the result is the
// median of those ratios with its 95 % bootstrap interval. Work wineserver
// does on a program's behalf is in no program's figure.
#include <vector>

#include "rounds.h"

namespace bench {

int BenchCpu(const Args& args) {
  Checks checks;
  const SideBySide run = SampleSideBySide(args, checks);
  if (run.programs.empty()) return 1;
  std::vector<Rounds> rounds;
  for (const Sampled& program : run.programs) {
    rounds.push_back(CountRounds(program, &Sample::cpu_ms));
    const Rounds& counted = rounds.back();
    if (checks.Expect(counted.counted > 0, program.name + "'s CPU is counted over whole ticks"))
      Result("cpu." + program.name + ".per_tick_ms", counted.PerTick(), 3);
  }
  CompareRounds("cpu", rounds[0].amount, rounds[1].amount, run, checks);
  return checks.ExitCode();
}

}  // namespace bench
