#include "rounds.h"

#include <cwchar>
#include <optional>

#include "clock.h"
#include "fake_log.h"
#include "programs.h"
#include "unix_process.h"

namespace bench {
namespace {

constexpr POINT kSideBySide[] = {{192, 107}, {400, 107}, {192, 260}};
constexpr DWORD kSampleEveryMs = 100;
constexpr double kWarmupMs = 2000;  // the first ticks after the start are left out

}  // namespace

SideBySide SampleSideBySide(const Args& args, Checks& checks) {
  const int rounds = static_cast<int>(std::wcstol(args[0].c_str(), nullptr, 10));
  auto running = StartAll(Compared(args[1], args[2], args[3]), Checked(checks));
  if (running.empty()) return {};
  std::vector<unsigned> unix_pids;
  for (std::size_t i = 0; i < running.size(); ++i) {
    Running& r = running[i];
    checks.Expect(MoveAndSettle(r.window, kSideBySide[i]), r.program.name + " stands apart");
    const auto unix_pid = FindUnixPid(r.child.path());
    if (!checks.Expect(unix_pid.has_value(), r.program.name + " is found in /proc")) return {};
    unix_pids.push_back(*unix_pid);
  }

  // Read until the rounds are covered, with two ticks to spare for the quiet
  // before the last round's end.
  const double from = test_support::NowMs() + kWarmupMs;
  const double until = from + (rounds * kTicksPerRound + 2) * 1000.0;
  std::vector<Sampled> sampled(running.size());
  while (test_support::NowMs() < until) {
    for (std::size_t i = 0; i < running.size(); ++i) {
      const double at = test_support::NowMs();
      if (const auto counters = ReadUnixCounters(unix_pids[i]))
        sampled[i].samples.push_back(
            {at, static_cast<double>(counters->voluntary_switches), counters->cpu_ms});
    }
    Sleep(kSampleEveryMs);
  }

  for (std::size_t i = 0; i < running.size(); ++i) {
    Running& r = running[i];
    checks.Expect(r.child.Running(), r.program.name + " still runs");
    sampled[i].name = r.program.name;
    const std::vector<double> ticks =
        r.program.name == "bare_window"
            ? BurstStarts(sampled[i].samples, from)
            : test_support::TimesOf(
                  test_support::CallsNamed(test_support::ReadFakeLog(r.program.dir), "get_temp"));
    sampled[i].ticks = TicksAfterWarmUp(ticks, from, rounds);
  }
  CloseAll(running, checks);
  return {rounds, sampled};
}

void CompareRounds(const std::string& key, const std::vector<double>& thermometer,
                   const std::vector<double>& floor, const SideBySide& run, Checks& checks) {
  const std::vector<double> ratios = RoundRatios(thermometer, floor);
  if (checks.Expect(ratios.size() * 2 >= static_cast<std::size_t>(run.rounds_wanted),
                    "at least half the rounds compare thermometer and floor",
                    std::to_string(ratios.size()) + " of " + std::to_string(run.rounds_wanted))) {
    PrintResults(ComparisonLines(key, ratios));
  }
}

}  // namespace bench
