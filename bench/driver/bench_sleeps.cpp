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
#include <cmath>
#include <cwchar>
#include <optional>
#include <vector>

#include "clock.h"
#include "commands.h"
#include "programs.h"
#include "report.h"
#include "sleeps.h"
#include "stats.h"
#include "unix_process.h"

namespace bench {
namespace {

// Where the three windows stand: apart, so that none covers another (a
// covered window's paint never reaches the screen, which costs less).
constexpr POINT kSideBySide[] = {{192, 107}, {400, 107}, {192, 260}};
constexpr DWORD kSleepsSampledEveryMs = 100;
constexpr double kWarmupMs = 2000;  // the first ticks after the start are left out
constexpr int kTicksPerRound = 3;

}  // namespace

int BenchSleeps(const Args& args) {
  const int rounds_wanted = static_cast<int>(std::wcstol(args[0].c_str(), nullptr, 10));
  const auto programs = Compared(args[1], args[2], args[3]);
  Checks checks;
  auto running = StartAll(programs, Checked(checks));
  if (running.empty()) return 1;
  std::vector<unsigned> unix_pids;
  for (std::size_t i = 0; i < running.size(); ++i) {
    Running& r = running[i];
    checks.Expect(MoveAndSettle(r.window, kSideBySide[i]), r.program.name + " stands apart");
    const auto unix_pid = FindUnixPid(r.child.path());
    if (!checks.Expect(unix_pid.has_value(), r.program.name + " is found in /proc")) return 1;
    unix_pids.push_back(*unix_pid);
  }

  // Sampled until the rounds are covered, with two ticks to spare for the
  // quiet before the last round's end.
  const double t0 = test_support::NowMs(), from = t0 + kWarmupMs;
  const double until = from + (rounds_wanted * kTicksPerRound + 2) * 1000.0;
  std::vector<std::vector<SleepSample>> samples(running.size());
  while (test_support::NowMs() < until) {
    for (std::size_t i = 0; i < running.size(); ++i) {
      const double at = test_support::NowMs();
      if (const auto counters = ReadUnixCounters(unix_pids[i]))
        samples[i].push_back({at, counters->voluntary_switches});
    }
    Sleep(kSleepsSampledEveryMs);
  }

  std::vector<SleepRounds> rounds;
  for (std::size_t i = 0; i < running.size(); ++i) {
    Running& r = running[i];
    checks.Expect(r.child.Running(), r.program.name + " still runs");
    // The bare window reads no library: its ticks are found in its own sleeps.
    std::vector<double> ticks = r.program.name == "bare_window" ? TicksFromSamples(samples[i])
                                                                : TicksFromLog(r.program.dir, from);
    std::erase_if(ticks, [&](double tick) { return tick <= from; });
    if (ticks.size() > static_cast<std::size_t>(rounds_wanted * kTicksPerRound + 1))
      ticks.resize(rounds_wanted * kTicksPerRound + 1);
    rounds.push_back(CountRounds(samples[i], ticks, kTicksPerRound));
    const SleepRounds& counted = rounds.back();
    const std::string key = "sleeps." + r.program.name;
    if (checks.Expect(counted.ms > 0, r.program.name + "'s sleeps are counted over whole ticks")) {
      Result(key + ".per_s", static_cast<double>(counted.sleeps) * 1000 / counted.ms);
      Result(key + ".per_tick",
             static_cast<double>(counted.sleeps) / (kTicksPerRound * counted.counted), 2);
    }
  }
  // The thermometer against the floor, round by round.
  std::vector<double> ratios;
  for (std::size_t k = 0; k < rounds[0].per_s.size() && k < rounds[1].per_s.size(); ++k) {
    const double ratio = rounds[0].per_s[k] / rounds[1].per_s[k];
    if (std::isfinite(ratio)) ratios.push_back(ratio);
  }
  if (checks.Expect(ratios.size() * 2 >= static_cast<std::size_t>(rounds_wanted),
                    "at least half the rounds compare thermometer and floor",
                    std::to_string(ratios.size()) + " of " + std::to_string(rounds_wanted))) {
    RatioResults("sleeps.ratio", ratios);
    Result("sleeps.rounds", static_cast<double>(ratios.size()), 0);
  }
  CloseAll(running, checks);
  return checks.ExitCode();
}

}  // namespace bench
