// Resize: the time per resize-and-repaint, timed from the driver around the
// calls the window's thread carries out. The three programs run side by side
// and take turns in ROUNDS rounds of PER_ROUND resizes each, the order
// reversed every other round (A B C, C B A, ...), so that whatever else the
// machine does at the time falls on all of them alike. Each round gives the
// ratio of the thermometer's mean to the floor's; the result is the median of
// those ratios with its 95 % bootstrap interval.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "clock.h"
#include "commands.h"
#include "desktop.h"
#include "programs.h"
#include "report.h"
#include "stats.h"
#include "watchdog.h"

namespace bench {
namespace {

// Where the window being resized stands, and where the others wait meanwhile:
// off the desktop, so that no resize uncovers them and makes them repaint.
constexpr POINT kStage{192, 107};
constexpr POINT kAside{-2000, 0};

struct Turns {
  std::vector<double> each;        // every resize, in ms
  std::vector<double> round_mean;  // the mean of each round
};

}  // namespace

int BenchResize(const Args& args) {
  const int rounds = static_cast<int>(std::wcstol(args[0].c_str(), nullptr, 10));
  const int per_round = static_cast<int>(std::wcstol(args[1].c_str(), nullptr, 10));
  const auto programs = Compared(args[2], args[3], args[4]);
  Checks checks;
  auto running = StartAll(programs, Checked(checks));
  if (running.empty()) return 1;
  for (Running& r : running) {
    if (!checks.Expect(MoveAndSettle(r.window, kAside), r.program.name + " moves aside")) return 1;
  }
  Sleep(1500);  // past the first tick
  MovePointerAway();

  const int count = static_cast<int>(running.size());
  std::vector<Turns> turns(count);
  std::string failed;  // the first step that went wrong, if any
  // Round -1 is a warm-up, left out: the first resizes after the start cost more.
  for (int round = -1; round < rounds && failed.empty(); ++round) {
    for (int k = 0; k < count && failed.empty(); ++k) {
      const int which = round % 2 == 0 ? k : count - 1 - k;
      const bool counted = round >= 0;
      Running& r = running[which];
      const std::string where = r.program.name + ", round " + std::to_string(round);
      if (!MoveAndSettle(r.window, kStage)) {
        failed = where + ": not on stage";
        break;
      }
      Watchdog watchdog(r.child.handle(), 10000);
      // Every program gets the same sizes in the same order.
      const int first = std::max(round, 0) * per_round;
      const double t0 = test_support::NowMs();
      for (int i = first; i < first + per_round && failed.empty(); ++i) {
        const double before = test_support::NowMs();
        if (!ResizeAndRepaint(r.window, i)) failed = where + ": resize " + std::to_string(i);
        if (counted) turns[which].each.push_back(test_support::NowMs() - before);
        watchdog.Beat();
      }
      if (counted) turns[which].round_mean.push_back((test_support::NowMs() - t0) / per_round);
      if (!failed.empty()) break;
      // A tick may have invalidated the window just now: its loop paints that soon.
      const bool painted =
          test_support::WaitUntil([&] { return !test_support::PaintPending(r.window); }, 1000, 1);
      if (watchdog.fired())
        failed = where + ": stopped answering";
      else if (!painted)
        failed = where + ": left something to paint";
      else if (!MoveAndSettle(r.window, kAside))
        failed = where + ": not moved aside";
    }
  }
  if (!checks.Expect(failed.empty(),
                     "each program answers " + std::to_string(rounds * per_round) +
                         " resizes in turns and has nothing left to paint after them",
                     failed))
    return 1;

  for (int which = 0; which < count; ++which) {
    const Turns& t = turns[which];
    const std::string key = "resize." + running[which].program.name;
    Result(key + ".mean_ms", Mean(t.each), 2);
    Result(key + ".median_ms", Median(t.each), 2);
    Result(key + ".p95_ms", Percentile(t.each, 95), 2);
    Result(key + ".count", static_cast<double>(t.each.size()), 0);
  }
  // The thermometer against the floor, round by round.
  RatioResults("resize.ratio", RoundRatios(turns[0].round_mean, turns[1].round_mean));
  Result("resize.rounds", rounds, 0);
  Result("resize.per_round", per_round, 0);
  CloseAll(running, checks);
  return checks.ExitCode();
}

}  // namespace bench
