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
    std::optional<test_support::ChildProcess> child;
    HWND window = nullptr;
  } runs[] = {{"instant", 0, args[1], {}, nullptr}, {"read300", 300, args[2], {}, nullptr}};
  Checks checks;
  for (Run& run : runs) {
    if (!checks.Expect(test_support::WriteFakeScript(run.dir, PollScript(ticks, run.read_ms)),
                       std::string(run.name) + ": the fake's script is written"))
      return 1;
    if (auto started = test_support::ChildProcess::Start(run.dir, L"thermometer.exe"))
      run.child.emplace(std::move(*started));
    if (!checks.Expect(run.child.has_value(), std::string(run.name) + ": the program starts"))
      return 1;
  }
  for (Run& run : runs) {
    const auto painted = WaitPainted(*run.child, Thermometer(run.dir), 30000);
    if (!checks.Expect(painted.has_value(), std::string(run.name) + ": the window shows")) return 1;
    run.window = painted->window;
  }
  // TICKS spacings need TICKS + 1 calls; the slow read stretches each period.
  const double bound_ms = (ticks + 2) * 1400.0 + 10000;
  for (Run& run : runs) {
    const bool enough = test_support::WaitUntil(
        [&] {
          return test_support::CallsNamed(test_support::ReadFakeLog(run.dir), "get_temp").size() >
                 std::size_t(ticks);
        },
        bound_ms, 100);
    checks.Expect(enough, std::string(run.name) + ": " + std::to_string(ticks + 1) +
                              " get_temp calls within " + Fixed(bound_ms / 1000, 0) + " s");
  }
  for (Run& run : runs) test_support::PostClose(run.window);
  for (Run& run : runs) {
    checks.Expect(run.child->WaitExit(15000) == 0u,
                  std::string(run.name) + ": exit code 0 when closed");
    auto times = test_support::TimesOf(
        test_support::CallsNamed(test_support::ReadFakeLog(run.dir), "get_temp"));
    if (times.size() > std::size_t(ticks) + 1) times.resize(ticks + 1);
    const auto spacing = Spacings(times);
    const std::string key = std::string("poll.") + run.name;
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
