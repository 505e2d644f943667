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
#include <cwchar>
#include <vector>

#include "commands.h"
#include "rounds.h"

namespace bench {

int BenchSleeps(const Args& args) {
  const int rounds_wanted = static_cast<int>(std::wcstol(args[0].c_str(), nullptr, 10));
  Checks checks;
  const auto sampled = SampleSideBySide(Compared(args[1], args[2], args[3]), rounds_wanted, checks);
  if (sampled.empty()) return 1;
  std::vector<std::vector<double>> per_s;
  for (const Sampled& program : sampled) {
    const Rounds counted = CountRounds(program, &Sample::sleeps);
    per_s.emplace_back();
    for (std::size_t k = 0; k < counted.amount.size(); ++k)
      per_s.back().push_back(counted.amount[k] * 1000 / counted.ms[k]);
    const std::string key = "sleeps." + program.name;
    if (checks.Expect(counted.total_ms > 0,
                      program.name + "'s sleeps are counted over whole ticks")) {
      Result(key + ".per_s", counted.total * 1000 / counted.total_ms);
      Result(key + ".per_tick", counted.total / (kTicksPerRound * counted.counted), 2);
    }
  }
  CompareRounds("sleeps", per_s[0], per_s[1], rounds_wanted, checks);
  return checks.ExitCode();
}

}  // namespace bench
