// Poll timing: the spacing of get_temp calls, as the fake library logs them,
// over TICKS ticks, with a read that answers at once and one that takes 300 ms.
// Both runs go side by side; each is its own process with its own log.
#include <cwchar>
#include <string>
#include <vector>

#include "clock.h"
#include "commands.h"
#include "desktop.h"
#include "fake_log.h"
#include "programs.h"
#include "report.h"
#include "stats.h"

namespace bench {
namespace {

// Readings that change every tick, so that each tick also repaints.
std::string PollScript(int ticks, int read_ms) {
  std::string script;
  for (int i = 0; i <= ticks; ++i)
    script += "temp 1 " + std::to_string(231 + i % 7) + " " + std::to_string(read_ms) + "\n";
  return script;
}

}  // namespace

int BenchPoll(const Args& args) {
  const int ticks = static_cast<int>(std::wcstol(args[0].c_str(), nullptr, 10));
  struct Run {
    const char* name;
    int read_ms;
    std::wstring dir;
  } runs[] = {{"instant", 0, args[1]}, {"read300", 300, args[2]}};
  std::vector<Program> programs;
  for (const Run& run : runs) {
    Program program = Thermometer(run.dir, PollScript(ticks, run.read_ms));
    program.name = run.name;
    programs.push_back(std::move(program));
  }
  Checks checks;
  auto running = StartAll(programs, Checked(checks));
  if (running.empty()) return 1;
  // TICKS spacings need TICKS + 1 calls; the slow read stretches each period.
  const double bound_ms = (ticks + 2) * 1400.0 + 10000;
  for (Running& r : running) {
    const bool enough = test_support::WaitUntil(
        [&] {
          return test_support::CallsNamed(test_support::ReadFakeLog(r.program.dir), "get_temp")
                     .size() > std::size_t(ticks);
        },
        bound_ms, 100);
    checks.Expect(enough, r.program.name + ": " + std::to_string(ticks + 1) +
                              " get_temp calls within " + Fixed(bound_ms / 1000, 0) + " s");
  }
  for (Running& r : running) test_support::PostClose(r.window);
  for (Running& r : running) {
    checks.Expect(r.child.WaitExit(15000) == 0u, r.program.name + ": exit code 0 when closed");
    auto times = test_support::TimesOf(
        test_support::CallsNamed(test_support::ReadFakeLog(r.program.dir), "get_temp"));
    if (times.size() > std::size_t(ticks) + 1) times.resize(ticks + 1);
    const auto spacing = Spacings(times);
    const std::string key = "poll." + r.program.name;
    Result(key + ".median_ms", Median(spacing));
    Result(key + ".p5_ms", Percentile(spacing, 5));
    Result(key + ".p95_ms", Percentile(spacing, 95));
    Result(key + ".min_ms", Percentile(spacing, 0));
    Result(key + ".max_ms", Percentile(spacing, 100));
    Result(key + ".spacings", static_cast<double>(spacing.size()), 0);
  }
  return checks.ExitCode();
}

}  // namespace bench
