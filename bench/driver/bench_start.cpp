// Start: from just before CreateProcess to the first painted window with its
// title, for each program in turn, RUNS times each after one unmeasured start.
#include <cwchar>
#include <vector>

#include "commands.h"
#include "programs.h"
#include "report.h"
#include "stats.h"

namespace bench {
namespace {

constexpr double kStartTimeoutMs = 30000;

std::optional<double> StartOnce(const Program& program) {
  auto child = test_support::ChildProcess::Start(program.dir, program.exe);
  if (!child) return std::nullopt;
  const auto painted = WaitPainted(*child, program, kStartTimeoutMs);
  child->Kill();  // the close is not what is measured here
  if (!painted) return std::nullopt;
  Sleep(200);  // let the server finish with the old process
  return painted->ms;
}

}  // namespace

int BenchStart(const Args& args) {
  const int runs = static_cast<int>(std::wcstol(args[0].c_str(), nullptr, 10));
  const auto programs = Compared(args[1], args[2], args[3]);
  const int count = static_cast<int>(programs.size());
  std::vector<std::vector<double>> samples(count);
  Checks checks;
  for (int run = -1; run < runs; ++run) {
    // Rotate which goes first, so that none always follows the same other.
    for (int k = 0; k < count; ++k) {
      const int which = (run + 1 + k) % count;
      const auto ms = StartOnce(programs[which]);
      if (!ms) {
        checks.Expect(false, programs[which].name + " shows its painted window");
        return 1;
      }
      if (run >= 0) samples[which].push_back(*ms);
    }
  }
  for (int which = 0; which < count; ++which) {
    const std::string key = "start." + programs[which].name;
    Result(key + ".median_ms", Median(samples[which]));
    Result(key + ".min_ms", Percentile(samples[which], 0));
    Result(key + ".max_ms", Percentile(samples[which], 100));
    Result(key + ".runs", static_cast<double>(samples[which].size()), 0);
  }
  return checks.ExitCode();
}

}  // namespace bench
