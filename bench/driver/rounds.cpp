#include "rounds.h"

#include <cmath>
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
// A burst lasts a few milliseconds; a reading this long before a tick, and
// this long after the one before, falls in the quiet between them.
constexpr double kQuietBeforeMs = 300;
constexpr double kQuietAfterMs = 200;
// No sleep for this long and then one: a new burst.
constexpr double kGapMs = 400;

std::vector<double> TicksFromLog(const std::wstring& dir, double from) {
  std::vector<double> ticks;
  for (const test_support::Call& call :
       test_support::CallsNamed(test_support::ReadFakeLog(dir), "get_temp"))
    if (call.ms > from) ticks.push_back(call.ms);
  return ticks;
}

std::vector<double> TicksFromSamples(const std::vector<Sample>& samples, double from) {
  std::vector<double> ticks;
  double last_change = -1e300;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i].sleeps == samples[i - 1].sleeps) continue;
    if (samples[i].ms - last_change > kGapMs && samples[i].ms > from)
      ticks.push_back(samples[i].ms);
    last_change = samples[i].ms;
  }
  return ticks;
}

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

  const auto ticks_wanted = static_cast<std::size_t>(rounds * kTicksPerRound + 1);
  for (std::size_t i = 0; i < running.size(); ++i) {
    Running& r = running[i];
    checks.Expect(r.child.Running(), r.program.name + " still runs");
    sampled[i].name = r.program.name;
    sampled[i].ticks = r.program.name == "bare_window" ? TicksFromSamples(sampled[i].samples, from)
                                                       : TicksFromLog(r.program.dir, from);
    if (sampled[i].ticks.size() > ticks_wanted) sampled[i].ticks.resize(ticks_wanted);
  }
  CloseAll(running, checks);
  return {rounds, sampled};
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

void CompareRounds(const std::string& key, const std::vector<double>& thermometer,
                   const std::vector<double>& floor, const SideBySide& run, Checks& checks) {
  std::vector<double> ratios;
  for (std::size_t k = 0; k < thermometer.size() && k < floor.size(); ++k) {
    const double ratio = thermometer[k] / floor[k];
    if (std::isfinite(ratio)) ratios.push_back(ratio);
  }
  if (checks.Expect(ratios.size() * 2 >= static_cast<std::size_t>(run.rounds_wanted),
                    "at least half the rounds compare thermometer and floor",
                    std::to_string(ratios.size()) + " of " + std::to_string(run.rounds_wanted))) {
    RatioResults(key + ".ratio", ratios);
    Result(key + ".rounds", static_cast<double>(ratios.size()), 0);
  }
}

}  // namespace bench
