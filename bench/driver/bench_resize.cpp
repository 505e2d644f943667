// Resize: the time per resize-and-repaint over COUNT resizes, each program in
// turn, timed from the driver around the calls its window's thread carries out.
#include <cwchar>
#include <vector>

#include "clock.h"
#include "commands.h"
#include "desktop.h"
#include "programs.h"
#include "report.h"
#include "stats.h"
#include "watchdog.h"

namespace bench {

int BenchResize(const Args& args) {
  const int count = static_cast<int>(std::wcstol(args[0].c_str(), nullptr, 10));
  const auto programs = Compared(args[1], args[2], args[3]);
  Checks checks;
  for (const Program& program : programs) {
    auto child = watch::ChildProcess::Start(program.dir, program.exe);
    if (!checks.Expect(child.has_value(), program.name + " starts")) return 1;
    const auto painted = WaitPainted(*child, program, 30000);
    if (!checks.Expect(painted.has_value(), program.name + " shows its window")) return 1;
    Sleep(1500);  // past the first tick
    MovePointerAway();
    std::vector<double> each;
    bool ok = true;
    {
      Watchdog watchdog(child->handle(), 10000);
      const double t0 = watch::NowMs();
      for (int i = 0; i < count && ok; ++i) {
        const double before = watch::NowMs();
        ok = ResizeAndRepaint(painted->window, i);
        each.push_back(watch::NowMs() - before);
        watchdog.Beat();
      }
      const double total = watch::NowMs() - t0;
      checks.Expect(ok && !watchdog.fired(),
                    program.name + " answers " + std::to_string(count) + " resizes");
      checks.Expect(!watch::PaintPending(painted->window),
                    program.name + " has nothing left to paint");
      const std::string key = "resize." + program.name;
      Result(key + ".mean_ms", total / count, 2);
      Result(key + ".median_ms", Median(each), 2);
      Result(key + ".p95_ms", Percentile(each, 95), 2);
    }
    watch::PostClose(painted->window);
    checks.Expect(child->WaitExit(15000) == 0u, program.name + " ends with exit code 0");
  }
  return checks.ExitCode();
}

}  // namespace bench
